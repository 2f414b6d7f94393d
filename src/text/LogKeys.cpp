// TLog's keyboard as a viewer: scrolling keys, Shift to extend the selection, and the clipboard
// and undo shortcuts.
#include "text/LogControl.h"

#include "text/LogColumns.h"

namespace {

// Mouse buttons held during a key do not count as modifiers.
constexpr TShiftState Modifiers{ssShift, ssAlt, ssCtrl, ssMeta};

void MoveBar(TControlScrollBarEx& Bar, int64_t Position) { Bar.SetPosition(ClampToInt32(Position)); }

}  // namespace

void TLog::KeyDown(uint16_t& Key, TShiftState Shift) {
  const TShiftState Mods = Shift * Modifiers;
  const bool Extend = Shift.Contains(ssShift), Ctrl = Shift.Contains(ssCtrl);
  TControlScrollBarEx &V = VertScrollBar(), &H = HorzScrollBar();
  const int64_t VP = V.Position(), VS = V.PageSize(), HP = H.Position();
  const int64_t CX = FSel.Caret.X.V, CY = FSel.Caret.Y;
  auto ExtendTo = [&](int64_t X, int64_t Y) {
    ExtendSelectionTo({CharX(ClampToInt32(X)), ClampToInt32(Y)}, true, Shift);
  };
  switch (Key) {
    case VK_PRIOR:
      if (Extend) ExtendTo(CX, CY - VS + 2);
      else MoveBar(V, VP - VS + 2);
      break;
    case VK_NEXT:
      if (Extend) ExtendTo(CX, CY + VS - 2);
      else MoveBar(V, VP + VS - 2);
      break;
    case VK_HOME:
      if (Extend && Ctrl) ExtendLineSelectionTo(0, true);
      else if (Extend) ExtendTo(0, CY);
      else if (Ctrl) MoveBar(V, 0);
      else MoveBar(H, 0);
      break;
    case VK_END:
      if (Extend && Ctrl) ExtendLineSelectionTo(FLines->Count(), true);
      else if (Extend) ExtendTo(LineEnd<CharX>.V, CY);
      else if (Ctrl) MoveBar(V, V.Range());
      else MoveBar(H, H.Range());
      break;
    case VK_LEFT:
      if (Extend) ExtendTo(CX - 1, CY);
      else MoveBar(H, HP - 1);
      break;
    case VK_RIGHT:
      if (Extend) ExtendTo(CX + 1, CY);
      else MoveBar(H, HP + 1);
      break;
    case VK_UP:
      if (Extend) ExtendTo(CX, CY - 1);
      else MoveBar(V, VP - 1);
      break;
    case VK_DOWN:
      if (Extend) ExtendTo(CX, CY + 1);
      else MoveBar(V, VP + 1);
      break;
    case VK_INSERT:
      if (Mods == TShiftState{ssCtrl}) CopyToClipboard();
      else if (Mods == TShiftState{ssShift}) PasteFromClipboard();
      else return;
      break;
    case VK_DELETE:
      if (Extend) CutToClipboard();
      else ClearSelection();
      break;
    case VK_Z:
      if (Mods != TShiftState{ssCtrl, ssShift}) return;
      Redo();
      break;
    default:
      return;
  }
  Key = 0;
}

void TLog::UTF8KeyPress(std::string& UTF8Key) {
  TScrollableControl::UTF8KeyPress(UTF8Key);
  if (UTF8Key.size() != 1) return;
  switch (UTF8Key[0]) {
    case '\x01': SelectAll(); break;
    case '\x03': CopyToClipboard(); break;
    case '\x16': PasteFromClipboard(); break;
    case '\x18': CutToClipboard(); break;
    case '\x1A': Undo(); break;
    default: return;
  }
  UTF8Key.clear();
}
