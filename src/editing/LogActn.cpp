// The text command actions: finding their focused text control, and the editor commands.
#include "editing/LogActn.h"

#include "editing/EditLog.h"
#include "platform/ResActn.h"
#include "text/KeyTable.h"
#include "text/LogControl.h"

// ---- bases ---------------------------------------------------------------------------------------

template <class TTarget>
bool TTextTargetAction<TTarget>::HandlesTarget(TObject* Target) {
  // A Control of another class is not served either: the commands need a TTarget to work on.
  auto* Text = dynamic_cast<TTarget*>(Target);
  // Without a Control, a TTarget is accepted when it has the focus; with one, only that object is,
  // and it still needs the focus. A false answer is not the end: the dispatch code goes on to ask
  // the parent of the control.
  if (!Text || (Control() && Target != Control())) return false;
  return Text->Focused();
}

template <class TTarget>
void TTextTargetAction<TTarget>::UpdateTarget(TObject* Target) {
  // A target of another class leaves the enabled state as it was.
  if (auto* Text = dynamic_cast<TTarget*>(Target)) UpdateTextTarget(*Text);
}

template <class TTarget>
void TTextTargetAction<TTarget>::ExecuteTarget(TObject* Target) {
  auto* Text = dynamic_cast<TTarget*>(Target);
  if (!Text) return;
  // The message is cleared before the command runs, not after it, so that text the command itself
  // sets, such as FNoNumber in TTextStepNumber, stays visible.
  SetResultForControl(Text, "");
  ExecuteTextTarget(*Text);
}

// Enabling on each update brings the command back after it was disabled while no suitable control
// had the focus.
template <class TTarget>
void TTextTargetAction<TTarget>::UpdateTextTarget(TTarget&) {
  SetEnabled(true);
}

// The template bodies live in this source file, so other sources link against these two
// instantiations. A base for a further target class needs its own line here.
template class TTextTargetAction<TLog>;
template class TTextTargetAction<TEditLog>;

// ---- bookmark ------------------------------------------------------------------------------------

TTextSetBookMark::TTextSetBookMark(TComponent* AOwner) : TTextAction(AOwner) {
  // The shortcut text is looked up by TKeyCommand instead of being written out, so it has one
  // source for menu and editor.
  Describe("Set &Bookmark", "Set Bookmark|Set Bookmark at current location",
           ShortCutTextOf(TKeyCommand::SetBookMark).c_str());
}

void TTextSetBookMark::ExecuteTextTarget(TEditLog& Target) { Target.SetBookMarkHere(); }

TTextGoToBookMark::TTextGoToBookMark(TComponent* AOwner) : TTextAction(AOwner) {
  Describe("Goto B&ookmark", "Goto Bookmark", ShortCutTextOf(TKeyCommand::GotoBookMark).c_str());
}

void TTextGoToBookMark::ExecuteTextTarget(TEditLog& Target) { Target.GotoBookMark(); }

TTextExchangeWithBookMark::TTextExchangeWithBookMark(TComponent* AOwner) : TTextAction(AOwner) {
  Describe("E&xchange with Bookmark", "E&xchange with Bookmark|Exchange cursor and bookmark positions",
           ShortCutTextOf(TKeyCommand::ExchangeWithBookMark).c_str());
}

void TTextExchangeWithBookMark::ExecuteTextTarget(TEditLog& Target) { Target.ExchangeCursorAndBookMark(); }

// ---- number stepping -----------------------------------------------------------------------------

TTextStepNumber::TTextStepNumber(TComponent* AOwner, int32_t Amount, const char* NoNumber)
    : TTextAction(AOwner), FAmount(Amount), FNoNumber(NoNumber) {}

void TTextStepNumber::ExecuteTextTarget(TEditLog& Target) {
  // A false result means no number was stepped, and only then is the message set. For
  // TTextDecrement, FAmount is -1 and the text is "No number to decrement".
  if (!Target.IncrementNumberAtCursor(FAmount)) SetResultForControl(&Target, FNoNumber);
}

// The base keeps the message as a bare pointer, so a new stepping command must pass text that
// outlives the action, as a string literal does.
TTextIncrement::TTextIncrement(TComponent* AOwner) : TTextStepNumber(AOwner, 1, "No number to increment") {
  Describe("&Increment", "Increment|Increment number under cursor", ShortCutTextOf(TKeyCommand::Increment).c_str());
}

TTextDecrement::TTextDecrement(TComponent* AOwner) : TTextStepNumber(AOwner, -1, "No number to decrement") {
  Describe("&Decrement", "Decrement|Decrement number under cursor", ShortCutTextOf(TKeyCommand::Decrement).c_str());
}

// ---- macros --------------------------------------------------------------------------------------

namespace {
// Shared by the constructor and ShowRecording, so the action looks the same before the first
// recording and after each stop.
const char* const RecordCaption = "&Record KeyStrokes";
const char* const RecordHint = "Record|Start recording keystrokes";
}  // namespace

TTextRecordMacro::TTextRecordMacro(TComponent* AOwner) : TTextAction(AOwner) {
  Describe(RecordCaption, RecordHint, ShortCutTextOf(TKeyCommand::ToggleRecording).c_str());
}

// Called on each update as well as after a toggle. The property setters ignore an equal value, so
// repeating the same state does not notify the linked clients.
void TTextRecordMacro::ShowRecording(bool Recording) {
  SetCaption(Recording ? "Stop &Recording" : RecordCaption);
  SetHint(Recording ? "Stop Recording|Stop recording keystrokes" : RecordHint);
}

void TTextRecordMacro::ExecuteTextTarget(TEditLog& Target) {
  Target.SetRecording(!Target.Recording());
  // The state is read back from the editor, not assumed from the toggle, so the caption shows what
  // the editor really ended up in.
  ShowRecording(Target.Recording());
}

void TTextRecordMacro::UpdateTextTarget(TEditLog& Target) {
  // Keeps the enabling of the base; without this call the override would only change the texts and
  // a disabled action would stay disabled.
  TTextAction::UpdateTextTarget(Target);
  ShowRecording(Target.Recording());
}

TTextPlayBackMacro::TTextPlayBackMacro(TComponent* AOwner) : TTextAction(AOwner) {
  Describe("&Play Macro", "Playback|Play back previously recorded keystrokes",
           ShortCutTextOf(TKeyCommand::Playback).c_str());
}

void TTextPlayBackMacro::ExecuteTextTarget(TEditLog& Target) { Target.Playback(); }

// ---- tabs ----------------------------------------------------------------------------------------

TTextRemoveTabs::TTextRemoveTabs(TComponent* AOwner) : TTextAction(AOwner) {
  // The empty last text means that this command offers no shortcut.
  Describe("&Remove Tabs", "Remove Tabs|Replace tabs with spaces in selected region", "");
}

void TTextRemoveTabs::ExecuteTextTarget(TEditLog& Target) { Target.RemoveTabs(); }
