// TLog's log mode: appending lines under a line limit, and the input box with its history and
// the keys typed ahead before input is asked for.
#include "text/LogControl.h"

#include "base/Exceptions.h"
#include "platform/Dialogs.h"
#include "platform/FlagScope.h"
#include "platform/Forms.h"
#include "platform/UpdateGuard.h"
#include "text/LogComboBox.h"

// Packed with the lines before it, as output arriving in pieces is; a line that holds a line
// feed stays one line.
void TLog::Add(std::string S) {
  TLogStringList::TOwnerWrite Owner(*FLines);
  TUpdateGuard<TLog> Guard(*this);
  if (S.find('\n') != std::string::npos) {
    FLines->Add(std::move(S));
    return;
  }
  S += '\n';
  FLines->AppendLines(S);
}

void TLog::EndUpdate() {
  FLines->EndUpdate();
  if (FLines->UpdateCount() == 0) PositionEditWindow();
}

// ---- the line limit -----------------------------------------------------------------------------

void TLog::SetMaxLines(int32_t Value) {
  FMaxLines = Value;
  CheckDiscardLines();
}

void TLog::CheckDiscardLines() {
  // The question's own event loop may bring more lines; they wait for its answer.
  if (FMaxLines < 1 || FLines->Count() < FMaxLines || FAskingDiscard) return;
  if (!FAutoDiscard) {
    TModalResult Answer;
    {
      TFlagScope Asking(FAskingDiscard);
      Answer = MessageDlg("Log is now rather full - discard first third?", mtConfirmation,
                          {mbYes, mbAbort, mbNoToAll, mbYesToAll});
    }
    if (Answer == mrAbort) throw EAbort();
    if (Answer == mrNoToAll) {
      FMaxLines = 0;
      return;
    }
    if (Answer == mrYesToAll) FAutoDiscard = true;
  }
  // Its change comes back here, so a limit far below the count takes a third at a time.
  FLines->DiscardFirstThird();
}

// ---- the input box ------------------------------------------------------------------------------

TComboBox* TLog::ComboBox() const { return FComboBox; }

TLogComboBox* TLog::ShownBox() const { return FComboBox && FComboBox->Visible() ? FComboBox : nullptr; }

bool TLog::AcceptingInput() const { return ShownBox() != nullptr; }

bool TLog::BoxSelected() const {
  TLogComboBox* Box = ShownBox();
  return Box && Box->SelLength() > 0;
}

void TLog::SetAcceptingInput(bool Value) {
  if (Value == AcceptingInput()) return;
  TCustomForm* Form = GetParentForm();
  if (!Value) {
    // Kept hidden with its history for the next request.
    if (!FComboBox) return;
    bool HadFocus = Form && Form->ActiveControl() == FComboBox;
    FComboBox->Hide();
    if (HadFocus && CanFocus()) SetFocus();
    return;
  }
  if (FTypeAhead && FnReturns > 0) {
    --FnReturns;
    size_t Return = FTypeAheadBuffer.find('\r');
    std::string Line = FTypeAheadBuffer.substr(0, Return);
    FTypeAheadBuffer.erase(0, Return + 1);
    DoNewLine(std::move(Line));
    return;
  }
  bool LogActive = Form && Form->ActiveControl() == this;
  if (!FComboBox) FComboBox = new TLogComboBox(*this);
  ForceInputWindowVisible();
  if (FTypeAhead && !FTypeAheadBuffer.empty()) FComboBox->SetText(FTypeAheadBuffer);
  ClearTypeAhead();
  if (LogActive && FComboBox->CanFocus()) FComboBox->SetFocus();
  FComboBox->SetSelStart(UTF8Length(FComboBox->Text()));
}

void TLog::SetAlwaysShowComboBox(bool Value) {
  if (!FAlwaysShowComboBox && Value && !AcceptingInput()) SetAcceptingInput(true);
  FAlwaysShowComboBox = Value;
}

void TLog::ForceInputWindowVisible() {
  if (!FComboBox) return;
  UpdateScrollBars();
  TControlScrollBarEx& V = VertScrollBar();
  if (int64_t(FLines->Count()) >= int64_t(V.Position()) + V.PageSize() - 1) V.SetPosition(V.Range());
  PositionEditWindow();
  FComboBox->Show();
}

void TLog::PositionEditWindow() {
  if (!FComboBox) return;
  const TRect& P = PaintRect();
  int64_t Top = P.Top + (int64_t(FLines->Count()) - VertScrollBar().Position()) * FCharSize.Y;
  FComboBox->SetBounds(P.Left, ClampToInt32(Top), P.Right - 2 * P.Left, FComboBox->Height());
}

void TLog::Resize() {
  TScrollableControl::Resize();
  PositionEditWindow();
}

void TLog::DoNewLine(std::string Line) {
  bool DoEcho = FEcho;
  if (OnNewLine) OnNewLine(this, Line, DoEcho);
  if (DoEcho) Add(Line);
  if (!FAutoHistory || Line.empty() || !FComboBox) return;
  TStringList& Items = FComboBox->Items();
  int32_t Last = Items.Count() - 1;
  if (Last >= 0 && Items.Get(Last).empty()) Items.Put(Last, std::move(Line));
  else Items.Add(std::move(Line));
  Items.Add(std::string());
  FComboBox->SetItemIndex(Items.Count() - 1);
}

// ---- type-ahead ---------------------------------------------------------------------------------

void TLog::SetTypeAhead(bool Value) {
  if (Value == FTypeAhead) return;
  FTypeAhead = Value;
  ClearTypeAhead();
}

void TLog::ClearTypeAhead() {
  FTypeAheadBuffer.clear();
  FnReturns = 0;
}

// A typed Enter is a finished line: Backspace does not take it back. Backspace takes a whole
// character, so that the kept line stays UTF-8.
void TLog::KeepTypeAhead(const std::string& UTF8Key) {
  if (!FTypeAhead || UTF8Key.empty()) return;
  if (UTF8Key == "\b") {
    std::string& B = FTypeAheadBuffer;
    if (B.empty() || B.back() == '\r') return;
    while (B.size() > 1 && (static_cast<unsigned char>(B.back()) & 0xC0) == 0x80) B.pop_back();
    B.pop_back();
    return;
  }
  FTypeAheadBuffer += UTF8Key;
  for (char C : UTF8Key) FnReturns += C == '\r';
}
