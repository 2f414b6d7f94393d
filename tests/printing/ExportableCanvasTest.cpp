// Tests of the drawing surface over a platform canvas: resolution, shapes, pixels, pictures and
// text that is cut to a rectangle or turned and justified about its reference point.
#include "printing/ExportableCanvas.h"

#include "headless/HeadlessGraphics.h"
#include "headless/HeadlessTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Surface draws through C, and C has a device only while a TCanvasPaint is alive. C must stay
// declared before Surface, which is constructed from it.
class ExportableCanvasTest : public HeadlessTest {
protected:
  TRecordingCanvas Device{{0, 0, 400, 300}, 600};
  TCanvas C;
  TCanvasCanvas Surface{C, 100, 100};

  ExportableCanvasTest() {
    C.Font().SetName("monospace");
    C.Font().SetHeight(-16);  // cells of 8 x 16
  }
  // The records of the drawing calls made by Draw.
  std::vector<std::string> Drawn(const std::function<void()>& Draw) {
    // Attaches Device to C until the function returns. The records are cleared after attaching and
    // copied out before Paint is destroyed, so whatever attaching or detaching may record is left
    // out.
    TCanvasPaint Paint(C, Device);
    Device.Records.clear();
    Draw();
    return Device.Records;
  }
};

TEST_F(ExportableCanvasTest, DpiIsTheDevicesOr72WithoutOne) {
  EXPECT_EQ(Surface.DPI(), 72);
  EXPECT_EQ(Surface.RealCanvas(), &C);
  {
    TCanvasPaint Paint(C, Device);
    EXPECT_EQ(Surface.DPI(), 600);
  }
  // A device that reports no resolution is a different case from having no device, and gives 2540
  // rather than 72.
  TRecordingCanvas NoResolution({0, 0, 10, 10}, 0);
  TCanvasPaint Paint(C, NoResolution);
  EXPECT_EQ(Surface.DPI(), 2540);
}

TEST_F(ExportableCanvasTest, ShapesUseThePenAndBrush) {
  // The fourth point must not turn up in any record, because the count passed decides how many
  // points are used.
  const TPoint Triangle[] = {{0, 0}, {10, 0}, {5, 8}, {99, 99}};
  EXPECT_EQ(Drawn([&] {
              // Sets the fill colour along with the pen: no other call here picks a colour, yet
              // the polygon is filled with clRed.
              Surface.SetUpPen(3, clRed);
              Surface.Polygon(Triangle, 3);
              Surface.Polyline(Triangle, 2);
              Surface.Brush().SetStyle(bsClear);
              Surface.Ellipse(1, 2, 30, 20);
              // An invisible pen is recorded with width 0 but keeps its colour.
              Surface.Pen().SetStyle(psClear);
              Surface.Brush().SetStyle(bsSolid);
              Surface.Ellipse(1, 2, 30, 20);
              // A negative count is drawn as a polygon without points, not refused.
              Surface.Polygon(Triangle, -1);
            }),
            (std::vector<std::string>{
                "Polygon 0,0 10,0 5,8 pen clRed 3 fill clRed",
                "Polyline 0,0 10,0 pen clRed 3 fill none",
                "Ellipse 1,2 30,20 pen clRed 3 fill none",
                "Ellipse 1,2 30,20 pen clRed 0 fill clRed",
                "Polygon pen clRed 0 fill clRed",
            }));
}

TEST_F(ExportableCanvasTest, PixelsAndPicturesReachTheDevice) {
  TBitmap Picture;
  Picture.SetSize(2, 1);
  Picture.SetPixel(1, 0, clBlue);
  Picture.SetPixel(5, 5, clBlue);  // outside: nothing
  EXPECT_EQ(Picture.Pixel(1, 0), clBlue);
  EXPECT_EQ(Picture.Pixel(0, 0), clWhite);
  // Reading outside the picture gives black, unlike an untouched pixel inside it, which is white.
  EXPECT_EQ(Picture.Pixel(-1, 0), clBlack);
  EXPECT_EQ(Drawn([&] {
              // A single pixel reaches the device as a filled rectangle of 1 x 1.
              Surface.SetPixels(4, 5, clGreen);
              Surface.StretchDraw({0, 0, 20, 10}, Picture);
            }),
            (std::vector<std::string>{"FillRect 4,5,5,6 clGreen", "StretchDraw 0,0,20,10 2x1"}));
}

TEST_F(ExportableCanvasTest, TextRectCutsTheTextToTheRectangle) {
  // Three cells of 8 run from 40 to 64, so the rectangle from 50 to 60 cuts the text on both
  // sides. The text is sent whole between two clips, the second of which gives back the full
  // device area. The ampersand is drawn as it is, not taken as a mnemonic.
  EXPECT_EQ(Drawn([&] { Surface.TextRect({50, 0, 60, 16}, 40, 0, "a&b"); }),
            (std::vector<std::string>{"Clip 50,0,60,16", "TextOut 40,0 \"a&b\" monospace -16 clWindowText",
                                      "Clip 0,0,400,300"}));
}

struct TRotatedCase {
  // In tenths of a degree, so 900 is a quarter turn.
  double Angle;
  TAlignment Justify;
  const char* Drawn;
};

// "abcd" is 32 x 16; the reference point is (100, 100), the bottom of the text.
TEST_F(ExportableCanvasTest, RotatedTextTurnsAboutItsJustifiedBottomPoint) {
  // TextOut takes the text's top left corner, which turns with it. Upright, the corner is 16 above
  // the point, at 84, and justifying right moves it 32 left, to 68. At 900 the text runs upwards,
  // so its top lies 16 to the left, at x 84, and justifying right starts it 32 lower, at 132. At
  // 1800 the top is below the point, at 116.
  const TRotatedCase Cases[] = {
      {0, taLeftJustify, "TextOut 100,84 \"abcd\" monospace -16 clWindowText"},
      {0, taRightJustify, "TextOut 68,84 \"abcd\" monospace -16 clWindowText"},
      {0, taCenter, "TextOut 84,84 \"abcd\" monospace -16 clWindowText"},
      {900, taLeftJustify, "TextOut 84,100 \"abcd\" monospace -16 at 900 clWindowText"},
      {900, taRightJustify, "TextOut 84,132 \"abcd\" monospace -16 at 900 clWindowText"},
      {1800, taLeftJustify, "TextOut 100,116 \"abcd\" monospace -16 at 1800 clWindowText"},
  };
  for (const TRotatedCase& Case : Cases) {
    SCOPED_TRACE(Case.Angle);
    C.Brush().SetStyle(bsClear);
    EXPECT_EQ(Drawn([&] { Surface.RotatedTextOut(100, 100, "abcd", Case.Angle, Case.Justify); }),
              std::vector<std::string>{Case.Drawn});
    // The turn must not stay in the font, or later text on the same canvas would be drawn at that
    // angle.
    EXPECT_EQ(C.Font().Orientation(), 0);
  }
}

}  // namespace
