// TLog's keyboard as a viewer: scrolling keys, Shift to extend the selection, and the clipboard
// and undo shortcuts, all found in the key table.
#include "text/LogControl.h"

#include "text/LogColumns.h"

namespace {

// Mouse buttons held during a key do not count as modifiers.
constexpr TShiftState Modifiers{ssShift, ssAlt, ssCtrl, ssMeta};

void MoveBar(TControlScrollBarEx& Bar, int64_t Position) { Bar.SetPosition(ClampToInt32(Position)); }

}  // namespace

void TLog::KeyDown(uint16_t& Key, TShiftState Shift) {
  const TKeyBinding* B = FindPressedKey(Key, Shift);
  if (B && RunKeyCommand(*B, Shift)) Key = 0;
}

void TLog::UTF8KeyPress(std::string& UTF8Key) {
  TScrollableControl::UTF8KeyPress(UTF8Key);
  const TKeyBinding* B = FindTypedKey(UTF8Key);
  if (B && RunKeyCommand(*B, B->Held)) UTF8Key.clear();
  KeepTypeAhead(UTF8Key);
}

bool TLog::RunKeyCommand(const TKeyBinding& B, TShiftState Shift) {
  const bool Extend = Shift.Contains(ssShift);
  TControlScrollBarEx &V = VertScrollBar(), &H = HorzScrollBar();
  const int64_t VP = V.Position(), VS = V.PageSize(), HP = H.Position();
  const int64_t CX = FSel.Caret.X.V, CY = FSel.Caret.Y;
  auto ExtendTo = [&](int64_t X, int64_t Y) {
    ExtendSelectionTo({CharX(ClampToInt32(X)), ClampToInt32(Y)}, true, Shift);
  };
  // Without a caret to move, words and page ends are whole characters and pages to a viewer.
  using C = TKeyCommand;
  switch (B.Command) {
    case C::PageUp:
    case C::PageTop:
      if (Extend) ExtendTo(CX, CY - VS + 2);
      else MoveBar(V, VP - VS + 2);
      return true;
    case C::PageDown:
    case C::PageBottom:
      if (Extend) ExtendTo(CX, CY + VS - 2);
      else MoveBar(V, VP + VS - 2);
      return true;
    case C::TextStart:
      if (Extend) ExtendLineSelectionTo(0, true);
      else MoveBar(V, 0);
      return true;
    case C::LineStart:
      if (Extend) ExtendTo(0, CY);
      else MoveBar(H, 0);
      return true;
    case C::TextEnd:
      if (Extend) ExtendLineSelectionTo(FLines->Count(), true);
      else MoveBar(V, V.Range());
      return true;
    case C::LineEnd:
      if (Extend) ExtendTo(LineEnd<CharX>.V, CY);
      else MoveBar(H, H.Range());
      return true;
    case C::CharLeft:
    case C::WordLeft:
      if (Extend) ExtendTo(CX - 1, CY);
      else MoveBar(H, HP - 1);
      return true;
    case C::CharRight:
    case C::WordRight:
      if (Extend) ExtendTo(CX + 1, CY);
      else MoveBar(H, HP + 1);
      return true;
    case C::LineUp:
    case C::ScrollLineUp:
      if (Extend) ExtendTo(CX, CY - 1);
      else MoveBar(V, VP - 1);
      return true;
    case C::LineDown:
    case C::ScrollLineDown:
      if (Extend) ExtendTo(CX, CY + 1);
      else MoveBar(V, VP + 1);
      return true;
    // A viewer takes Ctrl+Insert and Shift+Insert only with no other modifier.
    case C::Copy:
      if (Shift * Modifiers != B.Held) return false;
      CopyToClipboard();
      return true;
    case C::Paste:
      if (Shift * Modifiers != B.Held) return false;
      PasteFromClipboard();
      return true;
    case C::DeleteRight: ClearSelection(); return true;
    case C::Cut: CutToClipboard(); return true;
    case C::SelectAll: SelectAll(); return true;
    case C::Redo: Redo(); return true;
    // Alt+BackSpace is an editor's.
    case C::Undo:
      if (B.Arrival != TKeyArrival::Typed) return false;
      Undo();
      return true;
    case C::FindThisWord: FindThisWord(); return true;
    case C::FindNext: FindNext(); return true;
    case C::ShowFind: ShowFindDialog(); return true;
    case C::ShowReplace: ShowReplaceDialog(); return true;
    case C::GoToLine: ShowGotoLineDialog(); return true;
    default: return false;
  }
}
