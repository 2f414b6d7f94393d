// TLog's caret and selection: clamping positions, extending by characters and by lines, and
// storing a selection with the least repainting.
#include "text/LogControl.h"

#include "text/LogComboBox.h"

// Extending the selection, by characters or lines, derives a complete new selection from FSel, and
// MoveSelection then places the caret, scrolls if asked and stores it. Area changes all end in
// SetSelection, which invalidates only what differs.
void TLog::MakeSane(TCharPoint& P, bool ColumnMode) const { P = TSelection::MakeSane(FViewLines, P, ColumnMode); }

void TLog::ChangeCaretPos(CharX X, int32_t Y, bool Extend) {
  if (Extend) return ExtendSelectionTo({X, Y}, true, {});
  SetCaretPos({X, Y});
  // Taken after SetCaretPos, so a later extension starts from the new caret.
  FSel.Anchor = FSel.Caret;
  SetAreaSelected(false);
}

void TLog::ExtendSelectionTo(TCharPoint P, bool MakeVis, TShiftState Shift) {
  MoveSelection(FSel.ExtendedTo(FViewLines, P, Shift.Contains(ssAlt)), MakeVis);
}

void TLog::ExtendLineSelectionTo(int32_t Line, bool MakeVis) {
  MoveSelection(FSel.ExtendedToLines(FViewLines, Line), MakeVis);
}

void TLog::MoveSelection(const TSelection& Next, bool MakeVis) {
  SetCaretPos(Next.Caret);
  if (MakeVis) MakeVisible(FSel.Caret);
  SetSelection(Next);
}

void TLog::SetSelRect(TCharRect R) { SetSelection(FSel.WithRect(FViewLines, R)); }

void TLog::SetSelection(const TSelection& Next) {
  // Needs the old selection, so it must run before FSel is overwritten.
  Repaint(TSelection::Difference(FSel, Next));
  FSel = Next;
}

void TLog::Repaint(const TRepaint& Ranges) {
  for (const TCharRect& R : Ranges) InvalidateCharRect(R);
}

void TLog::SetAreaSelected(bool Value) {
  // Passing true changes nothing; this only clears.
  if (Value) return;
  FSel.Column = false;
  SetSelRect(TSelection::NoArea);
}

bool TLog::HasSelection() const { return BoxSelected() || AreaSelected(); }

void TLog::SelectAll() {
  FSel.Column = false;
  if (TLogComboBox* Box = ShownBox()) return Box->SelectAll();
  SetSelRect({CharX(0), 0, CharX(0), FLines->Count()});
}
