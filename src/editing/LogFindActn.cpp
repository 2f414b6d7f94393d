// The search command actions.
#include "editing/LogFindActn.h"

#include "editing/EditLog.h"
#include "text/KeyTable.h"

TLogFind::TLogFind(TComponent* AOwner) : TLogAction(AOwner) {
  Describe("&Find...", "Find|Search for text", ShortCutTextOf(TKeyCommand::ShowFind).c_str(), 12);
}

void TLogFind::ExecuteTextTarget(TLog& Target) { Target.ShowFindDialog(); }

TLogFindNext::TLogFindNext(TComponent* AOwner) : TLogFind(AOwner) {
  // The TLogFind constructor has already run its own Describe, so this later call gives the texts
  // and shortcut that belong to Find Next.
  Describe("Find Ne&xt", "Find Next|Find next occurence of text", ShortCutTextOf(TKeyCommand::FindNext).c_str(), 13);
}

void TLogFindNext::ExecuteTextTarget(TLog& Target) { Target.FindNext(); }

TLogFindThisWord::TLogFindThisWord(TComponent* AOwner) : TLogFindNext(AOwner) {
  Describe("Find &Word", "Find Word|Find next selected or current word",
           ShortCutTextOf(TKeyCommand::FindThisWord).c_str());
}

void TLogFindThisWord::ExecuteTextTarget(TLog& Target) { Target.FindThisWord(); }

TTextReplace::TTextReplace(TComponent* AOwner) : TLogFindNext(AOwner) {
  Describe("&Replace...", "Replace|Show replace dialog box", ShortCutTextOf(TKeyCommand::ShowReplace).c_str());
}

bool TTextReplace::HandlesTarget(TObject* Target) {
  // The inherited target class is TLog, which also admits viewers, so the editor test comes on
  // top. The base call is still needed for the focus and Control conditions.
  return dynamic_cast<TEditLog*>(Target) && TLogFindNext::HandlesTarget(Target);
}

// Takes a TLog because of the base class. ExecuteTarget checks for no more than that, so the limit
// to editors rests on HandlesTarget being asked first.
void TTextReplace::ExecuteTextTarget(TLog& Target) { Target.ShowReplaceDialog(); }

TTextGoToLine::TTextGoToLine(TComponent* AOwner) : TLogAction(AOwner) {
  Describe("&Go To Line...", "Go To Line|Ask for line number to move to",
           ShortCutTextOf(TKeyCommand::GoToLine).c_str());
}

// Needs nothing beyond TLog, so it also serves read-only text controls.
void TTextGoToLine::ExecuteTextTarget(TLog& Target) { Target.ShowGotoLineDialog(); }
