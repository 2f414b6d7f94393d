// TLog's searching: go to line, the shared find and replace components bound to the control that
// last had the focus, find next, find this word, and selecting what a search found.
#include "text/LogControl.h"

#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "platform/Application.h"
#include "platform/InputQuery.h"
#include "platform/ResActn.h"
#include "text/CharType.h"
#include "text/LogFind.h"
#include "text/LongCommand.h"
#include "text/SrchStrs.h"

#include <algorithm>

void TLog::ShowGotoLineDialog() {
  std::string Answer;
  if (!InputQuery("Go to Line:", "Line Number:", Answer)) return;
  int32_t N;
  try {
    N = StrToInt(Answer);
  } catch (const EConvertError&) {
    return;
  }
  // Below the first line means the start of the text: MakeSane puts it there.
  const int64_t Line = std::clamp<int64_t>(int64_t(N) - 1, -1, FLines->Count());
  ChangeCaretPos(CaretPos().X, static_cast<int32_t>(Line), false);
  MakeVisible(CaretPos());
}

void TLog::BindSearchComponents() {
  if (LogFindDialog) {
    LogFindDialog->SetTarget(this);
    LogFindDialog->OnFind = [this](TObject* Sender) { FindWithDialog(Sender); };
  }
  if (LogReplaceDialog) {
    LogReplaceDialog->SetTarget(this);
    LogReplaceDialog->OnFind = [this](TObject* Sender) { FindWithDialog(Sender); };
    LogReplaceDialog->OnReplace = [this](TObject* Sender) { DoReplace(Sender); };
  }
}

TLogFindDialog* TLog::FindDialogComponent() {
  if (!LogFindDialog) {
    LogFindDialog = new TLogFindDialog(Application);
    BindSearchComponents();
  }
  return LogFindDialog;
}

TLogReplaceDialog* TLog::ReplaceDialogComponent() {
  if (!LogReplaceDialog) {
    LogReplaceDialog = new TLogReplaceDialog(Application);
    BindSearchComponents();
  }
  return LogReplaceDialog;
}

void TLog::ShowFindDialog() { FindDialogComponent()->Execute(); }

void TLog::ShowReplaceDialog() { ReplaceDialogComponent()->Execute(); }

void TLog::FindNext() {
  TLogFindDialog* Dialog = FindDialogComponent();
  if (Dialog->FindText().empty())
    ShowFindDialog();
  else
    Dialog->DoFind(this);
}

void TLog::FindThisWord() {
  FindDialogComponent()->SetFindText(WordAtCursor([](char C) { return IsCharIdentifier(static_cast<uint8_t>(C)); }));
  FindNext();
}

void TLog::FindWithDialog(TObject* Sender) {
  auto* Dialog = dynamic_cast<TLogFindDialog*>(Sender);
  if (!Dialog) throw Exception("Invalid type cast");
  const bool Found = Search(Dialog->FindText(), Dialog->Options());
  SetResultForControl(this, Found ? "" : CannotFindMessage(Dialog->FindText()));
}

void TLog::DoReplace(TObject*) { throw Exception("Invalid type cast"); }

std::function<bool(int32_t)> TLog::ScanReport(TLongCommand* Command, int32_t From, bool Forward) const {
  if (!Command) return {};
  return [this, Command, From, Forward](int32_t Line) {
    Command->Progress(Forward ? Line - From : From - Line, Forward ? FLines->Count() - From : From);
    return Command->StopRequested();
  };
}

bool TLog::Search(const std::string& S, TFindOptions Options) {
  TElementPoint P = ElementCaretPos();
  TElementRect Found;
  // A long search shows how far it is; stopped, it leaves the caret and the selection as they were.
  const std::unique_ptr<TLongCommand> Command = BeginLongCommand("Searching");
  const bool Ok = SearchStrings(*FLines, P, Options, S, Found, ScanReport(Command.get(), P.Y, Options.Contains(frDown)));
  if (Command && Command->StopRequested()) throw EAbort();
  if (!Ok) {
    SetAreaSelected(false);
    return false;
  }
  SetElementCaretPos(P);
  MakeVisible(CaretPos());
  SetColumnSelect(false);
  SetElementSelRect(Found);
  // Shift and a movement then change the match from its far end.
  SetAnchor(CharPos(P == Found.BottomRight() ? Found.TopLeft() : Found.BottomRight()));
  CaretTargetIsHere();
  return true;
}
