// TEditLog's caret movement by character, word, line, page and document.
#include "editing/EditLog.h"

#include <algorithm>

void TEditLog::PreviousChar(bool Extend) {
  TPoint C = CaretPos();
  if (C.X != 0 && C.Y >= 0 && C.Y < Lines().Count()) {
    // Back to the first element that starts a cell left of the caret (over combining marks).
    int32_t N = UnTabCharPos(C.X, C.Y), X;
    do X = TabCharPos(--N, C.Y);
    while (X >= C.X);
    ChangeCaretPos(X, C.Y, Extend);
  } else {
    // Made sane here: a selection would otherwise reach out to the far column of the end.
    TPoint P{MaxInt, C.Y - 1};
    MakeSane(P, false);
    ChangeCaretPos(P.X, P.Y, Extend);
  }
  CaretTargetIsHere();
}

void TEditLog::NextChar(bool Extend) {
  TPoint C = CaretPos();
  int32_t Width = C.Y >= 0 && C.Y < Lines().Count() ? TabCharPos(MaxInt, C.Y) : 0;
  if (C.X < Width)
    ChangeCaretPos(C.X + 1, C.Y, Extend);
  else
    ChangeCaretPos(0, C.Y + 1, Extend);
  CaretTargetIsHere();
}

void TEditLog::PreviousWord(bool Extend) {
  TPoint E = ElementCaretPos();
  if (E.X == 0 || E.Y >= Lines().Count()) return PreviousChar(Extend);
  std::string_view S = Lines().View(E.Y);
  int32_t I = std::min(E.X, static_cast<int32_t>(S.size()));
  do --I;
  while (I > 0 && !IsInWord(S[I]));
  while (I > 0 && IsInWord(S[I - 1])) --I;
  TPoint P = CharPos({I, E.Y});
  ChangeCaretPos(P.X, P.Y, Extend);
  CaretTargetIsHere();
}

void TEditLog::NextWord(bool Extend) {
  TPoint E = ElementCaretPos();
  std::string_view S = E.Y >= 0 && E.Y < Lines().Count() ? Lines().View(E.Y) : std::string_view();
  int32_t Length = static_cast<int32_t>(S.size());
  TPoint P{0, E.Y + 1};
  if (E.X < Length) {
    int32_t I = E.X;
    while (I < Length && IsInWord(S[I])) ++I;
    while (I < Length && !IsInWord(S[I])) ++I;
    P = CharPos({I, E.Y});
  }
  ChangeCaretPos(P.X, P.Y, Extend);
  CaretTargetIsHere();
}

void TEditLog::StartOfLine(bool Extend) {
  ChangeCaretPos(0, CaretPos().Y, Extend);
  CaretTargetIsHere();
}

void TEditLog::EndOfLine(bool Extend) {
  ChangeCaretPos(MaxInt, CaretPos().Y, Extend);
  CaretTargetIsHere();
}

void TEditLog::StartOfText(bool Extend) {
  ChangeCaretPos(0, 0, Extend);
  CaretTargetIsHere();
}

void TEditLog::EndOfText(bool Extend) {
  ChangeCaretPos(MaxInt, Lines().Count() - 1, Extend);
  CaretTargetIsHere();
}

void TEditLog::PreviousLine(bool Extend) { FindCaretTarget(CaretPos().Y - 1, Extend); }

void TEditLog::NextLine(bool Extend) { FindCaretTarget(CaretPos().Y + 1, Extend); }

void TEditLog::FindCaretTarget(int32_t Line, bool Extend) {
  TPoint P{CaretTarget(), Line};
  MakeSane(P, false);
  if (P.Y == CaretPos().Y) return;
  ChangeCaretPos(CaretTarget(), P.Y, Extend);
}
