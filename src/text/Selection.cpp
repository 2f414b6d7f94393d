// TSelection: clamping positions, storing and extending an area, and what a change repaints.
#include "text/Selection.h"

#include "text/LogColumns.h"

#include <algorithm>
#include <utility>

namespace {

// Lines First..Last whole: from the start of the first to the start of the line after the last.
TCharRect WholeLines(int32_t First, int32_t Last) {
  return {CharX(0), First, CharX(0), ClampToInt32(int64_t(Last) + 1)};
}

}  // namespace

void TRepaint::Add(const TCharRect& R) {
  // An empty range changes nothing on the screen.
  if (AboveLeft(R.TopLeft(), R.BottomRight())) FRanges[FCount++] = R;
}

bool TSelection::Contains(TCharPoint P) const {
  if (!AreaSelected()) return false;
  if (!Column) return !AboveLeft(P, Rect.TopLeft()) && AboveLeft(P, Rect.BottomRight());
  return P.Y >= std::min(Rect.Top, Rect.Bottom) && P.Y <= std::max(Rect.Top, Rect.Bottom) &&
         P.X >= std::min(Rect.Left, Rect.Right) && P.X < std::max(Rect.Left, Rect.Right);
}

TCharPoint TSelection::MakeSane(const TLineSource& Lines, TCharPoint P, bool ColumnMode) {
  const int32_t Count = Lines.LineCount();
  if (P.Y < 0) {
    P.Y = 0;
    if (!ColumnMode) P.X = CharX(0);
  } else if (P.Y >= Count) {
    P.Y = Count;
    if (!ColumnMode) P.X = CharX(0);
  } else if (!ColumnMode) {
    const TLineCells Line = Lines.Cells(P.Y);
    P.X = Line.TabCharPos(Line.UnTabCharPos(P.X));
  }
  P.X = std::max(P.X, CharX(0));
  return P;
}

TSelection TSelection::WithRect(const TLineSource& Lines, TCharRect R) const {
  TCharPoint A = R.TopLeft(), B = R.BottomRight();
  if (AboveLeft(B, A)) std::swap(A, B);
  if (AboveLeft(A, B)) {
    A = MakeSane(Lines, A, Column);
    B = MakeSane(Lines, B, Column);
  }
  TSelection Next = *this;
  // Clamping may make the corners meet; such a rectangle is no area either.
  Next.Rect = AboveLeft(A, B) ? TCharRect::Of(A, B) : NoArea;
  Next.RectColumn = Column;
  return Next;
}

TSelection TSelection::ExtendedTo(const TLineSource& Lines, TCharPoint P, bool Alt) const {
  TSelection Next = *this;
  Next.Caret = MakeSane(Lines, P, false);
  // The kind is fixed when the area starts and kept while it grows.
  if (!AreaSelected()) Next.Column = Column || Alt;
  // In column mode the far end keeps P's column, beyond the line's end or inside a tab.
  return Next.WithRect(Lines, TCharRect::Of(Anchor, {P.X, Next.Caret.Y}));
}

TSelection TSelection::ExtendedToLines(const TLineSource& Lines, int32_t Line) const {
  if (Line >= Anchor.Y) return ExtendedTo(Lines, {CharX(0), ClampToInt32(int64_t(Line) + 1)}, false);
  TSelection Next = *this;
  Next.Caret = MakeSane(Lines, {CharX(0), std::max(0, Line)}, false);
  // An anchor at a line start means its line is one of the selected ones.
  const TCharPoint Far = Anchor.X == CharX(0) ? TCharPoint{CharX(0), ClampToInt32(int64_t(Anchor.Y) + 1)} : Anchor;
  return Next.WithRect(Lines, TCharRect::Of(Next.Caret, Far));
}

TRepaint TSelection::Shown() const {
  TRepaint R;
  if (Rect.Top < 0) return R;
  if (RectColumn) R.Add(WholeLines(std::min(Rect.Top, Rect.Bottom), std::max(Rect.Top, Rect.Bottom)));
  else R.Add(Rect);
  return R;
}

TRepaint TSelection::Difference(const TSelection& Old, const TSelection& New) {
  const bool HadArea = Old.AreaSelected(), HasArea = New.Rect.Top >= 0;
  if (!HasArea) return HadArea ? Old.Shown() : TRepaint();
  if (!HadArea) return New.Shown();
  TRepaint R;
  if (Old.RectColumn || New.RectColumn) {
    R.Add(WholeLines(std::min(Old.Rect.Top, New.Rect.Top), std::max(Old.Rect.Bottom, New.Rect.Bottom)));
    return R;
  }
  // With starts A <= C and ends B and D, the cells between A and the earlier of B and C, and
  // those between the later of them and D.
  TCharRect First = Old.Rect, Second = New.Rect;
  if (AboveLeft(Second.TopLeft(), First.TopLeft())) std::swap(First, Second);
  TCharPoint A = First.TopLeft(), B = First.BottomRight(), C = Second.TopLeft(), D = Second.BottomRight();
  if (AboveLeft(C, B)) std::swap(B, C);
  if (AboveLeft(D, C)) std::swap(C, D);
  R.Add(TCharRect::Of(A, B));
  R.Add(TCharRect::Of(C, D));
  return R;
}
