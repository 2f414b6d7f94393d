// TEditLog's key table, typed characters and pasting the primary selection with the middle button;
// the keys and characters handled are what a macro records.
#include "editing/EditLog.h"

#include "platform/Clipboard.h"
#include "platform/UpdateGuard.h"

#include <algorithm>

namespace {

const TShiftState Modifiers{ssShift, ssAlt, ssCtrl, ssMeta};

bool IsControlChar(char C) { return static_cast<unsigned char>(C) < 32 || C == 127; }

}  // namespace

void TEditLog::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The owner's key-down handler first; the viewer's navigation keys are not used here.
  TScrollableControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  // Switching the recording is never recorded, and resets the record lock: it must not run
  // under the key's own lock, which would be released below zero afterwards.
  if (Key == VK_F12 && Shift * Modifiers == TShiftState{ssShift}) {
    SetRecording(!FRecording);
    Key = 0;
    return;
  }
  bool Handled;
  {
    TRecordLockScope Lock(FRecordLock);
    bool Alt = Shift.Contains(ssAlt), Ctrl = Shift.Contains(ssCtrl);
    // Alt starts a column selection with the next Shift+movement.
    if (Alt && !Ctrl && !AreaSelected() && Key >= VK_PRIOR && Key <= VK_DOWN) SetColumnSelect(true);
    Handled = HandleKey(Key, Shift);
  }
  if (!Handled) return;
  RecordKey(Key, Shift);
  Key = 0;
}

bool TEditLog::HandleKey(uint16_t Key, TShiftState Shift) {
  TShiftState Mods = Shift * Modifiers;
  bool Alt = Shift.Contains(ssAlt), Ctrl = Shift.Contains(ssCtrl), Extend = Shift.Contains(ssShift);
  const TShiftState CtrlShift{ssCtrl, ssShift};
  int32_t Page = VertScrollBar().PageSize(), Top = VertScrollBar().Position();
  switch (Key) {
    case VK_BACK:
      if (Alt)
        Undo();
      else
        DeletePrevious();
      return true;
    case VK_TAB:
      if (Extend)
        PreviousTabStop();
      else
        InsertString("\t");
      return true;
    case VK_RETURN:
      if (!Mods.Empty()) return false;
      InsertNewLine();
      return true;
    case VK_PRIOR:
      FindCaretTarget(Ctrl ? Top : CaretPos().Y - Page + 2, Extend);
      return true;
    case VK_NEXT:
      FindCaretTarget(Ctrl ? Top + Page - 1 : CaretPos().Y + Page - 2, Extend);
      return true;
    case VK_END:
      if (Ctrl)
        EndOfText(Extend);
      else
        EndOfLine(Extend);
      return true;
    case VK_HOME:
      if (Ctrl)
        StartOfText(Extend);
      else
        StartOfLine(Extend);
      return true;
    case VK_LEFT:
      if (Ctrl || Alt)
        PreviousWord(Extend);
      else
        PreviousChar(Extend);
      return true;
    case VK_RIGHT:
      if (Ctrl || Alt)
        NextWord(Extend);
      else
        NextChar(Extend);
      return true;
    case VK_UP:
      if (Ctrl)
        VertScrollBar().SetPosition(Top - 1);
      else
        PreviousLine(Extend);
      return true;
    case VK_DOWN:
      if (Ctrl) {
        VertScrollBar().SetPosition(Top + 1);
      } else {
        SetColumnSelect(Alt);
        NextLine(Extend);
      }
      return true;
    case VK_INSERT:
      if (Ctrl)
        CopyToClipboard();
      else if (Extend)
        PasteFromClipboard();
      return true;
    case VK_DELETE:
      if (Extend)
        CutToClipboard();
      else
        DeleteNext();
      return true;
    case VK_K:
      if (!Ctrl) return false;
      DeleteToEndOfLine();
      return true;
    case VK_Z:
      if (Mods != CtrlShift) return false;
      Redo();
      return true;
    case VK_B:
      if (Mods != CtrlShift) return false;
      ExchangeCursorAndBookMark();
      return true;
    case VK_F11:
      if (Mods.Empty())
        IncrementNumberAtCursor(1);
      else if (Mods == TShiftState{ssShift})
        IncrementNumberAtCursor(-1);
      else
        return false;
      return true;
    case VK_F12:
      if (!Mods.Empty()) return false;
      Playback();
      return true;
    default:
      return false;
  }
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
  if (UTF8Key == "\x02") {
    SetBookMarkHere();
    UTF8Key.clear();
  } else if (UTF8Key == "\x11") {
    GotoBookMark();
    UTF8Key.clear();
  }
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
