// Tests of the fixed-pitch font description: size texts, change notification, and the fonts it makes.
#include "text/FixFnt.h"

#include "base/Exceptions.h"
#include "headless/HeadlessTest.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets size text, name and weight on a TFixedFont, then reads back either the parsed width and
// height or the logical font that its handle carries for a given resolution. Results depend on the
// global ApplicationScale, so tests that need a percentage set it before asking for a handle, and
// the fixture puts it back. Change notifications are counted in one member that Watch connects to
// a font. The last tests carry the description into a TFont and back through CopyTo and Assign.
class FixedFont : public HeadlessTest {
protected:
  // Three tests leave another percentage in this global. Without the reset a later 9 point font at
  // 96 dpi could come out 18 pixels high instead of 12.
  ~FixedFont() override { ApplicationScale = 100; }

  TLogFont LogFontOf(const TFixedFont& F, int32_t PixelsPerInch) { return F.GetHandle(PixelsPerInch)->LogFont(); }

  // Counts OnChange of F.
  int Changes = 0;
  // Replaces any handler F had and does not reset Changes, so a test that watches a second font
  // goes on counting from the old value.
  void Watch(TFixedFont& F) {
    F.OnChange = [this](TObject*) { ++Changes; };
  }
};

TEST_F(FixedFont, StartsAsMonospaceNineNotBoldWithNothingToStore) {
  TFixedFont F;
  EXPECT_EQ(F.Name(), "monospace");
  EXPECT_EQ(F.Size(), "9");
  EXPECT_EQ(F.Height(), 9);
  EXPECT_EQ(F.Width(), 0);
  EXPECT_FALSE(F.Bold());
  EXPECT_FALSE(F.NameStored());
  EXPECT_FALSE(F.SizeStored());
  F.SetSize("10");
  F.SetName("fixed");
  EXPECT_TRUE(F.NameStored());
  EXPECT_TRUE(F.SizeStored());
}

// A lone number gives the height and leaves the width 0; with " x " between two numbers the first
// is the width. Size() returns the text as it was set, extra spaces included, so "12 x  9" is not
// normalised.
TEST_F(FixedFont, SizeTextIsAPointSizeOrACellSize) {
  struct TCase {
    const char* Size;
    int32_t Width, Height;
  };
  const TCase Cases[] = {
      {"12", 0, 12}, {" 8 x 16", 8, 16}, {"10 x 20", 10, 20}, {"12 x  9", 12, 9}, {"6 x 1234567890", 6, 1234567890},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Size);
    TFixedFont F;
    F.SetSize(C.Size);
    EXPECT_EQ(F.Size(), C.Size);
    EXPECT_EQ(F.Width(), C.Width);
    EXPECT_EQ(F.Height(), C.Height);
  }
}

// The separator needs a space on both sides, so "8x16" is refused although "8 x 16" would pass.
TEST_F(FixedFont, SizeTextThatIsNotANumberRaisesTheConversionErrorAndChangesNothing) {
  for (const char* Bad : {"", "big", "8x16", " 8 x ", "x 16", "x", " 8 x 16 px", "8.5"}) {
    SCOPED_TRACE(Bad);
    TFixedFont F;
    // A start other than the default "9" shows that a failed call keeps the old value and does not
    // fall back to the default.
    F.SetSize(" 7 x 14");
    Watch(F);
    Changes = 0;
    EXPECT_THROW(F.SetSize(Bad), EConvertError);
    EXPECT_EQ(F.Size(), " 7 x 14");
    EXPECT_EQ(F.Width(), 7);
    EXPECT_EQ(F.Height(), 14);
    EXPECT_EQ(Changes, 0);
  }
}

// The height is points x dpi / 72 x scale / 100, rounded and made negative, the sign that marks a
// character height, not a cell height. For 9 points at 96 dpi and 150% that is 12 x 1.5 = 18,
// stored as -18.
TEST_F(FixedFont, PointSizeBecomesAPixelHeightAtTheResolutionAndTextSize) {
  struct TCase {
    int32_t Points, PixelsPerInch, Scale, Height;
  };
  const TCase Cases[] = {
      {9, 96, 100, -12}, {9, 96, 150, -18}, {10, 96, 100, -13},  // 13.33
      {10, 96, 125, -17},                                         // 16.67: rounded, not truncated
      {9, 120, 100, -15}, {12, 96, 400, -64}, {9, 96, 75, -9},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Points << "pt at " << C.PixelsPerInch << " dpi, " << C.Scale << "%");
    ApplicationScale = C.Scale;
    TFixedFont F;
    F.SetSize(std::to_string(C.Points));
    TLogFont LF = LogFontOf(F, C.PixelsPerInch);
    EXPECT_EQ(LF.lfHeight, C.Height);
    EXPECT_EQ(LF.lfWidth, 0);
  }
}

TEST_F(FixedFont, CellSizeIgnoresResolutionAndTextSize) {
  TFixedFont F;
  F.SetSize(" 8 x 16");
  for (int32_t Scale : {75, 100, 150, 400}) {
    ApplicationScale = Scale;
    // At 144 dpi a scaled height would be 24 even at 100%, so an unchanged 16 rules out both
    // factors.
    TLogFont LF = LogFontOf(F, 144);
    EXPECT_EQ(LF.lfHeight, 16);
    EXPECT_EQ(LF.lfWidth, 8);
  }
}

TEST_F(FixedFont, LogicalFontIsFixedPitchWithWeightAndAFaceNameOfAtMost31Bytes) {
  TFixedFont F;
  F.SetBold(true);
  TLogFont LF = LogFontOf(F, 96);
  EXPECT_EQ(LF.lfWeight, FW_BOLD);
  EXPECT_EQ(LF.lfPitchAndFamily, FIXED_PITCH);
  EXPECT_FALSE(LF.lfItalic || LF.lfUnderline || LF.lfStrikeOut);
  EXPECT_EQ(LF.lfEscapement, 0);
  EXPECT_EQ(LF.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(LF.lfFaceName, "monospace");
  F.SetBold(false);
  EXPECT_EQ(LogFontOf(F, 96).lfWeight, FW_NORMAL);

  std::string Long(40, 'n');
  F.SetName(Long);
  // The logical font has room for 31 bytes and a terminator. The handle's LongName keeps the full
  // 40, so the cut loses nothing for callers that need the real name.
  EXPECT_EQ(LogFontOf(F, 96).lfFaceName, std::string(31, 'n'));
  EXPECT_EQ(F.GetHandle(96)->LongName(), Long);
  // A two-byte character across the cut is left out whole.
  F.SetName(std::string(30, 'n') + "\xC3\xA9tc");
  // The character takes bytes 31 and 32; cutting at 31 would leave half a UTF-8 sequence, so the
  // cut moves back to 30.
  EXPECT_EQ(LogFontOf(F, 96).lfFaceName, std::string(30, 'n'));
}

// The name's own pixel size 13 and bold weight win over SetSize and the unset Bold. Had the size
// counted, 20 points at 96 dpi and 200% would give -53.
TEST_F(FixedFont, XLFDNameIsConvertedAsAWholeAndNotScaled) {
  ApplicationScale = 200;
  TFixedFont F;
  F.SetName("-misc-fixed-bold-r-normal--13-120-75-75-c-70-iso10646-1");
  F.SetSize("20");
  TLogFont LF = LogFontOf(F, 96);
  EXPECT_EQ(LF.lfFaceName, "fixed");
  EXPECT_EQ(LF.lfHeight, -13);
  EXPECT_EQ(LF.lfWeight, FW_BOLD);
}

TEST_F(FixedFont, SettersNotifyOnlyOnChangeAndAssignNotifiesOncePerDifferingValue) {
  TFixedFont F;
  Watch(F);
  F.SetName("monospace");
  F.SetSize("9");
  F.SetBold(false);
  EXPECT_EQ(Changes, 0);

  TFixedFont Other;
  Other.SetName("fixed");
  Other.SetSize(" 6 x 13");
  Other.SetBold(true);
  F.Assign(&Other);
  EXPECT_EQ(Changes, 3);
  EXPECT_EQ(F.Name(), "fixed");
  EXPECT_EQ(F.Size(), " 6 x 13");
  EXPECT_EQ(F.Width(), 6);
  EXPECT_TRUE(F.Bold());
  F.Assign(&Other);
  EXPECT_EQ(Changes, 3);
  // Only the weight differs now, so the count rises by one, not by three.
  Other.SetBold(false);
  F.Assign(&Other);
  EXPECT_EQ(Changes, 4);
}

TEST_F(FixedFont, CopyToGivesTheFontTheHandleForItsResolutionAndAssignReadsItBack) {
  TFixedFont F;
  F.SetBold(true);
  F.SetSize("10");
  TFont Font;
  Font.SetPixelsPerInch(120);
  int FontChanges = 0;
  Font.OnChange = [&](TObject*) { ++FontChanges; };
  F.CopyTo(Font);
  // Name, size, weight and pitch reach the font as one change, so its listeners react once.
  EXPECT_EQ(FontChanges, 1);
  EXPECT_EQ(Font.Height(), -17);  // 10 x 120 / 72 = 16.67
  EXPECT_EQ(Font.Name(), "monospace");
  EXPECT_TRUE(Font.Style().Contains(fsBold));
  EXPECT_EQ(Font.Pitch(), fpFixed);

  TFixedFont Back;
  Watch(Back);
  Back.Assign(&Font);
  // The way back rounds too: 17 x 72 / 120 = 10.2 gives "10", so the point size survives the trip
  // through whole pixels.
  EXPECT_EQ(Back.Size(), "10");
  EXPECT_EQ(Back.Name(), "monospace");
  EXPECT_TRUE(Back.Bold());
  EXPECT_EQ(Changes, 2);  // size and bold; the name was already "monospace"
}

TEST_F(FixedFont, AssignFromAFontWithACellHeightTakesTheAbsoluteSize) {
  TFont Font;
  Font.SetPixelsPerInch(96);
  Font.SetName("fixed");
  Font.SetHeight(16);  // a cell height: 12 points, negative as a size
  ASSERT_EQ(Font.Size(), -12);
  TFixedFont F;
  F.Assign(&Font);
  // 16 x 72 / 96 = 12; the minus sign only tells the font's two kinds of height apart and must not
  // get into the size text.
  EXPECT_EQ(F.Size(), "12");
  EXPECT_EQ(F.Name(), "fixed");
}

TEST_F(FixedFont, AssignFromAnythingElseRaisesTheConversionError) {
  TFixedFont F;
  TCanvas Canvas;
  EXPECT_THROW(F.Assign(&Canvas), EConvertError);
  EXPECT_THROW(F.Assign(nullptr), EConvertError);
}

}  // namespace
