// TImageList: square images of one size addressed by index, drawn by the widget set from themed icons.
#pragma once

#include "platform/Component.h"

#include <cstdint>
#include <string>
#include <vector>

class TImageList : public TComponent {
public:
  explicit TImageList(TComponent* AOwner) : TComponent(AOwner) {}

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // The size the images are drawn at; the icons are drawn afresh at any size.
  void SetSize(int32_t Width, int32_t Height) {
    FWidth = Width;
    FHeight = Height;
  }
  int32_t Count() const { return static_cast<int32_t>(FIconNames.size()); }
  // An image the desktop's icon theme draws under Name ("edit-cut"); returns its index. An empty
  // name keeps an index free that shows nothing.
  int32_t AddIconName(const std::string& Name);
  // Empty for an index outside the list.
  std::string IconName(int32_t Index) const;

private:
  int32_t FWidth = 16;
  int32_t FHeight = 16;
  std::vector<std::string> FIconNames;
};

// Fills List with the program's images: 0 Cut, 1 Copy, 2 Paste, 3 Undo, 4 Redo, 5 Clear, 6 New,
// 7 Open, 8 Save, 9 Print Preview, 12 Find, 13 Find Next, 14 Print, 18 Save All, 19 Sort Up,
// 20 Sort Down; the indices between show nothing.
void AddStockImages(TImageList& List);
