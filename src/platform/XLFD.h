// X logical font description names ("-misc-fixed-bold-r-normal--13-120-75-75-c-70-iso10646-1").
#pragma once

#include "platform/LogFont.h"

#include <cstdint>
#include <optional>
#include <string>

// The fields of a name that matter for choosing a font. A "*" or empty field leaves its default.
struct TXLFD {
  std::string Foundry;
  std::string Family;
  int32_t Weight = FW_NORMAL;
  bool Italic = false;  // slant "i" or "o"
  int32_t PixelSize = 0;    // 0 when not given
  int32_t PointSize10 = 0;  // decipoints; 0 when not given
  bool FixedPitch = false;  // spacing "m" or "c"
  friend bool operator==(const TXLFD&, const TXLFD&) = default;
};

// A name of exactly fourteen fields, each introduced by "-".
bool IsXLFD(const std::string& Name);
std::optional<TXLFD> ParseXLFD(const std::string& Name);
// The logical font a name stands for; a point size becomes a character height at PixelsPerInch.
// A name that is not an X logical font description gives the default font of that face name.
TLogFont XLFDNameToLogFont(const std::string& Name, int32_t PixelsPerInch);
