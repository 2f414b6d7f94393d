// The print preview window: its buttons' layout, the sheets and the area scaled into the view,
// dragging the area, zoom, the commands, the paper's details and closing.
#include "base/SysUtils.h"
#include "headless/HeadlessTest.h"
#include "platform/Printers.h"
#include "platform/StaticCtrls.h"
#include "printing/ExportableCanvas.h"
#include "printing/Handles.h"
#include "printing/PrintPreview.h"
#include "printing/SpinEdit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Str(const TRect& R) { return Format("%d,%d,%d,%d", R.Left, R.Top, R.Right, R.Bottom); }

class PreviewWindow : public HeadlessTest {
protected:
  PreviewWindow() {
    Preview.SetOrientation(poPortrait);
    Preview.SetOptions(DefaultPrintPreviewOptions + TPrintPreviewOptions{ppAreaIsFirstPage});
    Preview.OnShowPreview = [this](TObject*, TExportableCanvas& Canvas, int32_t X, int32_t Y, int32_t W, int32_t H,
                                   int32_t APage, bool OnPrinter) {
      Drawn.push_back(Format("page %d at %d,%d size %dx%d%s", APage, X, Y, W, H, OnPrinter ? " printer" : ""));
      Canvas.TextOut(X, Y, Format("page %d", APage));
    };
  }

  // Shows the window (at 643 × 380), which lays it out.
  TPrintPreviewForm& Open() {
    Preview.Show();
    TPrintPreviewForm& F = *Preview.PreviewForm();
    WS.Activate(F);
    return F;
  }

  std::vector<std::string> Shown(TPrintPreviewForm& F) {
    std::vector<std::string> Names;
    for (TControl* C : {static_cast<TControl*>(F.PrintBtn), static_cast<TControl*>(F.PrinterSetupBtn),
                        static_cast<TControl*>(F.LandPortBtn), static_cast<TControl*>(F.PagesLabel),
                        static_cast<TControl*>(F.Centre), static_cast<TControl*>(F.Default),
                        static_cast<TControl*>(F.Zoom), static_cast<TControl*>(F.ShrinkBtn),
                        static_cast<TControl*>(F.Maximize), static_cast<TControl*>(F.Settings),
                        static_cast<TControl*>(F.CloseBtn)})
      if (C->Visible()) {
        auto* B = dynamic_cast<TButton*>(C);
        Names.push_back(B ? StripMnemonic(B->Caption()) : "Pages");
      }
    return Names;
  }

  TPrintPreview Preview{nullptr};
  std::vector<std::string> Drawn;
};

TEST_F(PreviewWindow, PositionsTheButtonsItsOptionsShow) {
  TPrintPreviewForm& F = Open();
  EXPECT_EQ(F.Caption(), "Print Preview");
  EXPECT_EQ(Shown(F), (std::vector<std::string>{"Print", "Setup", "Landscape", "Pages", "Centre", "Default", "Zoom",
                                                "Shrink", "Close"}));
  // Side by side from the first, 4 pixels apart, the label 2 from its field.
  EXPECT_EQ(F.PrinterSetupBtn->Left(), F.PrintBtn->Left() + F.PrintBtn->Width() + 4);
  EXPECT_EQ(F.LandPortBtn->Hint(), "Landscape|Rotate Paper");
  EXPECT_EQ(F.PrinterSetupBtn->Hint(), "Printer Setup|Set Printer Options");
  EXPECT_EQ(F.MinSize().cx, F.CloseBtn->Left() + F.CloseBtn->Width() + 4);

  // One page hides Pages; a settings handler shows Settings; Max has its own option.
  Preview.SetMaxPages(1);
  Preview.SetOnSettingsClick([](TObject*) {});
  Preview.SetOptions(Preview.Options() + TPrintPreviewOptions{ppShowMaximize});
  EXPECT_EQ(Shown(F), (std::vector<std::string>{"Print", "Setup", "Landscape", "Centre", "Default", "Zoom", "Shrink",
                                                "Max", "Settings", "Close"}));
  EXPECT_EQ(F.Centre->Left(), F.LandPortBtn->Left() + F.LandPortBtn->Width() + 4);
}

// The button row and the millimetre fields are placed from their captions' widths: at a larger
// text size, on showing and while shown, they must still stand side by side without overlapping.
TEST_F(PreviewWindow, TheRowAndTheFieldsKeepApartAtEveryTextSize) {
  struct TScaleReset {
    ~TScaleReset() { ApplicationScale = 100; }
  } Reset;
  auto ExpectSideBySide = [](const std::vector<TControl*>& Row) {
    for (size_t I = 1; I < Row.size(); ++I) {
      SCOPED_TRACE(I);
      EXPECT_GE(Row[I]->Left(), Row[I - 1]->Left() + Row[I - 1]->Width());
      EXPECT_EQ(Row[I]->Parent(), Row[0]->Parent());
    }
  };
  ApplicationScale = 150;
  TPrintPreviewForm& F = Open();
  for (int32_t Ppi : {144, 192}) {
    SCOPED_TRACE(Ppi);
    F.ChangeScale(Ppi, F.PixelsPerInch());
    ExpectSideBySide({F.PrintBtn, F.PrinterSetupBtn, F.LandPortBtn, F.PagesLabel, F.SpinPages,
                      F.SpinPages->ExtraControl(), F.Centre, F.Default, F.Zoom, F.ShrinkBtn, F.CloseBtn});
    std::vector<TControl*> Fields;
    for (TFixedSpin* E : {F.PageWidth, F.PageHeight, F.PageLeft, F.PageTop})
      Fields.insert(Fields.end(), {E->EditLabel(), E, E->ExtraControl()});
    Fields.push_back(F.Label6);
    ExpectSideBySide(Fields);
    EXPECT_LE(F.MinSize().cx, F.Width());
  }
}

struct TSheetCase {
  const char* Name;
  TPrinterOrientation Orientation;
  int32_t Pages;
  double Zoom;
  const char* Page;      // the sheets' bounds in the scroll box
  const char* Area;      // the area's bounds
  const char* Drawn;     // the page drawing calls of one paint of the sheets and the area
};

class PreviewSheets : public PreviewWindow, public ::testing::WithParamInterface<TSheetCase> {};

TEST_P(PreviewSheets, ScalesTheSheetsIntoTheView) {
  const TSheetCase& C = GetParam();
  Preview.SetOrientation(C.Orientation);
  Preview.SetPages(C.Pages);
  TPrintPreviewForm& F = Open();
  F.SetZoomFactor(C.Zoom);
  // The view is 643 × 320 between the bars, less one status-bar height (27) on each axis; sheets
  // taller than it take a 14-pixel scroll bar from its width.
  EXPECT_EQ(Str(F.ScrollBox->BoundsRect()), C.Zoom > 1 ? "0,33,629,353" : "0,33,643,353");
  EXPECT_EQ(Str(F.Page->BoundsRect()), C.Page);
  EXPECT_EQ(Str(F.PageImage->BoundsRect()), C.Area);
  EXPECT_EQ(F.StretchHandle->GetChildControl(0), F.PageImage);
  WS.PaintRect(*F.Page, {0, 0, F.Page->Width(), F.Page->Height()});
  WS.PaintRect(*F.PageImage, {0, 0, F.PageImage->Width(), F.PageImage->Height()});
  std::string All;
  for (const std::string& D : Drawn) All += (All.empty() ? "" : "; ") + D;
  EXPECT_EQ(All, C.Drawn);
}

// A4 at 600 dpi (4960 × 7016 dots, printable from 150 to 4810 × 6866): 90 % of it, centred.
const TSheetCase SheetCases[] = {
    {"Portrait", poPortrait, 1, 1, "218,13,425,306", "234,33,409,285", "page 1 at 0,0 size 175x252"},
    // Two sheets one under the other; page 2 on the second at the same place.
    {"TwoPortraitSheets", poPortrait, 2, 1, "269,13,373,306", "277,23,365,149",
     "page 2 at 8,156 size 88x126; page 1 at 0,0 size 88x126"},
    {"TwoLandscapeSheets", poLandscape, 2, 1, "13,51,629,269", "34,68,299,252",
     "page 2 at 330,17 size 265x184; page 1 at 0,0 size 265x184"},
    // Larger than the view: one status-bar height from the edge.
    {"Zoomed", poPortrait, 1, 2, "107,27,521,613", "139,68,489,573", "page 1 at 0,0 size 350x505"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PreviewSheets, ::testing::ValuesIn(SheetCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Zoomed sheets larger than the view scroll with the bars, Page keys (Ctrl: across), Home, End and
// the wheel; the status-bar gap stays around them, and the area moves with its sheet.
TEST_F(PreviewWindow, ZoomedSheetsScrollToEveryPart) {
  TPrintPreviewForm& F = Open();
  EXPECT_FALSE(F.HorzBar->Visible());
  EXPECT_FALSE(F.VertBar->Visible());
  F.SetZoomFactor(4);
  ASSERT_TRUE(F.HorzBar->Visible());
  ASSERT_TRUE(F.VertBar->Visible());
  int32_t Gap = F.StatusBar->Height();
  auto AreaOffset = [&] { return TPoint{F.PageImage->Left() - F.Page->Left(), F.PageImage->Top() - F.Page->Top()}; };
  TPoint Offset = AreaOffset();
  EXPECT_EQ(F.Page->Top(), Gap);
  EXPECT_EQ(F.Page->Left(), Gap);
  F.StretchHandle->SetFocus();
  WS.KeyDown(F, VK_NEXT);
  EXPECT_EQ(F.Page->Top(), Gap - F.VertBar->LargeChange());
  WS.KeyDown(F, VK_END);
  EXPECT_EQ(F.Page->Top() + F.Page->Height() + Gap, F.ScrollBox->ClientHeight()) << "the bottom in view";
  WS.KeyDown(F, VK_END, {ssCtrl});
  EXPECT_EQ(F.Page->Left() + F.Page->Width() + Gap, F.ScrollBox->ClientWidth()) << "the right edge in view";
  EXPECT_EQ(AreaOffset().X, Offset.X);
  EXPECT_EQ(AreaOffset().Y, Offset.Y);
  WS.Wheel(*F.ScrollBox, 120);
  EXPECT_EQ(F.Page->Top() + F.Page->Height() + Gap, F.ScrollBox->ClientHeight() + 3 * F.VertBar->SmallChange());
  WS.KeyDown(F, VK_HOME);
  EXPECT_EQ(F.Page->Top(), Gap);
  // An edit keeps its Page keys for stepping.
  F.PageWidth->SetFocus();
  WS.KeyDown(F, VK_NEXT);
  EXPECT_EQ(F.Page->Top(), Gap);
  F.SetZoomFactor(1);
  EXPECT_FALSE(F.HorzBar->Visible());
  EXPECT_FALSE(F.VertBar->Visible());
}

TEST_F(PreviewWindow, ZoomAndShrinkGoRound) {
  TPrintPreviewForm& F = Open();
  std::vector<double> Zooms;
  for (int I = 0; I < 5; ++I) {
    F.ZoomClick();
    Zooms.push_back(F.ZoomFactor());
  }
  for (int I = 0; I < 5; ++I) {
    F.ShrinkBtnClick();
    Zooms.push_back(F.ZoomFactor());
  }
  F.ShrinkBtnClick();
  Zooms.push_back(F.ZoomFactor());
  EXPECT_EQ(Zooms, (std::vector<double>{2, 4, 8, 16, 1, 0.5, 0.25, 0.125, 0.0625, 1, 0.5}));
}

TEST_F(PreviewWindow, DraggingTheAreaSetsItsMarginsUntilCentreOrDefault) {
  TPrintPreviewForm& F = Open();
  int Changes = 0;
  Preview.OnChange = [&](TObject*) { ++Changes; };
  // Dragged by (-10, -20) preview pixels from inside the area.
  WS.Drag(*F.PageImage, {50, 50}, {40, 30});
  EXPECT_EQ(Changes, 1);
  // At the sheet's top edge (the sheets are at 218, 13).
  EXPECT_EQ(Str(F.PageImage->BoundsRect()), "224,13,399,265");
  // The component holds what the window set: the area's left and top in mm, its size unchanged.
  EXPECT_NEAR(Preview.XMargin(), 6 / F.PreviewScale * 25.4, 1e-9);
  EXPECT_EQ(Preview.YMargin(), 0);
  EXPECT_NEAR(Preview.XSize(), 0.9 * 4660 / 600 * 25.4, 1e-9);

  // Right and back: each step is placed again, the second where the area was before the first.
  F.StretchHandle->SetFocus();
  WS.KeyDown(F, VK_RIGHT);
  WS.KeyDown(F, VK_LEFT);
  EXPECT_EQ(Changes, 3);

  F.CentreClick();
  EXPECT_EQ(Preview.XMargin(), -2000000);
  EXPECT_EQ(Str(F.PageImage->BoundsRect()), "234,33,409,285");
  // A resize with Shift and the arrows, then Default restores the default size.
  WS.KeyDown(F, VK_DOWN, {ssShift});
  EXPECT_EQ(F.PageImage->Height(), 253);
  EXPECT_LT(std::abs(Preview.XMargin()), 1000000);
  F.DefaultClick();
  EXPECT_EQ(Preview.XMargin(), 2000000);
  EXPECT_EQ(Str(F.PageImage->BoundsRect()), "234,33,409,285");
}

TEST_F(PreviewWindow, MaxAndOrientationResizeTheArea) {
  TPrintPreviewForm& F = Open();
  F.MaximizeClick();
  EXPECT_EQ(F.DeviceXSize, 4660);
  EXPECT_EQ(F.DeviceXMargin, 150);
  F.LandPortBtnClick();
  EXPECT_EQ(Preview.Orientation(), poLandscape);
  EXPECT_EQ(F.LandPortBtn->Hint(), "Portrait|Rotate Paper");
  EXPECT_EQ(F.DeviceXSize, 6044);
  EXPECT_EQ(F.DeviceYSize, 4194);
}

TEST_F(PreviewWindow, PagesOutsideTheLimitChangeNothing) {
  TPrintPreviewForm& F = Open();
  Preview.SetMaxPages(3);
  for (int32_t Bad : {0, 4, -1}) Preview.SetPages(Bad);
  EXPECT_EQ(Preview.Pages(), 1);
  Preview.SetPages(3);
  EXPECT_EQ(F.Pages(), 3);
  Preview.SetMaxPages(2);
  EXPECT_EQ(Preview.Pages(), 2);
}

TEST_F(PreviewWindow, TheFieldsShowTheAreaAndTakeWhatIsTyped) {
  TPrintPreviewForm& F = Open();
  // The resolved position even while it is automatic.
  EXPECT_EQ(F.PageWidth->Text(), "177.5");
  EXPECT_EQ(F.PageHeight->Text(), "255.9");
  EXPECT_EQ(F.PageLeft->Text(), "16.2");
  EXPECT_EQ(F.PageTop->Text(), "20.6");
  F.PageLeft->SetFocus();
  F.PageLeft->SetText("30");
  F.PageWidth->SetFocus();
  EXPECT_EQ(Preview.XMargin(), 30);
  EXPECT_EQ(F.DeviceXMargin, 709);
  EXPECT_EQ(F.PageLeft->Text(), "30.0");
  F.PageWidth->SetText("100");
  F.PageTop->SetFocus();
  EXPECT_EQ(Preview.XSize(), 100);
  EXPECT_EQ(F.DeviceXSize, 2362);

  F.SpinPages->SetText("2");
  EXPECT_EQ(Preview.Pages(), 2);
  // More sheets than the window shows are refused.
  Preview.SetMaxPages(500);
  Preview.SetPages(150);
  EXPECT_EQ(Preview.Pages(), 2);
}

TEST_F(PreviewWindow, ARightClickShowsThePapersDetails) {
  TPrintPreviewForm& F = Open();
  WS.AnswerDialog(mrOK);
  WS.Click(*F.StatusBar, 635, 10, mbRight);
  ASSERT_EQ(WS.Dialogs().size(), 1u);
  EXPECT_EQ(WS.Dialogs()[0].Caption, "Physical Printer Details");
  EXPECT_EQ(WS.Dialogs()[0].DlgType, mtInformation);
  EXPECT_EQ(WS.Dialogs()[0].Msg,
            "Printable Width 197.27 mm out of 209.97 mm, Height 284.31 mm out of 297.01 mm, Margins: Left 6.35 mm, "
            "Top 6.35 mm");
}

TEST_F(PreviewWindow, ShowModalEndsWithEscapeOrCloseAndKeepsTheSettings) {
  for (uint16_t Key : {VK_ESCAPE, uint16_t(0)}) {
    std::unique_ptr<TWSTimer> Press = WS.CreateTimer(10, [&] {
      TPrintPreviewForm& F = *Preview.PreviewForm();
      F.SetZoomFactor(4);
      F.CentreClick();
      F.SetMargins(100, 50, 20, 30);
      if (Key)
        WS.PressKey(F, Key);
      else
        WS.Click(*F.CloseBtn, 5, 5);
    });
    Preview.ShowModal();
    Press.reset();
    EXPECT_EQ(Preview.PreviewForm(), nullptr) << Key;
    EXPECT_EQ(Preview.XSize(), 100);
    EXPECT_EQ(Preview.YMargin(), 30);
  }
}

}  // namespace
