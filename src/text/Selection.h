// TSelection: the caret, the anchor, the caret target and the selected area of a text view as
// one value, with its operations measured against any line source.
#pragma once

#include "text/Columns.h"
#include "text/LineCells.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The text a selection is measured against: its lines, as cells for the column conversions.
class TLineSource {
public:
  virtual int32_t LineCount() const = 0;
  // Line is within 0 .. LineCount() - 1.
  virtual TLineCells Cells(int32_t Line) const = 0;

protected:
  ~TLineSource() = default;
};

// Char ranges to repaint, each from its first to its second corner in reading order.
class TRepaint {
public:
  void Add(const TCharRect& R);
  const TCharRect* begin() const { return FRanges.data(); }
  const TCharRect* end() const { return FRanges.data() + FCount; }

private:
  std::array<TCharRect, 2> FRanges{};
  size_t FCount = 0;
};

struct TSelection {
  static constexpr TCharRect NoArea{CharX(-1), -1, CharX(-1), -1};

  TCharPoint Caret;
  // The fixed end of a selection being extended.
  TCharPoint Anchor;
  // The column vertical moves aim at.
  CharX CaretTarget;
  // Start (Left, Top) strictly before end (Right, Bottom) in reading order, or NoArea.
  TCharRect Rect = NoArea;
  // The area covers the same cells on every line from top to bottom.
  bool Column = false;
  // Column as it was when Rect was stored: what the screen shows, so what a change repaints.
  bool RectColumn = false;

  friend bool operator==(const TSelection&, const TSelection&) = default;

  bool AreaSelected() const { return Rect.Top >= 0 && AboveLeft(Rect.TopLeft(), Rect.BottomRight()); }
  // The cell at P is selected: in reading order from the start up to the end, or in column mode
  // within the columns from the smaller to the larger of Left and Right on the lines between.
  bool Contains(TCharPoint P) const;

  // P clamped into the text and, outside ColumnMode, onto a character boundary of its line.
  static TCharPoint MakeSane(const TLineSource& Lines, TCharPoint P, bool ColumnMode);
  // R with its corners in reading order and made sane; NoArea when they meet.
  TSelection WithRect(const TLineSource& Lines, TCharRect R) const;
  // The caret moves to P and the area runs from the anchor to it; Alt makes an area that
  // starts here a column area.
  TSelection ExtendedTo(const TLineSource& Lines, TCharPoint P, bool Alt) const;
  // Whole lines from the anchor's line to Line, in either direction.
  TSelection ExtendedToLines(const TLineSource& Lines, int32_t Line) const;

  // What shows the area: its lines whole for a column area, else its characters.
  TRepaint Shown() const;
  // Only what changes colour from Old to New; any column area repaints its lines whole.
  static TRepaint Difference(const TSelection& Old, const TSelection& New);
};
