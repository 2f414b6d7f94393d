// TLog's painting: runs of text per colour segment with tabs expanded, the selection, and the
// repainting of character ranges.
#include "text/LogControl.h"

#include "text/LogColumns.h"
#include "text/LogComboBox.h"
#include "text/LogRuns.h"

#include <algorithm>
#include <limits>

// Brings the scroll ranges up to date, draws the lines in view, and turns changed character ranges
// into pixel rectangles to repaint. Paint needs the widest line before UpdateScrollBars, and sets
// the brush colour that PaintLines reads back as the background. PaintLines walks the rows under
// the clip and carries one highlight state from row to row. InvalidateCharRect splits a range into
// a partial first row, a full-width band and a last row, and leaves the partial rows to
// InvalidateCells.
void TLog::Paint() {
  HadFirstPaint = true;
  if (FMaxWidth < 0) FindMaxWidth();
  UpdateScrollBars();
  Canvas().Brush().SetColor(Color());
  TScrollableControl::Paint();
  TRect UpdateArea = IntersectRect(Canvas().ClipRect(), PaintRect());
  bool ShowSelection = Focused() || !FHideSelection;
  // The log's selection stays in sight while the user types into the input box.
  if (!ShowSelection && AcceptingInput()) ShowSelection = FComboBox->AnyFocused();
  if (!UpdateArea.IsEmpty()) PaintLines(UpdateArea, ShowSelection);
}

void TLog::PaintLines(const TRect& UpdateArea, bool ShowSelection) {
  TCanvas& C = Canvas();
  const TRect& P = PaintRect();
  const int32_t CellWidth = FCharSize.X, LineHeight = FCharSize.Y;
  const int32_t VP = VertScrollBar().Position(), HP = HorzScrollBar().Position();
  const TColor TextColor = ColorToRGB(C.Font().Color()), BackColor = ColorToRGB(C.Brush().Color());

  // FCharSize must be nonzero by now. A row cut by the clip's top is drawn whole: with P.Top 4,
  // rows of 16 and a clip from 40, 36 / 16 gives 2, so Y starts at 36.
  int32_t FirstLine = VP + std::max(0, (UpdateArea.Top - P.Top) / LineHeight);
  int32_t EndLine = ClampToInt32(std::min<int64_t>(FLines->Count(), int64_t(VP) + UpdateArea.Bottom / LineHeight + 1));
  int32_t Y = P.Top + (FirstLine - VP) * LineHeight;
  int32_t MaxCol = P.Width() / CellWidth + 1;

  TCharRect SR = FSel.Rect;
  if (FSel.Column) {
    if (SR.Left > SR.Right) std::swap(SR.Left, SR.Right);
    if (SR.Top > SR.Bottom) std::swap(SR.Top, SR.Bottom);
  }
  // The runs count view columns.
  const int32_t SelLeft = ClampToInt32(int64_t(SR.Left.V) - HP), SelRight = ClampToInt32(int64_t(SR.Right.V) - HP);

  bool Highlighted;
  auto Highlight = [&](bool On) {
    C.Font().SetColor(On ? clHighlightText : TextColor);
    C.Brush().SetColor(On ? clHighlight : BackColor);
    Highlighted = On;
  };
  Highlight(false);
  // The space after a line's text keeps the background, also inside a selection.
  auto FillBackground = [&](const TRect& R) {
    TColor Current = C.Brush().Color();
    C.Brush().SetColor(BackColor);
    C.FillRect(R);
    C.Brush().SetColor(Current);
  };

  for (int32_t I = FirstLine; I < EndLine; ++I, Y += LineHeight) {
    TLineRuns Runs(Cells(I), HP, MaxCol);
    int32_t Bottom = std::min(Y + LineHeight, P.Bottom);
    auto Draw = [&](int32_t UpTo) {
      Runs.Next(UpTo);
      if (Runs.Text().empty()) return;
      int32_t X = P.Left + Runs.StartCol() * CellWidth;
      C.ExtTextOut(X, Y, {etoOpaque}, {X, Y, P.Left + Runs.Col() * CellWidth, Bottom}, Runs.Text());
    };
    // A running selection keeps the highlight on from its first row to its last, so the rows
    // between need no switch; a column selection switches it on and off in each row. With HP 20,
    // columns 25 to 30 become view columns 5 to 10.
    if (ShowSelection && SR.Top >= 0 && SR.Top <= I && I <= SR.Bottom) {
      if (FSel.Column || (I == SR.Top && SelLeft > 0)) Draw(SelLeft);
      if (!Highlighted) Highlight(true);
      if (FSel.Column || I == SR.Bottom) {
        Draw(SelRight);
        Highlight(false);
      }
    }
    Draw(std::numeric_limits<int32_t>::max());
    if (Runs.Col() < MaxCol) FillBackground({P.Left + std::max(0, Runs.Col()) * CellWidth, Y, P.Right, Bottom});
  }
  if (Y < P.Bottom) FillBackground({P.Left, Y, P.Right, P.Bottom});
  // The last row drawn can lie inside the selection, so the canvas gets its normal colours back.
  if (Highlighted) Highlight(false);
}

void TLog::InvalidateCharRect(TCharRect R) {
  const int32_t VP = VertScrollBar().Position(), VS = VertScrollBar().PageSize();
  const int64_t ViewEnd = int64_t(VP) + VS;
  if (R.Top > ViewEnd) return;
  if (R.Top < VP) {
    R.Top = VP - 1;
    R.Left = CharX(0);
  }
  if (R.Bottom > ViewEnd) {
    R.Bottom = static_cast<int32_t>(ViewEnd);
    R.Right = LineEnd<CharX>;
  }
  if (!(R.Top < R.Bottom || (R.Top == R.Bottom && R.Left < R.Right))) return;
  const TRect& P = PaintRect();
  const int32_t LineHeight = FCharSize.Y;
  int32_t Y = P.Top + (R.Top - VP) * LineHeight;
  if (R.Left >= CharX(1) && R.Top < R.Bottom) {
    InvalidateCells(R.Left, LineEnd<CharX>, Y);
    ++R.Top;
    Y += LineHeight;
    R.Left = CharX(0);
  }
  if (R.Top < R.Bottom) {
    int32_t BandBottom = P.Top + (R.Bottom - VP) * LineHeight;
    InvalidateRect({P.Left, Y, P.Right, BandBottom});
    Y = BandBottom;
  }
  InvalidateCells(R.Left, R.Right, Y);
}

// Cells From..To (To excluded) of the row at Y, one pixel more on the left for a glyph that
// reaches into its neighbour.
void TLog::InvalidateCells(CharX FromX, CharX ToX, int32_t Y) {
  const int32_t HP = HorzScrollBar().Position();
  const TRect& P = PaintRect();
  const int32_t From = std::max(FromX.V, HP);
  const int32_t To = ClampToInt32(std::min<int64_t>(ToX.V, int64_t(HP) + HorzScrollBar().PageSize() + 1));
  if (From >= To) return;
  const int64_t CellWidth = FCharSize.X;
  int32_t Left = ClampToInt32(P.Left + (int64_t(From) - HP) * CellWidth - 1);
  int32_t Right = ClampToInt32(std::min<int64_t>(P.Right, P.Left + (int64_t(To) - HP) * CellWidth));
  InvalidateRect({Left, Y, Right, Y + FCharSize.Y});
}
