// Where the printed area lies on the sheet, for papers, resolutions, orientations and margins.
#include "base/Exceptions.h"
#include "headless/HeadlessTest.h"
#include "platform/Printers.h"
#include "printing/PrintPreviewForm.h"

#include <string>
#include <vector>

namespace {

struct TGeometryCase {
  const char* Name;
  TPoint Dpi;
  TPoint Sheet;  // portrait
  TRect Work;    // portrait
  TPrinterOrientation Orientation;
  double XSize, YSize, XMargin, YMargin;  // mm, as set
  TRect Expected;  // DeviceXMargin, DeviceYMargin, DeviceXSize, DeviceYSize
};

class Geometry : public HeadlessTest, public ::testing::WithParamInterface<TGeometryCase> {};

TEST_P(Geometry, PlacesTheAreaInPrinterDots) {
  const TGeometryCase& C = GetParam();
  THeadlessPrinter& P = WS.PrinterDevice();
  P.Dpi = C.Dpi;
  P.PortraitSheet = C.Sheet;
  P.PortraitWork = C.Work;
  TPrintSettings Settings;
  TPrintPreviewForm Form(nullptr, Settings);
  Form.SetOptions(Form.Options() + TPrintPreviewOptions{ppAreaIsFirstPage});
  Form.SetOrientation(C.Orientation);
  Form.SetMargins(C.XSize, C.YSize, C.XMargin, C.YMargin);
  Form.UpdatePageSize(Printer());
  EXPECT_EQ((TRect{Form.DeviceXMargin, Form.DeviceYMargin, Form.DeviceXSize, Form.DeviceYSize}), C.Expected);
  EXPECT_GE(Form.XSize(), 0);
  EXPECT_GE(Form.YSize(), 0);
}

constexpr TPoint A4{4960, 7016};
constexpr TRect A4Work{150, 150, 4810, 6866};
constexpr double Centre = -2000000, Spread = 2000000;

const TGeometryCase GeometryCases[] = {
    // 90% of the printable area, centred on the sheet.
    {"A4PortraitDefault", {600, 600}, A4, A4Work, poPortrait, -1, -1, Centre, Centre, {383, 486, 4194, 6044}},
    {"A4LandscapeDefault", {600, 600}, A4, A4Work, poLandscape, -1, -1, Centre, Centre, {486, 383, 6044, 4194}},
    {"LetterAt300", {300, 300}, {2550, 3300}, {75, 75, 2475, 3225}, poPortrait, -1, -1, Spread, Spread,
     {195, 232, 2160, 2835}},
    // Given in millimetres: 20 mm is 472 dots at 600 dpi.
    {"FixedMargins", {600, 600}, A4, A4Work, poPortrait, 100, 50, 20, 10, {472, 236, 2362, 1181}},
    // Centring would leave it half off the printable part: pulled inside.
    {"PulledIntoThePrintableArea", {600, 600}, A4, {1000, 150, 4810, 6866}, poPortrait, 150, 100, Centre, Centre,
     {1000, 2327, 3543, 2362}},
    // Larger than the sheet: placed, never divided by zero or clamped to nothing.
    {"LargerThanTheSheet", {600, 600}, A4, A4Work, poPortrait, 500, 500, Centre, Spread, {-3425, -2397, 11811, 11811}},
    {"ZeroSize", {600, 600}, A4, A4Work, poPortrait, 0, 0, Spread, Centre, {150, 3508, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Geometry, ::testing::ValuesIn(GeometryCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

class PrinterSetup : public HeadlessTest {};

TEST_F(PrinterSetup, SaysNoPrintersAndTakesOverTheOrientationChosen) {
  THeadlessPrinter& P = WS.PrinterDevice();
  TPrintSettings Settings;
  TPrintPreviewForm Form(nullptr, Settings);
  Form.SetOrientation(poPortrait);
  P.Printers = 0;
  try {
    Form.PrinterSetup();
    ADD_FAILURE() << "no error without printers";
  } catch (const EReportException& E) {
    EXPECT_EQ(E.Message(), "No Printers");
  }
  P.Printers = 2;
  P.SetupDialogAnswers.push_back([](THeadlessPrinter& Device) {
    Device.SetOrientation(poLandscape);
    return true;
  });
  Form.PrinterSetup();
  EXPECT_EQ(Form.Orientation(), poLandscape);
  // The sheet is read again in its new orientation.
  EXPECT_EQ(Form.PaperSize, (TPoint{7016, 4960}));
  EXPECT_EQ(P.Log, (std::vector<std::string>{"SetupDialog"}));
}

}  // namespace
