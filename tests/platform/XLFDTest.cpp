// Tests of reading X logical font description names.
#include "platform/XLFD.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Expected lists foundry, family, weight, italic, pixel size, point size in tenths of a point, and
// fixed pitch. It stays empty for invalid names, where it is not compared.
struct TXLFDCase {
  const char* Name;
  bool Valid;
  TXLFD Expected;
};

// A valid name has exactly fourteen fields, each led by a dash, and they may be empty or
// wildcards: fourteen bare dashes pass. The last entry has fourteen dashes too but does not start
// with one. Unknown text fields become empty, an unknown weight 400 and an unknown size 0; a
// bracketed matrix also counts as size 0. Spacing m and c are both fixed pitch.
const TXLFDCase Cases[] = {
    {"-misc-fixed-bold-r-normal--13-120-75-75-c-70-iso10646-1", true, {"misc", "fixed", 700, false, 13, 120, true}},
    {"-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-1", true, {"misc", "fixed", 400, false, 13, 120, true}},
    {"-adobe-courier-Bold-O-normal--*-140-75-75-m-90-iso8859-1", true, {"adobe", "courier", 700, true, 0, 140, true}},
    {"-*-dejavu sans mono-demibold-i-normal--20-*-*-*-m-*-iso10646-1", true, {"", "dejavu sans mono", 600, true, 20, 0, true}},
    {"-*-*-*-*-*-*-*-*-*-*-*-*-*-*", true, {"", "", 400, false, 0, 0, false}},
    {"-b&h-lucida-light-r-normal-sans-[12 0 0 12]-120-75-75-p-71-iso8859-1", true, {"b&h", "lucida", 300, false, 0, 120, false}},
    {"--------------", true, {"", "", 400, false, 0, 0, false}},
    {"monospace", false, {}},
    {"", false, {}},
    {"-misc-fixed-bold-r-normal--13-120-75-75-c-70-iso10646", false, {}},
    {"-misc-fixed-bold-r-normal--13-120-75-75-c-70-iso10646-1-x", false, {}},
    {"misc-fixed-bold-r-normal--13-120-75-75-c-70-iso10646-1-", false, {}},
};

TEST(XLFD, NamesAreRecognisedAndTheirFieldsRead) {
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(IsXLFD(C.Name), C.Valid);
    std::optional<TXLFD> X = ParseXLFD(C.Name);
    ASSERT_EQ(X.has_value(), C.Valid);
    if (X) {
      EXPECT_EQ(*X, C.Expected);
    }
  }
}

TEST(XLFD, LogicalFontTakesPixelSizeOrConvertsPointSizeAtTheResolution) {
  struct TCase {
    const char* Name;
    int32_t PixelsPerInch;
    int32_t Height;
  };
  // Heights come out negative. A pixel size wins over the point size: 13 stays 13 at 144 dpi,
  // where 12 points would give 24. Otherwise 140 tenths are 14 points, and 14 * 96 / 72 = 18.67.
  // With neither size the height is 0.
  const TCase Sizes[] = {
      {"-misc-fixed-bold-r-normal--13-120-75-75-c-70-iso10646-1", 144, -13},
      {"-adobe-courier-bold-o-normal--*-140-75-75-m-90-iso8859-1", 96, -19},  // 18.67 rounds up
      {"-adobe-courier-bold-o-normal--*-90-75-75-m-90-iso8859-1", 96, -12},
      {"-*-*-*-*-*-*-*-*-*-*-*-*-*-*", 96, 0},
  };
  for (const auto& C : Sizes) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(XLFDNameToLogFont(C.Name, C.PixelsPerInch).lfHeight, C.Height);
  }
  // The slant here is o, and oblique has to count as italic just as i does.
  TLogFont LF = XLFDNameToLogFont("-misc-fixed-bold-o-normal--13-120-75-75-c-70-iso10646-1", 96);
  EXPECT_EQ(LF.lfFaceName, "fixed");
  EXPECT_EQ(LF.lfWeight, FW_BOLD);
  EXPECT_TRUE(LF.lfItalic);
  EXPECT_EQ(LF.lfPitchAndFamily, FIXED_PITCH);
}

}  // namespace
