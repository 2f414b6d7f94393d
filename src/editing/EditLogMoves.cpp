// TEditLog's caret movement by character, word, line, page and document.
#include "editing/EditLog.h"

#include <algorithm>

// At column 0, or with the caret outside the existing lines, the step goes to the end of the line
// above.
void TEditLog::PreviousChar(bool Extend) {
  TCharPoint C = CaretPos();
  if (C.X != CharX(0) && C.Y >= 0 && C.Y < Lines().Count()) {
    // Back to the first element that starts a cell left of the caret (over combining marks).
    ElementX N = UnTabCharPos(C.X, C.Y);
    CharX X;
    do X = TabCharPos(--N, C.Y);
    while (X >= C.X);
    ChangeCaretPos(X, C.Y, Extend);
  } else {
    // Made sane here: a selection would otherwise reach out to the far column of the end.
    TCharPoint P{LineEnd<CharX>, C.Y - 1};
    MakeSane(P, false);
    ChangeCaretPos(P.X, P.Y, Extend);
  }
  // Horizontal moves end by making the new column the one that later vertical moves aim for.
  CaretTargetIsHere();
}

void TEditLog::NextChar(bool Extend) {
  TCharPoint C = CaretPos();
  // The width is in cells, with tabs expanded. Past the last line it is 0, so the step goes to the
  // next line's start.
  CharX Width = C.Y >= 0 && C.Y < Lines().Count() ? TabCharPos(LineEnd<ElementX>, C.Y) : CharX(0);
  if (C.X < Width)
    ChangeCaretPos(C.X + 1, C.Y, Extend);
  else
    ChangeCaretPos(CharX(0), C.Y + 1, Extend);
  CaretTargetIsHere();
}

void TEditLog::PreviousWord(bool Extend) {
  TElementPoint E = ElementCaretPos();
  if (E.X == ElementX(0) || E.Y >= Lines().Count()) return PreviousChar(Extend);
  std::string_view S = Lines().View(E.Y);
  int32_t I = std::min(E.X.V, static_cast<int32_t>(S.size()));
  do --I;
  while (I > 0 && !IsInWord(S[I]));
  while (I > 0 && IsInWord(S[I - 1])) --I;
  TCharPoint P = CharPos({ElementX(I), E.Y});
  ChangeCaretPos(P.X, P.Y, Extend);
  CaretTargetIsHere();
}

void TEditLog::NextWord(bool Extend) {
  TElementPoint E = ElementCaretPos();
  std::string_view S = E.Y >= 0 && E.Y < Lines().Count() ? Lines().View(E.Y) : std::string_view();
  int32_t Length = static_cast<int32_t>(S.size());
  TCharPoint P{CharX(0), E.Y + 1};
  if (E.X.V < Length) {
    int32_t I = E.X.V;
    while (I < Length && IsInWord(S[I])) ++I;
    while (I < Length && !IsInWord(S[I])) ++I;
    P = CharPos({ElementX(I), E.Y});
  }
  ChangeCaretPos(P.X, P.Y, Extend);
  CaretTargetIsHere();
}

void TEditLog::StartOfLine(bool Extend) {
  ChangeCaretPos(CharX(0), CaretPos().Y, Extend);
  CaretTargetIsHere();
}

void TEditLog::EndOfLine(bool Extend) {
  ChangeCaretPos(LineEnd<CharX>, CaretPos().Y, Extend);
  CaretTargetIsHere();
}

void TEditLog::StartOfText(bool Extend) {
  ChangeCaretPos(CharX(0), 0, Extend);
  CaretTargetIsHere();
}

void TEditLog::EndOfText(bool Extend) {
  ChangeCaretPos(LineEnd<CharX>, Lines().Count() - 1, Extend);
  CaretTargetIsHere();
}

void TEditLog::PreviousLine(bool Extend) { FindCaretTarget(CaretPos().Y - 1, Extend); }

void TEditLog::NextLine(bool Extend) { FindCaretTarget(CaretPos().Y + 1, Extend); }

// Shared by line and page moves. It leaves out CaretTargetIsHere, so the target column outlasts a
// pass over shorter lines.
void TEditLog::FindCaretTarget(int32_t Line, bool Extend) {
  TCharPoint P{CaretTarget(), Line};
  MakeSane(P, false);
  // A target limited to the caret's own line changes nothing, the selection included.
  if (P.Y == CaretPos().Y) return;
  ChangeCaretPos(CaretTarget(), P.Y, Extend);
}
