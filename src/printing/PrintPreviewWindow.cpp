// TPrintPreviewForm's window: its controls and their layout, the sheets painted as they will print,
// the area dragged on them, and the commands of its buttons.
#include "base/SysUtils.h"
#include "platform/DialogNav.h"
#include "platform/Dialogs.h"
#include "platform/FlagScope.h"
#include "platform/Printers.h"
#include "platform/StaticCtrls.h"
#include "printing/ExportableCanvas.h"
#include "printing/Handles.h"
#include "printing/PrintPreviewForm.h"
#include "printing/PrintRounding.h"
#include "printing/SpinEdit.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

constexpr double MmPerInch = 25.4;
// In pixels at 96 dots per inch; PositionButtons scales it.
constexpr int32_t ButtonGap = 4;

// A 1-pixel line of 2-pixel dashes from (X, Y), Length long, across or down.
void DottedLine(TCanvas& C, int32_t X, int32_t Y, int32_t Length, bool Across) {
  // The last dash is cut at Length: for 9 the dashes cover 0-2, 4-6 and 8-9. The colour is the
  // canvas's current brush.
  for (int32_t I = 0; I < Length; I += 4)
    C.FillRect(Across ? TRect{X + I, Y, X + std::min(I + 2, Length), Y + 1}
                      : TRect{X, Y + I, X + 1, Y + std::min(I + 2, Length)});
}

}  // namespace

TPrintPreviewForm::TPrintPreviewForm(TComponent* AOwner, TPrintSettings& Settings)
    : THelpForm(AOwner), FSettings(Settings) {
  // While the controls are being set up, none of their handlers may write to the caller's
  // settings.
  TFlagScope Lockout(LockoutDoChange);
  SetCaption("Print Preview");
  SetBounds(0, 0, 643, 380);
  // The controls must exist before the two calls below, which use them without a check. The
  // geometry waits for OnShow.
  CreateControls();
  PositionButtons();
  SetLandPortBtn();
}

TPrintPreviewForm::~TPrintPreviewForm() = default;

void TPrintPreviewForm::CreateControls() {
  SpeedBar = new TPanel(this);
  SpeedBar->SetParent(this);
  SpeedBar->SetAlign(alTop);
  SpeedBar->SetHeight(33);
  auto AddButton = [this](const std::string& Caption, const std::string& Hint, std::function<void()> OnClick) {
    auto* B = new TButton(this);
    B->SetParent(SpeedBar);
    B->SetCaption(Caption);
    B->SetHint(Hint);
    B->SetShowHint(true);
    // The width is measured without the mnemonic's ampersand. The left edge is provisional for
    // every button but PrintBtn, where the row starts; PositionButtons sets the others.
    B->SetBounds(ButtonGap, ButtonGap, std::max(48, B->Canvas().TextWidth(StripMnemonic(Caption)) + 20), 25);
    B->OnClick = [OnClick = std::move(OnClick)](TObject*) { OnClick(); };
    return B;
  };
  PrintBtn = AddButton("&Print", "", [this] { PrintBtnClick(); });
  PrinterSetupBtn = AddButton("&Setup", "Printer Setup|Set Printer Options", [this] { PrinterSetup(); });
  LandPortBtn = AddButton("Landscape", "", [this] { LandPortBtnClick(); });
  // The caption changes with the orientation and SetLandPortBtn does not lay the row out again, so
  // the width is fixed rather than measured.
  LandPortBtn->SetWidth(80);
  SpinPages = new TSpinBox(this);
  SpinPages->SetParent(SpeedBar);
  SpinPages->SetBounds(0, ButtonGap, 30, 25);
  SpinPages->SetLabelSpacing(2);
  SpinPages->SetCaption("Pa&ges:");
  SpinPages->SetMinValue(1);
  SpinPages->SetMaxValue(MaxShownPages);
  // Two digits are enough for MaxShownPages, 99; a larger limit would need more here.
  SpinPages->SetMaxLength(2);
  // Set before OnChange is assigned, so the starting value is not taken for a change.
  SpinPages->SetValue(Pages());
  SpinPages->OnChange = [this](TObject*) {
    if (!LockoutDoChange) SetPages(SpinPages->GetValue());
  };
  PagesLabel = SpinPages->EditLabel();
  Centre = AddButton("C&entre", "", [this] { CentreClick(); });
  Default = AddButton("&Default", "", [this] { DefaultClick(); });
  Zoom = AddButton("&Zoom", "", [this] { ZoomClick(); });
  ShrinkBtn = AddButton("Shrin&k", "", [this] { ShrinkBtnClick(); });
  Maximize = AddButton("Ma&x", "", [this] { MaximizeClick(); });
  Settings = AddButton("&Settings", "", [this] {
    if (FOnSettingsClick) FOnSettingsClick(this);
  });
  CloseBtn = AddButton("&Close", "", [this] { Close(); });
  CloseBtn->SetCancel(true);

  StatusBar = new TPanel(this);
  StatusBar->SetParent(this);
  StatusBar->SetAlign(alBottom);
  StatusBar->SetHeight(27);
  StatusBar->SetBevelOuter(bvLowered);
  StatusBar->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState, int32_t, int32_t) {
    FormMouseDown(Button);
  };
  // The form answers a right click as the status bar does.
  OnMouseDown = StatusBar->OnMouseDown;
  CreateFields();

  // After the status bar, so that the horizontal bar lies above it.
  for (TScrollBar** Bar : {&HorzBar, &VertBar}) {
    *Bar = new TScrollBar(this);
    (*Bar)->SetKind(Bar == &HorzBar ? sbHorizontal : sbVertical);
    (*Bar)->SetAlign(Bar == &HorzBar ? alBottom : alRight);
    (*Bar)->SetVisible(false);
    (*Bar)->SetTabStop(false);
    (*Bar)->SetParent(this);
    (*Bar)->OnChange = [this](TObject*) {
      // ScrollSheets changes the bars while it lays out; without FScrolling those changes would
      // start a second layout inside the first.
      if (!FScrolling && HandleAllocated()) LayoutPreview();
    };
  }

  ScrollBox = new TCustomControl(this);
  ScrollBox->SetParent(this);
  ScrollBox->SetAlign(alClient);
  ScrollBox->SetColor(clBtnShadow);
  ScrollBox->OnMouseWheel = [this](TObject*, TShiftState Shift, int32_t WheelDelta, TPoint, bool& Handled) {
    // Shift, or the lack of a vertical bar, sends the wheel sideways. With the chosen bar hidden,
    // the event is left unhandled.
    TScrollBar& Bar = Shift.Contains(ssShift) || !VertBar->Visible() ? *HorzBar : *VertBar;
    if (!Bar.Visible()) return;
    ScrollByLines(Bar, WheelDelta > 0 ? -3 : 3);
    Handled = true;
  };
  Page = new TCustomControl(this);
  Page->SetParent(ScrollBox);
  Page->SetColor(clWhite);
  Page->OnPaint = [this](TObject*) { PagePaint(); };
  // Placed beside Page in ScrollBox, not inside it, so its position is in ScrollBox's coordinates:
  // the layout adds Page's corner and the drag handlers subtract it.
  PageImage = new TCustomControl(this);
  PageImage->SetParent(ScrollBox);
  PageImage->SetColor(clWhite);
  PageImage->OnPaint = [this](TObject*) { PageImagePaint(); };
  StretchHandle = new TStretchHandle(this);
  StretchHandle->SetAspectRatio(AspectRatio());
  StretchHandle->OnMoved = [this](TObject*) { StretchHandleMoved(); };
  StretchHandle->OnResized = [this](TObject*) { StretchHandleResized(); };
  // The handle's window shows only its grips; a drag inside the area moves the area.
  PageImage->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    StretchHandle->ChildMouseDown(*PageImage, Button, Shift, X, Y);
  };
  PageImage->OnMouseMove = [this](TObject*, TShiftState Shift, int32_t X, int32_t Y) {
    StretchHandle->ChildMouseMove(*PageImage, Shift, X, Y);
  };
  PageImage->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    StretchHandle->ChildMouseUp(*PageImage, Button, Shift, X, Y);
  };

  // The first layout with real client sizes, and a fresh one each time the window is shown again,
  // since settings or printer may have changed meanwhile.
  OnShow = [this](TObject*) { UpdatePageSize(Printer(), true); };
  // Escape is the Close button's; Alt and a letter presses a button.
  OnShortCut = [this](uint16_t Key, TShiftState Shift, bool& Handled) {
    // Every key is marked handled while input is held, even without a handler, so neither Escape
    // nor a mnemonic reaches a button.
    if (FInputHeld) {
      if (FOnHeldKey) FOnHeldKey(Key, Shift);
      Handled = true;
      return;
    }
    // The first taker wins, so scrolling gets only keys that neither dialog navigation nor a
    // mnemonic has used.
    Handled = DialogKey(*this, Key, Shift) || MnemonicKey(*this, Key, Shift) || ScrollKey(Key, Shift);
  };
}

void TPrintPreviewForm::CreateFields() {
  auto AddField = [&](const std::string& Caption, double Min, double Initial, std::function<void()> OnLeave) {
    auto* F = new TFixedSpin(this);
    F->SetParent(StatusBar);
    F->SetCaption(Caption);
    F->SetPlaces(1);
    F->SetIncrement(0.1);
    // The sizes' minimum of 0.1 keeps them out of the negative range that SetMargins reads as a
    // request for the default; the positions' 9999 either way stays far below AutoMargin, so a
    // field always gives an explicit margin.
    F->SetMinValue(Min);
    F->SetMaxValue(9999);
    F->SetValue(Initial);
    F->SetBounds(0, 2, 58, 23);
    // A value is applied when the focus leaves the field, not at each keystroke, so half-typed
    // numbers do not move the area.
    F->OnExit = [this, OnLeave = std::move(OnLeave)](TObject*) {
      if (!LockoutDoChange) OnLeave();
    };
    return F;
  };
  // The starting values stand only until ShowFields. Each later caption begins with the unit of
  // the field before it, and Label6 supplies the last one.
  PageWidth = AddField("&Width", 0.1, 250, [this] { WidthChange(); });
  PageHeight = AddField("mm   &Height", 0.1, 170, [this] { WidthChange(); });
  PageLeft = AddField("mm   &Left", -9999, 2, [this] { LeftChange(); });
  PageTop = AddField("mm   &Top", -9999, 2, [this] { TopChange(); });
  Label6 = new TLabel(this);
  Label6->SetParent(StatusBar);
  Label6->SetBounds(0, 6, 20, 17);
  Label6->SetAutoSize(true);
  Label6->SetCaption("mm");
  PrintStatus = new TLabel(this);
  PrintStatus->SetParent(StatusBar);
  PrintStatus->SetBounds(0, 6, 20, 17);
  PrintStatus->SetAutoSize(true);
  PositionFields();
}

void TPrintPreviewForm::PositionFields() {
  int32_t X = Scale96(6);
  for (TFixedSpin* F : {PageWidth, PageHeight, PageLeft, PageTop}) {
    // The caption lies to the left of its field, so its width is passed before the field is
    // placed.
    X += F->EditLabel()->Width() + F->LabelSpacing();
    F->SetLeft(X);
    X += F->Width() + F->ExtraWidth() + Scale96(6);
  }
  Label6->SetLeft(X - Scale96(3));
  // While input is held the fields are hidden, and the status starts at the bar's left edge in
  // their place.
  PrintStatus->SetLeft(FInputHeld ? Scale96(6) : Label6->Left() + Label6->Width() + Scale96(12));
}

// The button row and the fields are laid out from their captions' widths, which scaling each
// control on its own does not keep side by side.
void TPrintPreviewForm::ChangeScale(int32_t M, int32_t D) {
  // The base class goes first, because both layouts read widths that must already be scaled.
  THelpForm::ChangeScale(M, D);
  PositionButtons();
  PositionFields();
}

void TPrintPreviewForm::PositionButtons() {
  // The row starts where PrintBtn stands; when that button is hidden, the next one shown takes its
  // place.
  int32_t X = PrintBtn->Left();
  struct TEntry {
    TControl* Control;
    bool Shown;
  };
  const TPrintPreviewOptions O = Options();
  // The order of the entries is the order on screen. Settings depends on its handler being set,
  // not on an option.
  const TEntry Entries[] = {
      {PrintBtn, O.Contains(ppShowPrint)},     {PrinterSetupBtn, O.Contains(ppShowPrintSetup)},
      {LandPortBtn, O.Contains(ppShowLandPort)}, {SpinPages, O.Contains(ppShowPages)},
      {Centre, O.Contains(ppShowCentre)},      {Default, O.Contains(ppShowDefault)},
      {Zoom, O.Contains(ppShowZoom)},          {ShrinkBtn, O.Contains(ppShowZoom)},
      {Maximize, O.Contains(ppShowMaximize)},  {Settings, static_cast<bool>(FOnSettingsClick)},
      {CloseBtn, O.Contains(ppShowClose)},
  };
  for (const TEntry& E : Entries) {
    E.Control->SetVisible(E.Shown);
    if (!E.Shown) continue;
    if (E.Control == SpinPages) X += PagesLabel->Width() + SpinPages->LabelSpacing();
    E.Control->SetLeft(X);
    X += E.Control->Width() + Scale96(ButtonGap) + (E.Control == SpinPages ? SpinPages->ExtraWidth() : 0);
  }
  // X is now the row's right end, so the window cannot be made too narrow for its buttons; its
  // height keeps at least as much room for the sheets as the two bars take.
  SetSizeLimits({X, 2 * (SpeedBar->Height() + StatusBar->Height())}, MaxSize());
}

void TPrintPreviewForm::SetOnSettingsClick(TNotifyEvent Value) {
  // Only a change between set and unset shows or hides the Settings button; replacing one handler
  // by another leaves the row alone.
  bool Changes = static_cast<bool>(Value) != static_cast<bool>(FOnSettingsClick);
  FOnSettingsClick = std::move(Value);
  if (Changes) PositionButtons();
}

void TPrintPreviewForm::SetOnShowPreview(TShowPreviewEvent Value) {
  OnShowPreview = std::move(Value);
  Invalidate();
}

void TPrintPreviewForm::SetLandPortBtn() {
  // The text before the bar is also the caption, and names the orientation a click leads to. The
  // test matches the one in LandPortBtnClick, so the two must change together.
  std::string Hint = Orientation() == poPortrait ? "Landscape|Rotate Paper" : "Portrait|Rotate Paper";
  LandPortBtn->SetHint(Hint);
  LandPortBtn->SetCaption(GetShortHint(Hint));
}

void TPrintPreviewForm::Resize() {
  TCustomForm::Resize();
  // The millimetre values do not depend on the window's size, so the fields are left alone and a
  // number being typed is kept.
  UpdatePageSize(Printer(), false);
}

// At 50 preview pixels per inch, 300 dots on a 600 dpi printer are 25 pixels. X and Y are separate
// because a printer's two resolutions may differ.
int32_t TPrintPreviewForm::XScale(double V) const { return RoundToInt(PreviewScale * V / PixPerInch.X); }

int32_t TPrintPreviewForm::YScale(double V) const { return RoundToInt(PreviewScale * V / PixPerInch.Y); }

void TPrintPreviewForm::LayoutPreview() {
  int32_t Gap = StatusBar->Height();
  // The scale follows the room without the bars, so that showing them does not change it.
  int32_t RoomW = ScrollBox->ClientWidth() + (VertBar->Visible() ? VertBar->Width() : 0);
  int32_t RoomH = ScrollBox->ClientHeight() + (HorzBar->Visible() ? HorzBar->Height() : 0);
  // A gap is left around the sheets, and at least one pixel counts as room, so the scale stays
  // positive in a tiny window.
  double H = std::max(1, RoomW - Gap), V = std::max(1, RoomH - Gap);
  double PaperX = std::max(1, TotalPaperSize.X) / double(PixPerInch.X);
  double PaperY = std::max(1, TotalPaperSize.Y) / double(PixPerInch.Y);
  // The tighter axis decides: room of 600 x 300 pixels for 12 x 8 inches gives min(300 / 8, 600 /
  // 12) = 37.5, at which all the sheets fit when the zoom is 1.
  PreviewScale = std::min(V / PaperY, H / PaperX) * FZoomFactor;
  int32_t W = XScale(TotalPaperSize.X), Ht = YScale(TotalPaperSize.Y);
  // Must come before the sheets are placed, since showing or hiding a bar changes the room they
  // are centred in.
  TPoint Corner = ScrollSheets(W, Ht, Gap);
  Page->SetBounds(Corner.X, Corner.Y, W, Ht);
  if (StretchHandle->GetChildCount() != 1 || StretchHandle->GetChildControl(0) != PageImage) StretchHandle->Detach();
  TRect Area{Page->Left() + XScale(DeviceXMargin), Page->Top() + YScale(DeviceYMargin), 0, 0};
  // Size and position are rounded separately, so the area keeps its width in pixels wherever it
  // lies.
  Area.Right = Area.Left + XScale(DeviceXSize);
  Area.Bottom = Area.Top + YScale(DeviceYSize);
  PageImage->SetBoundsRect(Area);
  // Framed again in place: detaching and attaching would take the focus from a field just left.
  if (StretchHandle->GetChildCount() == 0)
    StretchHandle->Attach(PageImage);
  else
    StretchHandle->Reframe();
  StretchHandle->SetTabStop(true);
}

TPoint TPrintPreviewForm::ScrollSheets(int32_t W, int32_t H, int32_t Gap) {
  TFlagScope Scrolling(FScrolling);
  // The room as it would be with no bars, whichever are showing now, so the decision does not
  // depend on the previous layout.
  int32_t RoomW = ScrollBox->Width() + (VertBar->Visible() ? VertBar->Width() : 0);
  int32_t RoomH = ScrollBox->Height() + (HorzBar->Visible() ? HorzBar->Height() : 0);
  // One bar takes room from the other axis, which may then need its bar too.
  bool Across = W > RoomW, Down = H > RoomH;
  // With sheets of 600 x 500 in a room of 610 x 480 and bars 17 wide, the vertical bar leaves 593
  // across, so the horizontal one is needed too.
  Across = Across || (Down && W > RoomW - VertBar->Width());
  Down = Down || (Across && H > RoomH - HorzBar->Height());
  // Set before the client sizes are read in the return below, which must be those left beside the
  // bars.
  HorzBar->SetVisible(Across);
  VertBar->SetVisible(Down);
  // A sheet larger than the view starts one status-bar height from its edge, and scrolls.
  auto Place = [Gap](TScrollBar& Bar, bool Shown, int32_t Size, int32_t View) {
    if (!Shown) return std::max(0, View - Size) / 2;
    // Adds the gap at both ends. For a sheet of 1000, a gap of 27 and a view of 500 the extent is
    // 1054; scrolled to the end at 554, the sheet starts at -527 and ends at 473, again 27 from
    // the edge.
    int32_t Extent = Size + 2 * Gap;
    Bar.SetParams(Bar.Position(), 0, Extent - 1, std::max(1, View));
    Bar.SetSmallChange(std::max(1, View / 10));
    Bar.SetLargeChange(std::max(1, View * 9 / 10));
    // The position is read back from the bar, as the new range may have moved it.
    return Gap - Bar.Position();
  };
  return {Place(*HorzBar, Across, W, ScrollBox->ClientWidth()), Place(*VertBar, Down, H, ScrollBox->ClientHeight())};
}

void TPrintPreviewForm::ScrollByLines(TScrollBar& Bar, int32_t Lines) {
  // A line is a tenth of the view, so a wheel step of three in a view of 500 moves 150 pixels. The
  // bar's OnChange does the layout.
  Bar.SetPosition(Bar.Position() + Lines * Bar.SmallChange());
}

bool TPrintPreviewForm::ScrollKey(uint16_t Key, TShiftState Shift) {
  // The edits step with Page Up and Page Down themselves.
  if (dynamic_cast<TCustomEdit*>(ActiveControl())) return false;
  // Ctrl turns the same keys to the horizontal bar.
  TScrollBar& Bar = Shift.Contains(ssCtrl) ? *HorzBar : *VertBar;
  if (!Bar.Visible()) return false;
  // This local hides the Page control within the method.
  int32_t Page = std::max(1, Bar.LargeChange());
  switch (Key) {
    case VK_PRIOR: Bar.SetPosition(Bar.Position() - Page); return true;
    case VK_NEXT: Bar.SetPosition(Bar.Position() + Page); return true;
    case VK_HOME: Bar.SetPosition(Bar.Min()); return true;
    case VK_END: Bar.SetPosition(Bar.Max()); return true;
    default: return false;
  }
}

std::string TPrintPreviewForm::PhysicalPrinterDetails() const {
  auto Mm = [](int32_t Dots, int32_t Ppi) { return Dots / double(Ppi) * MmPerInch; };
  return Format(
      "Printable Width %.2f mm out of %.2f mm, Height %.2f mm out of %.2f mm, Margins: Left %.2f mm, Top %.2f mm",
      Mm(PrintableAreaSize.X, PixPerInch.X), Mm(PaperSize.X, PixPerInch.X), Mm(PrintableAreaSize.Y, PixPerInch.Y),
      Mm(PaperSize.Y, PixPerInch.Y), Mm(TopLeft.X, PixPerInch.X), Mm(TopLeft.Y, PixPerInch.Y));
}

void TPrintPreviewForm::ShowFields() {
  PageWidth->SetValue(XSize());
  PageHeight->SetValue(YSize());
  // The position comes from the placed dots, not from XMargin, which may hold an automatic value
  // such as -2000000; the user sees where the area really lies.
  PageLeft->SetValue(DeviceXMargin / double(PixPerInch.X) * MmPerInch);
  PageTop->SetValue(DeviceYMargin / double(PixPerInch.Y) * MmPerInch);
}

// Serves both size fields. When an aspect ratio trims one of the sizes, the fields then show the
// trimmed value.
void TPrintPreviewForm::WidthChange() { SetMargins(PageWidth->GetValue(), PageHeight->GetValue(), XMargin(), YMargin()); }

// The number becomes an explicit margin, which ends automatic placement on this axis only.
void TPrintPreviewForm::LeftChange() { SetXMargin(PageLeft->GetValue()); }

void TPrintPreviewForm::TopChange() { SetYMargin(PageTop->GetValue()); }

void TPrintPreviewForm::ProcessPreviewRect(TCanvas& ACanvas, int32_t APage, int32_t OffsetX, int32_t OffsetY,
                                           const TRect& R) {
  // Fills with the canvas's current brush, so callers set it to white first.
  if (DefaultDrawing()) ACanvas.FillRect(R);
  if (!OnShowPreview) return;
  // The preview draws at the area's size in preview pixels, whatever the millimetres.
  TCanvasCanvas Surface(ACanvas, 100, 100);
  // PageImage has the size of one area in preview pixels, so the areas that PagePaint draws on
  // later sheets take their size from it too.
  OnShowPreview(this, Surface, OffsetX, OffsetY, PageImage->ClientWidth(), PageImage->ClientHeight(), APage, false);
}

void TPrintPreviewForm::PagePaint() {
  TCanvas& C = Page->Canvas();
  C.Brush().SetColor(clWhite);
  C.Pen().SetColor(clBlack);
  C.Rectangle({0, 0, Page->ClientWidth(), Page->ClientHeight()});
  // P is the printable part of the current sheet and moves on by one sheet at the end of each
  // pass.
  TRect P{XScale(TopLeft.X), YScale(TopLeft.Y), 0, 0};
  P.Right = P.Left + XScale(PrintableAreaSize.X);
  P.Bottom = P.Top + YScale(PrintableAreaSize.Y);
  int32_t PW = XScale(PaperSize.X), PH = YScale(PaperSize.Y);
  for (int32_t I = 0; I < Pages(); ++I) {
    // Page 1 is painted by PageImage, which the user can drag; the following pages are painted
    // here, each at the same place on its own sheet.
    if (I > 0 && Options().Contains(ppAreaIsFirstPage)) {
      // P already starts at the printable corner, so only the margin's excess over it is added: a
      // margin of 600 dots with a corner at 100 adds 500.
      TRect R{P.Left + XScale(DeviceXMargin - TopLeft.X), P.Top + YScale(DeviceYMargin - TopLeft.Y), 0, 0};
      R.Right = R.Left + XScale(DeviceXSize);
      R.Bottom = R.Top + YScale(DeviceYSize);
      // Set again on each pass, as the previous one left the brush black.
      C.Brush().SetColor(clWhite);
      ProcessPreviewRect(C, I + 1, R.Left, R.Top, R);
    }
    // The guides are drawn after the sheet's page, so a picture with its own background does not
    // cover them.
    C.Brush().SetColor(clGray);
    DottedLine(C, 0, P.Top, Page->ClientWidth(), true);
    DottedLine(C, 0, P.Bottom, Page->ClientWidth(), true);
    DottedLine(C, P.Left, 0, Page->ClientHeight(), false);
    DottedLine(C, P.Right, 0, Page->ClientHeight(), false);
    C.Brush().SetColor(clBlack);
    if (Landscape()) {
      if (I > 0) C.FillRect({I * PW, 0, I * PW + 1, Page->ClientHeight()});
      P = {P.Left + PW, P.Top, P.Right + PW, P.Bottom};
    } else {
      if (I > 0) C.FillRect({0, I * PH, Page->ClientWidth(), I * PH + 1});
      P = {P.Left, P.Top + PH, P.Right, P.Bottom + PH};
    }
  }
}

void TPrintPreviewForm::PageImagePaint() {
  TCanvas& C = PageImage->Canvas();
  C.Brush().SetColor(clWhite);
  // One picture over several sheets is drawn as page 1 at the area's start.
  ProcessPreviewRect(C, 1, 0, 0, C.ClipRect());
}

void TPrintPreviewForm::StretchHandleMoved() {
  // Always a change, so that an area dropped where it was is still placed and drawn again.
  FSettings.XMargin = -AutoMargin;
  // Pixels from the sheet's corner become inches through the scale, then millimetres: 100 pixels
  // at 50 per inch are 50.8 mm. Both margins are explicit from now on.
  SetMargins(XSize(), YSize(), (PageImage->Left() - Page->Left()) / PreviewScale * MmPerInch,
             (PageImage->Top() - Page->Top()) / PreviewScale * MmPerInch);
}

void TPrintPreviewForm::StretchHandleResized() {
  // Worked out in printer dots, which SetMargins' arguments turn into millimetres: 200 pixels at
  // 50 per inch are 4 inches, 2400 dots at 600 per inch, and so 101.6 mm.
  double W = PageImage->Width() / PreviewScale * PixPerInch.X;
  double Ht = PageImage->Height() / PreviewScale * PixPerInch.Y;
  double XM = (PageImage->Left() - Page->Left()) / PreviewScale * PixPerInch.X;
  double YM = (PageImage->Top() - Page->Top()) / PreviewScale * PixPerInch.Y;
  // As after a move, this forces a change, so the area is laid out again even when its size and
  // place come out as before.
  FSettings.XMargin = -AutoMargin;
  SetMargins(W * MmPerInch / PixPerInch.X, Ht * MmPerInch / PixPerInch.Y, XM * MmPerInch / PixPerInch.X,
             YM * MmPerInch / PixPerInch.Y);
}

void TPrintPreviewForm::FormMouseDown(TMouseButton Button) {
  if (Button == mbRight && !FInputHeld)
    MessageDlg("Physical Printer Details", PhysicalPrinterDetails(), mtInformation, {mbOK});
}

void TPrintPreviewForm::PrintBtnClick() {
  if (OnPrintClick)
    OnPrintClick(this);
  else
    Print();
}

void TPrintPreviewForm::HoldInput(bool Hold, std::function<void(uint16_t Key, TShiftState Shift)> OnHeldKey) {
  // Set first, because PositionFields below reads it to place the status text.
  FInputHeld = Hold;
  // Dropped on release, so that nothing the handler captured is kept after the print.
  FOnHeldKey = Hold ? std::move(OnHeldKey) : nullptr;
  // A field the focus leaves now must not change the layout under the print.
  TFlagScope Lockout(LockoutDoChange);
  // Disabling the containers shuts out the controls in them. The status bar is not among them, as
  // it shows the progress.
  for (TControl* C : std::initializer_list<TControl*>{SpeedBar, ScrollBox, HorzBar, VertBar}) C->SetEnabled(!Hold);
  // Meanwhile the print's progress takes the fields' place, where it has room.
  for (TControl* C : std::initializer_list<TControl*>{PageWidth, PageHeight, PageLeft, PageTop, Label6})
    C->SetVisible(!Hold);
  PositionFields();
}

void TPrintPreviewForm::SetPrintStatus(const std::string& Text) {
  PrintStatus->SetCaption(Text);
  // The hint repeats the text, so that one too long for the bar can still be read.
  PrintStatus->SetHint(Text);
  PrintStatus->SetShowHint(!Text.empty());
}

// Twice AutoMargin lies well past the threshold, and the negative sign asks for centring.
void TPrintPreviewForm::CentreClick() { SetMargins(XSize(), YSize(), -2 * AutoMargin, -2 * AutoMargin); }

void TPrintPreviewForm::DefaultClick() {
  // With one picture over several sheets, the default goes back to a single sheet first, so that
  // the spread is worked out for that one. Where each sheet has its own page, the count of sheets
  // shown stays.
  if (!Options().Contains(ppAreaIsFirstPage)) SetPages(1);
  SetMargins(-1, -1, 2 * AutoMargin, 2 * AutoMargin);
}

void TPrintPreviewForm::MaximizeClick() {
  // Takes the printable part as the last UpdatePageSize read it. An aspect ratio still applies, so
  // the area may fill only one of the two directions.
  SetMargins(PrintableAreaSize.X / double(PixPerInch.X) * MmPerInch,
             PrintableAreaSize.Y / double(PixPerInch.Y) * MmPerInch, TopLeft.X / double(PixPerInch.X) * MmPerInch,
             TopLeft.Y / double(PixPerInch.Y) * MmPerInch);
}

void TPrintPreviewForm::LandPortBtnClick() {
  // The orientation is changed first, so that the default size and position are worked out for the
  // turned sheet; the old size might not fit it.
  SetOrientation(Orientation() == poPortrait ? poLandscape : poPortrait);
  DefaultClick();
}

// Doubles from 1 through 2, 4 and 8 to 16, then returns to 1.
void TPrintPreviewForm::ZoomClick() { SetZoomFactor(FZoomFactor > 8 ? 1 : FZoomFactor * 2); }

// Halves from 1 down to 0.0625, the first step below 0.1, then returns to 1.
void TPrintPreviewForm::ShrinkBtnClick() { SetZoomFactor(FZoomFactor < 0.1 ? 1 : FZoomFactor * 0.5); }
