// Tests of fonts and of the canvas: sizes, handles, colours, and the drawing calls a paint produces.
#include "platform/Graphics.h"

#include "base/Exceptions.h"
#include "headless/HeadlessGraphics.h"
#include "headless/HeadlessTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Graphics = HeadlessTest;

// The height is minus the size times the resolution over 72, rounded: 10 pt at 96 gives 13.33, so
// -13, and 10 pt at 120 gives 16.67, so -17. Going back, 13 * 72 / 96 = 9.75 must round to 10
// again.
TEST_F(Graphics, FontSizeAndHeightConvertAtTheFontsResolution) {
  struct TCase {
    int32_t PixelsPerInch, Size, Height;
  };
  const TCase Cases[] = {{96, 9, -12}, {96, 10, -13}, {120, 10, -17}, {144, 12, -24}, {72, 11, -11}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Size << "pt at " << C.PixelsPerInch);
    TFont F;
    // Set before the size, since the size is turned into a height at this resolution.
    F.SetPixelsPerInch(C.PixelsPerInch);
    F.SetSize(C.Size);
    EXPECT_EQ(F.Height(), C.Height);
    EXPECT_EQ(F.Size(), C.Size);
  }
  // A font made after this change starts with the screen's new resolution.
  WS.SetScreenPixelsPerInch(120);
  EXPECT_EQ(TFont().PixelsPerInch(), 120);
}

TEST_F(Graphics, FontHandleFollowsTheDescriptionAndSettingAHandleTakesItsDescriptionOver) {
  TFont F;
  F.SetName("courier");
  F.SetHeight(-14);
  F.SetStyle({fsBold, fsItalic});
  TFontHandle H = F.GetHandle();
  EXPECT_EQ(H->Describe(), "courier -14 bold italic");
  EXPECT_EQ(F.GetHandle(), H);  // made once
  F.SetColor(clRed);
  EXPECT_EQ(F.GetHandle(), H);  // the colour is not part of the handle
  F.SetHeight(-20);
  EXPECT_EQ(F.GetHandle()->LogFont().lfHeight, -20);

  TLogFont LF;
  // A positive height is taken over as it is, without the minus sign that a height worked out from
  // a size has.
  LF.lfHeight = 16;
  LF.lfWeight = 600;
  LF.lfPitchAndFamily = FIXED_PITCH;
  LF.lfFaceName = "fixed";
  TFont G;
  G.SetHandle(WS.CreateFontIndirect(LF, "-misc-fixed-demibold-r-normal--16-*-*-*-c-*-iso10646-1"));
  // The name passed beside the description wins over its lfFaceName, "fixed". The weight of 600 is
  // read as bold.
  EXPECT_EQ(G.Name(), "-misc-fixed-demibold-r-normal--16-*-*-*-c-*-iso10646-1");
  EXPECT_EQ(G.Height(), 16);
  EXPECT_EQ(G.Style(), TFontStyles{fsBold});
  EXPECT_EQ(G.Pitch(), fpFixed);
}

TEST_F(Graphics, SystemColoursResolveThroughTheWidgetSet) {
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clHighlight), clNavy);
  EXPECT_EQ(ColorToRGB(RGBToColor(1, 2, 3)), RGBToColor(1, 2, 3));
  EXPECT_EQ(ColorToString(clHighlightText), "clHighlightText");
  // Red sits in the lowest byte, so the parts 12, 34, 56 are printed in reverse order.
  EXPECT_EQ(ColorToString(RGBToColor(0x12, 0x34, 0x56)), "$00563412");
}

class Canvas : public HeadlessTest {
protected:
  TRecordingCanvas Device{Rect(0, 0, 200, 100)};
  TCanvas C;
  Canvas() {
    C.Font().SetName("monospace");
    C.Font().SetHeight(-16);  // cells of 8 x 16
  }
};

TEST_F(Canvas, MeasuresWithoutADeviceButDrawsOnlyWithOne) {
  EXPECT_EQ(C.TextExtent("abc"), (TSize{24, 16}));
  // The string has five bytes but three characters, and 3 * 8 = 24; counting bytes would give 40.
  EXPECT_EQ(C.TextWidth("\xC3\xA9t\xC3\xA9"), 24);  // three characters
  EXPECT_EQ(C.GetTextMetrics().tmAveCharWidth, 8);
  EXPECT_EQ(C.GetTypographicMetrics()->Ascent, 12 * 1024);
  EXPECT_FALSE(C.HandleAllocated());
  EXPECT_THROW(C.FillRect(Rect(0, 0, 1, 1)), Exception);
  {
    // The canvas has its device for the life of this object. The inner block ends that life, so
    // the drawing call after it must throw again.
    TCanvasPaint Paint(C, Device);
    EXPECT_TRUE(C.HandleAllocated());
    EXPECT_EQ(C.ClipRect(), Rect(0, 0, 200, 100));
  }
  EXPECT_FALSE(C.HandleAllocated());
  EXPECT_THROW(C.TextOut(0, 0, "x"), Exception);
}

// The brush colours the backgrounds and the pen the frame. "ab" fills its own cell box, from 4,5
// to 4 + 2 * 8, 5 + 16, that is 20,21; with a clear brush "cd" gets no fill. The opaque rectangle
// is filled to 40 although "sel" ends at 32.
TEST_F(Canvas, DrawingCallsReachTheDeviceWithBrushPenAndFontColours) {
  TCanvasPaint Paint(C, Device);
  C.Brush().SetColor(clWindow);
  C.FillRect(Rect(0, 0, 100, 16));
  C.Pen().SetColor(clBlack);
  C.Rectangle(Rect(1, 2, 30, 40));
  C.Font().SetColor(clWindowText);
  C.TextOut(4, 5, "ab");
  C.Brush().SetStyle(bsClear);
  C.TextOut(4, 21, "cd");
  C.Brush().SetStyle(bsSolid);
  C.Brush().SetColor(clHighlight);
  C.Font().SetColor(clHighlightText);
  C.ExtTextOut(8, 32, {etoOpaque}, Rect(8, 32, 40, 48), "sel");
  // Cut to the device's 200 x 100, this gives 50,0,200,60. The clipped text narrows it to
  // 50,48,60,60 for its own output, after which the earlier clip is set again. No fill is expected
  // for that text, as etoOpaque is not given.
  C.IntersectClipRect(Rect(50, -10, 300, 60));
  C.ExtTextOut(0, 48, {etoClipped}, Rect(0, 48, 60, 64), "clipped");
  std::vector<std::string> Expected{
      "FillRect 0,0,100,16 clWindow",
      "FillRect 1,2,30,40 clWindow",
      "FrameRect 1,2,30,40 clBlack 1",
      "FillRect 4,5,20,21 clWindow",
      "TextOut 4,5 \"ab\" monospace -16 clWindowText",
      "TextOut 4,21 \"cd\" monospace -16 clWindowText",
      "FillRect 8,32,40,48 clHighlight",
      "TextOut 8,32 \"sel\" monospace -16 clHighlightText",
      "Clip 50,0,200,60",
      "Clip 50,48,60,60",
      "TextOut 0,48 \"clipped\" monospace -16 clHighlightText",
      "Clip 50,0,200,60",
  };
  EXPECT_EQ(Device.Records, Expected);
}

}  // namespace
