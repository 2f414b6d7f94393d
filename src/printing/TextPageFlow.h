// TTextPageFlow: which part of which line fills each row of each printed page.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TStrings;

// Lines flow down the columns of a page, top to bottom, left to right. With wrap, a row holds at
// most CharsPerCol characters and the rest of the line continues on the next rows. Pages are
// found by walking the rows from the nearest page already found, so printing or showing a page
// costs the rows before it only once, and never the whole text unless the page count is asked.
class TTextPageFlow {
public:
  // Values below 1 count as 1. Forgets every page found before.
  void Reset(const TStrings* Lines, int32_t LinesPerCol, int32_t Columns, int32_t CharsPerCol, bool Wrap);

  int32_t LinesPerCol() const { return FLinesPerCol; }
  int32_t Columns() const { return FColumns; }
  int32_t CharsPerCol() const { return FCharsPerCol; }
  bool Wrap() const { return FWrap; }
  // Pages the text fills; 0 for no text. With wrap this reads every line once.
  int32_t PageCount();
  // The page count when it is at most Limit or already known, else Limit: with wrap this reads
  // only the lines of the first Limit pages.
  int32_t PageCountUpTo(int32_t Limit);
  // Pages the text fills at least, known without reading a line more: every line takes a row or
  // more, and every page walked exists.
  int32_t PagesAtLeast() const;
  // Hears now and then, while pages are walked, the line reached; returns true to stop the walk,
  // which then raises EAbort.
  using TWalkEvent = std::function<bool(int64_t Line)>;
  // Whether the text reaches page APage; with wrap this reads only the lines before it, once, so
  // asking page after page costs what walking to the last one costs.
  bool HasPage(int32_t APage, const TWalkEvent& OnWalk = {});
  // Lines that end before page APage; with wrap this reads only the lines before it, once.
  int64_t LinesBefore(int32_t APage) { return APage < 1 ? 0 : std::min(PageStart(APage).Line, LineCount()); }
  int64_t LineCount() const;

  using TRowEvent = std::function<void(int32_t Column, int32_t Row, std::string_view Text)>;
  // Each row of page APage (from 1) that holds text, in order; nothing past the last page.
  void ForEachRow(int32_t APage, const TRowEvent& Row);

private:
  struct TPos {
    int64_t Line = 0;
    // Bytes of the line already shown on earlier rows.
    size_t Offset = 0;
  };
  int64_t RowsPerPage() const { return static_cast<int64_t>(FLinesPerCol) * FColumns; }
  // The first row of page APage; past the text's end when there is no such page.
  TPos PageStart(int32_t APage, const TWalkEvent& OnWalk = {});
  // The row at Pos and the position after it; false at the text's end.
  bool NextRow(TPos& Pos, std::string_view& Text);
  const std::string& Line(int64_t Index);

  const TStrings* FLines = nullptr;
  int32_t FLinesPerCol = 1;
  int32_t FColumns = 1;
  int32_t FCharsPerCol = 1;
  bool FWrap = false;
  // With wrap: the start of page k + 1 at index k, as far as pages were walked.
  std::vector<TPos> FStarts;
  int32_t FPageCount = -1;
  int64_t FLineIndex = -1;
  // Rows walked since OnWalk last heard.
  int64_t FRowsUnheard = 0;
  std::string FLineText;
};

// Bytes of the character at the start of S: its UTF-8 sequence, or 1 for a byte that starts none.
size_t CharBytes(std::string_view S);
// Bytes of the first Chars characters of S (all of S when it has fewer).
size_t CharsBytes(std::string_view S, size_t Chars);
// S with each byte that is not UTF-8 and each NUL shown as U+FFFD, so that every character
// prints as one cell.
std::string PrintableText(std::string_view S);
