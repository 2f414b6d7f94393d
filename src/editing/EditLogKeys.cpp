// TEditLog's keys as an editor runs them, typed characters and pasting the primary selection with
// the middle button; the keys and characters handled are what a macro records.
#include "editing/EditLog.h"

#include "platform/Clipboard.h"
#include "platform/UpdateGuard.h"

#include <algorithm>

namespace {

bool IsControlChar(char C) { return static_cast<unsigned char>(C) < 32 || C == 127; }

}  // namespace

void TEditLog::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The owner's key-down handler first; the viewer's navigation keys are not used here.
  TScrollableControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  const TKeyBinding* B = FindPressedKey(Key, Shift);
  if (!B) return;
  // Switching the recording is never recorded, and resets the record lock: it must not run
  // under the key's own lock, which would be released below zero afterwards.
  if (B->Command == TKeyCommand::ToggleRecording) {
    RunKeyCommand(*B, Shift);
    Key = 0;
    return;
  }
  {
    TRecordLockScope Lock(FRecordLock);
    // Alt starts a column selection with the next Shift+movement.
    if (Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl) && !AreaSelected() && Key >= VK_PRIOR && Key <= VK_DOWN)
      SetColumnSelect(true);
    RunKeyCommand(*B, Shift);
  }
  RecordKey(Key, Shift);
  Key = 0;
}

bool TEditLog::RunKeyCommand(const TKeyBinding& B, TShiftState Shift) {
  const bool Extend = Shift.Contains(ssShift);
  const int32_t Page = VertScrollBar().PageSize(), Top = VertScrollBar().Position();
  using C = TKeyCommand;
  switch (B.Command) {
    case C::CharLeft: PreviousChar(Extend); break;
    case C::CharRight: NextChar(Extend); break;
    case C::WordLeft: PreviousWord(Extend); break;
    case C::WordRight: NextWord(Extend); break;
    case C::LineUp: PreviousLine(Extend); break;
    case C::LineDown:
      SetColumnSelect(Shift.Contains(ssAlt));
      NextLine(Extend);
      break;
    case C::ScrollLineUp: VertScrollBar().SetPosition(Top - 1); break;
    case C::ScrollLineDown: VertScrollBar().SetPosition(Top + 1); break;
    case C::PageUp: FindCaretTarget(CaretPos().Y - Page + 2, Extend); break;
    case C::PageDown: FindCaretTarget(CaretPos().Y + Page - 2, Extend); break;
    case C::PageTop: FindCaretTarget(Top, Extend); break;
    case C::PageBottom: FindCaretTarget(Top + Page - 1, Extend); break;
    case C::LineStart: StartOfLine(Extend); break;
    case C::LineEnd: EndOfLine(Extend); break;
    case C::TextStart: StartOfText(Extend); break;
    case C::TextEnd: EndOfText(Extend); break;
    case C::DeleteLeft: DeletePrevious(); break;
    case C::DeleteRight: DeleteNext(); break;
    case C::DeleteToLineEnd: DeleteToEndOfLine(); break;
    case C::InsertTab: InsertString("\t"); break;
    case C::PreviousTabStop: PreviousTabStop(); break;
    case C::NewLine: InsertNewLine(); break;
    case C::SelectAll: SelectAll(); break;
    case C::Copy: CopyToClipboard(); break;
    case C::Cut: CutToClipboard(); break;
    case C::Paste: PasteFromClipboard(); break;
    case C::Undo: Undo(); break;
    case C::Redo: Redo(); break;
    case C::NoOverwrite: break;
    case C::SetBookMark: SetBookMarkHere(); break;
    case C::GotoBookMark: GotoBookMark(); break;
    case C::ExchangeWithBookMark: ExchangeCursorAndBookMark(); break;
    case C::Increment: IncrementNumberAtCursor(1); break;
    case C::Decrement: IncrementNumberAtCursor(-1); break;
    case C::Playback: Playback(); break;
    case C::ToggleRecording: SetRecording(!FRecording); break;
    case C::FindThisWord:
    case C::FindNext:
    case C::ShowFind:
    case C::ShowReplace:
    case C::GoToLine: return TLog::RunKeyCommand(B, Shift);
  }
  return true;
}

void TEditLog::PreviousTabStop() {
  TCharPoint C = CaretPos();
  CharX X(C.X > CharX(0) ? (C.X.V - 1) / TabSpacing() * TabSpacing() : 0);
  ChangeCaretPos(X, C.Y, false);
  CaretTargetIsHere();
}

void TEditLog::DeleteToEndOfLine() {
  // One step, so that undoing it brings the caret back from the line end as well.
  TUpdateGuard<TEditLog> Guard(*this);
  SetAreaSelected(false);
  SetAnchor(CaretPos());
  EndOfLine(true);
  if (SelLength() != 0)
    ClearSelection();
  else
    DeleteNext();
}

void TEditLog::UTF8KeyPress(std::string& UTF8Key) {
  TLog::UTF8KeyPress(UTF8Key);
  if (UTF8Key.empty() || std::any_of(UTF8Key.begin(), UTF8Key.end(), IsControlChar)) return;
  RecordTyped(UTF8Key);
  InsertString(UTF8Key);
  UTF8Key.clear();
}

void TEditLog::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbMiddle) {
    TCharPoint P = ConvertMouse(X, Y);
    ChangeCaretPos(P.X, P.Y, false);
    SetSelText(PrimarySelection().GetAsText());
  }
  TLog::MouseDown(Button, Shift, X, Y);
}
