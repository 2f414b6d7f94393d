// The shared find and replace components and how they show the shared window.
#include "text/LogFind.h"

#include "platform/Application.h"
#include "platform/CheckCtrls.h"
#include "platform/StdCtrls.h"
#include "text/LogFiDlg.h"

#include <array>

// Two components drive one window, LogFindDlg, and keep their own copies of the texts and options
// for the time before it exists. The setters write to the copy and to the window, while the
// getters prefer the window, so what the user changes there is what a search sees. Execute makes
// the window if needed, points its calls at the component that ran and shows it. A button press
// then comes back through DoFind or DoReplace, which records the request in FOptions before it
// calls the handler of the text control.
TLogFindDialog* LogFindDialog = nullptr;
TLogReplaceDialog* LogReplaceDialog = nullptr;

std::string CannotFindMessage(const std::string& FindText) { return "Cannot find \"" + FindText + "\"."; }

TLogFindDialog::TLogFindDialog(TComponent* AOwner) : TComponent(AOwner) {}

// The shared components and window all live until the program ends; a component that goes
// first takes the window's calls with it.
TLogFindDialog::~TLogFindDialog() {
  if (LogFindDialog == this) LogFindDialog = nullptr;
  if (LogFindDlg) {
    LogFindDlg->OnFindNext = nullptr;
    LogFindDlg->OnReplace = nullptr;
  }
}

// Text typed by the user is not written back to FFindText, which holds only the last value set in
// code.
std::string TLogFindDialog::FindText() const { return LogFindDlg ? LogFindDlg->FindText->Text() : FFindText; }

void TLogFindDialog::SetFindText(const std::string& Value) {
  FFindText = Value;
  if (LogFindDlg) LogFindDlg->FindText->SetText(Value);
}

namespace {

// The window's option controls, and the options that hide or disable each.
struct TOptionControl {
  TControl* Control;
  TFindOption Hide, Disable;
};

std::array<TOptionControl, 3> OptionControls(const TLogFindDlg& Dlg) {
  return {{{Dlg.MatchCase, frHideMatchCase, frDisableMatchCase},
           {Dlg.WholeWord, frHideWholeWord, frDisableWholeWord},
           {Dlg.Direction, frHideUpDown, frDisableUpDown}}};
}

}  // namespace

// FOptions supplies the flags that have no control in the window, such as frFindNext or
// frReplaceAll.
TFindOptions TLogFindDialog::Options() const {
  if (!LogFindDlg) return FOptions;
  // Each flag read back below is taken out first; one left in would stay set after the user
  // cleared its box.
  TFindOptions Result = FOptions - TFindOptions{frDown,          frMatchCase,        frWholeWord,
                                                frHideMatchCase, frHideWholeWord,    frHideUpDown,
                                                frDisableMatchCase, frDisableUpDown, frDisableWholeWord};
  if (LogFindDlg->Direction->ItemIndex() == 1) Result.Include(frDown);
  if (LogFindDlg->MatchCase->Checked()) Result.Include(frMatchCase);
  if (LogFindDlg->WholeWord->Checked()) Result.Include(frWholeWord);
  for (const auto& [Control, Hide, Disable] : OptionControls(*LogFindDlg)) {
    if (!Control->Visible()) Result.Include(Hide);
    if (!Control->Enabled()) Result.Include(Disable);
  }
  return Result;
}

void TLogFindDialog::SetOptions(TFindOptions Value) {
  FOptions = Value;
  if (!LogFindDlg) return;
  LogFindDlg->Direction->SetItemIndex(Value.Contains(frDown) ? 1 : 0);
  LogFindDlg->MatchCase->SetChecked(Value.Contains(frMatchCase));
  LogFindDlg->WholeWord->SetChecked(Value.Contains(frWholeWord));
  for (const auto& [Control, Hide, Disable] : OptionControls(*LogFindDlg)) {
    Control->SetVisible(!Value.Contains(Hide));
    Control->SetEnabled(!Value.Contains(Disable));
  }
}

TLogFindDlg& TLogFindDialog::LoadDialog() {
  if (!LogFindDlg) {
    // LogFindDlg must be set before LoadInto, because the setters called there reach the window
    // only through it.
    LogFindDlg = new TLogFindDlg(Application);
    LoadInto(*LogFindDlg);
  }
  return *LogFindDlg;
}

void TLogFindDialog::LoadInto(TLogFindDlg&) {
  // The stored fields are passed, not the getters: the window exists by now, so the getters would
  // return its initial state.
  SetOptions(FOptions);
  SetFindText(FFindText);
}

namespace {

// Right-aligned with the main window and just below it, pulled back onto the screen when half
// of it would be off.
void PlaceDialog(TLogFindDlg& Form) {
  // The layout's height goes in first, as the position below is worked out from it.
  Form.SetHeight(Form.LayoutHeight());
  int32_t Left = Form.Left(), Top = Form.Top();
  if (TCustomForm* Main = Application ? Application->MainForm() : nullptr; Main && Main->HandleAllocated()) {
    const TPoint Origin = Main->ClientToScreen({0, 0});
    Left = Origin.X + Main->Width() - Form.Width();
    Top = Origin.Y + Main->Height();
  }
  const TSize Screen = RequireWidgetSet().ScreenSize();
  // With a screen 1000 high and a window 200 high, a Top of 950 is past 900 and becomes 760, which
  // leaves a gap of 40 below the window.
  if (Top > Screen.cy - Form.Height() / 2) Top = Screen.cy - Form.Height() * 12 / 10;
  if (Left > Screen.cx - Form.Width() / 2) Left = Screen.cx - Form.Width();
  Form.SetBounds(Left, Top, Form.Width(), Form.Height());
}

}  // namespace

void TLogFindDialog::SetTarget(TComponent* Value) {
  if (Value == FTarget) return;
  // The old target's notice is withdrawn before the new one is asked for. The handlers stay as
  // they are, so whoever changes the target sets them too.
  if (FTarget) FTarget->RemoveFreeNotification(this);
  FTarget = Value;
  if (FTarget) FTarget->FreeNotification(this);
}

void TLogFindDialog::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove || AComponent != FTarget) return;
  FTarget = nullptr;
  OnFind = nullptr;
}

bool TLogFindDialog::Execute() {
  TLogFindDlg& Form = LoadDialog();
  Form.SetIsReplace(dynamic_cast<TLogReplaceDialog*>(this) != nullptr);
  // Set on every call, since the other component may have shown the window last.
  Form.OnFindNext = [this](TObject* Sender) { DoFind(Sender); };
  Form.FollowTextSize();
  PlaceDialog(Form);
  Form.SetActiveControl(Form.FindText);
  // Showing a visible window again raises it and gives it the focus.
  if (Form.Visible())
    Form.Handle().SetVisible(true);
  else
    Form.Show();
  Form.FindText->SelectAll();
  if (Form.IsReplace()) Form.ReplaceText->SelectAll();
  return false;
}

void TLogFindDialog::DoFind(TObject*) {
  // The result is stored before the call, so a handler that asks for Options() finds frFindNext
  // there and no replace flag.
  FOptions = Options() - TFindOptions{frReplace, frReplaceAll} + TFindOptions{frFindNext};
  if (OnFind) OnFind(this);
}

TLogReplaceDialog::TLogReplaceDialog(TComponent* AOwner) : TLogFindDialog(AOwner) {}

TLogReplaceDialog::~TLogReplaceDialog() {
  if (LogReplaceDialog == this) LogReplaceDialog = nullptr;
}

void TLogReplaceDialog::Notification(TComponent* AComponent, TOperation Operation) {
  // Compared before the inherited call, which sets FTarget to null and would make the test fail
  // afterwards.
  const bool TargetGoes = Operation == opRemove && AComponent == FTarget;
  TLogFindDialog::Notification(AComponent, Operation);
  if (TargetGoes) OnReplace = nullptr;
}

std::string TLogReplaceDialog::ReplaceText() const {
  return LogFindDlg ? LogFindDlg->ReplaceText->Text() : FReplaceText;
}

void TLogReplaceDialog::SetReplaceText(const std::string& Value) {
  FReplaceText = Value;
  if (LogFindDlg) LogFindDlg->ReplaceText->SetText(Value);
}

void TLogReplaceDialog::LoadInto(TLogFindDlg& Form) {
  TLogFindDialog::LoadInto(Form);
  SetReplaceText(FReplaceText);
}

bool TLogReplaceDialog::Execute() {
  TLogFindDialog::Execute();
  // The inherited Execute has made the window by now, so LogFindDlg is not null. LastOption is set
  // before DoReplace, which reads it.
  LogFindDlg->OnReplace = [this](TFindOption Option) {
    LastOption = Option;
    DoReplace(this);
  };
  return false;
}

void TLogReplaceDialog::DoReplace(TObject*) {
  // At most one request flag remains: Replace All after a Find Next drops frFindNext and leaves
  // frReplaceAll.
  FOptions = Options() - TFindOptions{frFindNext, frReplace, frReplaceAll} + TFindOptions{LastOption};
  if (OnReplace) OnReplace(this);
}
