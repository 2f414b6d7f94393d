// TFixedFontForm: the window that picks a fixed-pitch face, size and boldness, with a sample.
#include "app/FixDlg.h"

#include "base/SysUtils.h"
#include "platform/CheckCtrls.h"
#include "platform/ListBox.h"
#include "platform/StaticCtrls.h"
#include "platform/StdCtrls.h"
#include "platform/WidgetSet.h"

namespace {

// The form given to the constructor owns the label; SetParent is a separate step that puts it on
// the window.
TLabel* MakeLabel(TCustomForm& Form, const std::string& Caption, int32_t X, int32_t Y) {
  auto* L = new TLabel(&Form);
  L->SetCaption(StripMnemonic(Caption));
  L->SetBounds(X, Y, 100, 17);
  L->SetParent(&Form);
  return L;
}

// A click closes the form with Result, which is what ShowModal hands back to the caller. The
// anchors keep the button at the lower right corner when the window is resized.
TButton* MakeButton(TCustomForm& Form, const std::string& Caption, TModalResult Result, int32_t X, int32_t Y) {
  auto* B = new TButton(&Form);
  B->SetCaption(Caption);
  B->SetModalResult(Result);
  B->SetBounds(X, Y, 75, 27);
  B->SetAnchors({akRight, akBottom});
  B->SetParent(&Form);
  return B;
}

}  // namespace

// Builds the controls first and connects their handlers last, so no handler meets a control that
// does not exist yet. The lists stay empty here; FormShow fills them.
TFixedFontForm::TFixedFontForm(TComponent* AOwner) : THelpForm(AOwner) {
  SetCaption("Fixed Pitch Fonts");
  SetBorderIcons({biSystemMenu});
  SetColor(clBtnFace);
  SetBounds(0, 0, 430, 350);
  MakeLabel(*this, "&Faces", 8, 8);
  Faces = new TListBox(this);
  Faces->SetSorted(true);
  Faces->SetBounds(8, 27, 250, 200);
  Faces->SetParent(this);
  MakeLabel(*this, "&Sizes", 270, 8);
  Sizes = new TComboBox(this);
  Sizes->SetBounds(270, 27, 100, 27);
  Sizes->SetParent(this);
  Bold = new TCheckBox(this);
  Bold->SetCaption("&Bold");
  Bold->SetBounds(270, 64, 100, 21);
  Bold->SetParent(this);
  MakeLabel(*this, "Sample", 8, 236);
  Sample = new TLabel(this);
  Sample->SetColor(clWindow);
  Sample->SetWordWrap(true);
  Sample->SetBounds(8, 255, 414, 52);
  Sample->SetAnchors({akLeft, akTop, akRight, akBottom});
  Sample->SetParent(this);
  OKButton = MakeButton(*this, "OK", mrOK, 266, 315);
  OKButton->SetDefault(true);
  CancelButton = MakeButton(*this, "Cancel", mrCancel, 347, 315);
  CancelButton->SetCancel(true);
  SetActiveControl(Faces);

  // Releasing a key or a mouse button may or may not have moved the selection, so both go to
  // CheckFaceChange, which ignores an unchanged face.
  Faces->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { CheckFaceChange(); };
  Faces->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { CheckFaceChange(); };
  // Size and boldness share one check, since DoSizeChange takes both into the description
  // together.
  Sizes->OnChange = [this](TObject*) { CheckSizeChange(); };
  Bold->OnClick = [this](TObject*) { CheckSizeChange(); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnShortCut = [this](uint16_t Key, TShiftState Shift, bool& Handled) { Handled = DialogKey(*this, Key, Shift); };
}

// Reads the description to preset the controls, so SetFixedFont has to be called before the form
// is shown.
void TFixedFontForm::FormShow(TObject*) {
  CurrentFace = -1;
  Faces->Clear();
  // A family name reported twice is listed once.
  for (const TFontFamily& F : RequireWidgetSet().FontFamilies())
    if (F.Monospace && Faces->IndexOf(F.Name) < 0) Faces->Add(F.Name);
  // Without a text-layout service there is nothing to choose from.
  if (Faces->Count() == 0) return;
  // A face that is not installed is replaced by the first in the list, in the description too, so
  // that the selection and the sample agree.
  CurrentFace = Faces->IndexOf(FFixedFont.Name());
  if (CurrentFace < 0) {
    CurrentFace = 0;
    FFixedFont.SetName(Faces->Items(0));
  }
  Faces->SetItemIndex(CurrentFace);
  // Must precede DoFaceChange: that ends in DoSizeChange, which copies the box back into the
  // description and would otherwise overwrite its boldness.
  Bold->SetChecked(FFixedFont.Bold());
  DoFaceChange();
}

void TFixedFontForm::DoFaceChange() {
  Sizes->Items().Clear();
  // With -1 here, the next listed size counts as a change even if it has the same position as
  // before.
  CurrentIndex = -1;
  BestIndex = BestHeight = BestWidth = 0;
  AddStandardSizes();
  // With a Height() of 15 the entry chosen is 14, at index 6. Below 8 nothing fits and index 0
  // stays, so 8 is chosen; above 72 it is 72.
  Sizes->SetText(Sizes->Items().Get(BestIndex));
  DoSizeChange();
}

void TFixedFontForm::AddStandardSizes() {
  for (int32_t Size : StandardSizes) AddSize(Size, 0);
}

void TFixedFontForm::AddSize(int32_t h, int32_t w) {
  // A cell size reads width first: h 16 and w 8 give " 8 x 16".
  std::string Text = w != 0 ? Format("%2d x %2d", w, h) : IntToStr(h);
  TStrings& Items = Sizes->Items();
  bool Present = false;
  for (int32_t I = 0; I < Items.Count() && !Present; ++I) Present = Items.Get(I) == Text;
  if (!Present) Items.Add(Text);
  // Only sizes not above the current height qualify. Among those the tallest wins, and at equal
  // height the widest that still fits; the test for index 0 lets a later fitting entry replace the
  // first one.
  if (FFixedFont.Height() >= h &&
      (BestHeight < h || BestIndex == 0 || (BestHeight == h && FFixedFont.Width() >= w && BestWidth < w))) {
    BestHeight = h;
    BestWidth = w;
    BestIndex = Items.Count() - 1;
  }
}

// Compares text exactly, so a half-typed or unlisted size such as 15 gives -1.
int32_t TFixedFontForm::SizeIndex() {
  const TStrings& Items = Sizes->Items();
  for (int32_t I = 0; I < Items.Count(); ++I)
    if (Items.Get(I) == Sizes->Text()) return I;
  return -1;
}

// Expects the text of Sizes to be a listed entry, which both callers see to, because SetSize
// raises an error for text it cannot convert.
void TFixedFontForm::DoSizeChange() {
  CurrentIndex = SizeIndex();
  FFixedFont.SetBold(Bold->Checked());
  FFixedFont.SetSize(Sizes->Text());
  FFixedFont.CopyTo(Sample->Font());
  Sample->SetCaption(FFixedFont.Name() + " Sample Aa Bb Cc Dd Ee Ff Gg 0123456789 The Small Brown Fox");
  Sample->Invalidate();
}

// Leaves the description alone while the text matches no entry, for instance at the 1 of a typed
// 12, and when neither size nor boldness differs from what was last taken.
void TFixedFontForm::CheckSizeChange() {
  int32_t Index = SizeIndex();
  if (Index < 0 || (Index == CurrentIndex && Bold->Checked() == FFixedFont.Bold())) return;
  DoSizeChange();
}

void TFixedFontForm::CheckFaceChange() {
  if (Faces->ItemIndex() < 0 || Faces->ItemIndex() == CurrentFace) return;
  CurrentFace = Faces->ItemIndex();
  // The name goes in before DoFaceChange, which copies the whole description to the sample.
  FFixedFont.SetName(Faces->Items(CurrentFace));
  DoFaceChange();
}
