// TFixedFont, the fixed-pitch font description documents draw with.
#pragma once

#include "platform/Component.h"
#include "platform/FixForm.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <string>

std::string DefaultFixedName();
int32_t DefaultFixedSize();

// Face name (or a complete X logical font description), size as text and bold, turned into a
// platform font for a given resolution. The size text is either a point size ("9") or a cell
// size in pixels, width " x " height (" 8 x 16").
class TFixedFont : public TPersistent {
public:
  TFixedFont();

  // From a TFixedFont: Size, Name and Bold through their setters (OnChange up to three times).
  // From a TFont: its absolute size in points, its name and its boldness.
  void Assign(const TPersistent* Source) override;
  // Gives Font the handle made for Font's resolution.
  void CopyTo(TFont& Font) const;
  TFontHandle GetHandle(int32_t PixelsPerInch) const;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& S);
  const std::string& Size() const { return FSize; }
  // A text that is not a size raises the conversion error and changes nothing.
  void SetSize(const std::string& S);
  bool Bold() const { return FBold; }
  void SetBold(bool B);
  // Point size, or cell height in pixels when Width > 0.
  int32_t Height() const { return FHeight; }
  // 0 for a point size, else the cell width in pixels.
  int32_t Width() const { return FWidth; }

  // Stored in a window's layout only when they differ from the defaults.
  bool NameStored() const;
  bool SizeStored() const;

  void Changed();
  TNotifyEvent OnChange;

private:
  std::string FName;
  std::string FSize;
  int32_t FHeight = 0;
  int32_t FWidth = 0;
  bool FBold = false;
};
