// X logical font description names from settings or the user: parsing and the logical font made
// from them.
#include "platform/XLFD.h"
#include "support/FuzzSupport.h"

#include <algorithm>
#include <string>

namespace {

const char* WeightName(int32_t Weight) {
  switch (Weight) {
    case 100: return "thin";
    case 200: return "extralight";
    case 300: return "light";
    case 400: return "medium";
    case 600: return "demibold";
    case 700: return "bold";
    case 800: return "extrabold";
    case 900: return "black";
  }
  return nullptr;
}

std::string SizeText(int32_t Size) { return Size > 0 ? std::to_string(Size) : "*"; }

// A name written back from what was parsed must parse to the same fields.
std::string Written(const TXLFD& X) {
  return "-" + X.Foundry + "-" + X.Family + "-" + WeightName(X.Weight) + "-" + (X.Italic ? "i" : "r") + "-normal--" +
         SizeText(X.PixelSize) + "-" + SizeText(X.PointSize10) + "-75-75-" + (X.FixedPitch ? "m" : "p") +
         "-0-iso10646-1";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string Name(reinterpret_cast<const char*>(Data), Size);
  const std::optional<TXLFD> X = ParseXLFD(Name);
  FUZZ_CHECK(IsXLFD(Name) == X.has_value());
  if (X) {
    FUZZ_CHECK(Name[0] == '-' && std::count(Name.begin(), Name.end(), '-') == 14);
    FUZZ_CHECK(WeightName(X->Weight) != nullptr);
    FUZZ_CHECK(X->PixelSize >= 0 && X->PixelSize <= 999999 && X->PointSize10 >= 0 && X->PointSize10 <= 999999);
    FUZZ_CHECK(X->Foundry != "*" && X->Family != "*");
    FUZZ_CHECK(ParseXLFD(Written(*X)) == X);
  }
  // Screens from the smallest to far denser than any made.
  for (int32_t PixelsPerInch : {1, 72, 96, 600, 10000}) {
    const TLogFont LF = XLFDNameToLogFont(Name, PixelsPerInch);
    FUZZ_CHECK(LF.lfFaceName == (X ? X->Family : Name));
    FUZZ_CHECK(LF.lfHeight <= 0);
    if (X && X->PixelSize > 0) FUZZ_CHECK(LF.lfHeight == -X->PixelSize);
    if (!X) FUZZ_CHECK(LF.lfHeight == 0 && LF.lfWeight == FW_NORMAL);
  }
  return 0;
}
