// TTextPageFlow: which part of which line fills each row of each printed page.
#include "printing/TextPageFlow.h"

#include "base/Exceptions.h"
#include "platform/Strings.h"

#include <algorithm>
#include <limits>

// Cuts lines of UTF-8 text into rows and rows into pages. Reset fixes the layout; then NextRow
// moves a position on by one row, and PageStart repeats that to find where a page begins, which
// page tests, wrapped counts and ForEachRow build on. With wrap, the starts found are kept in
// FStarts and later searches go on from the last; without wrap a start is plain arithmetic. The
// byte helpers keep cuts between characters, taking a byte that begins no valid sequence as one
// character.
size_t CharBytes(std::string_view S) {
  if (S.empty()) return 0;
  auto B = [&](size_t I) { return static_cast<unsigned char>(S[I]); };
  unsigned char C = B(0);
  size_t Len = C < 0x80 ? 1 : C >= 0xC2 && C <= 0xDF ? 2 : C >= 0xE0 && C <= 0xEF ? 3 : C >= 0xF0 && C <= 0xF4 ? 4 : 0;
  if (Len <= 1 || S.size() < Len) return 1;
  for (size_t I = 1; I < Len; ++I)
    if ((B(I) & 0xC0) != 0x80) return 1;
  // No overlong forms, surrogates or code points above U+10FFFF.
  if ((C == 0xE0 && B(1) < 0xA0) || (C == 0xED && B(1) > 0x9F) || (C == 0xF0 && B(1) < 0x90) ||
      (C == 0xF4 && B(1) > 0x8F))
    return 1;
  return Len;
}

namespace {

// Rows walked between two reports: a few milliseconds of reading.
constexpr int64_t WalkReportRows = 1 << 16;

// Bytes at the start of S that are plain ASCII characters other than NUL, each its own cell.
size_t PlainPrefix(std::string_view S, size_t Limit) {
  // In the loop below, subtracting 1 makes NUL wrap to a huge unsigned value, so one comparison
  // stops at both NUL and bytes from 0x80.
  size_t N = std::min(S.size(), Limit);
  size_t I = 0;
  while (I < N && static_cast<unsigned char>(S[I]) - 1u < 0x7Fu) ++I;
  return I;
}

}  // namespace

size_t CharsBytes(std::string_view S, size_t Chars) {
  // In the plain run bytes and characters are equal in number, so counting goes on from there: for
  // "aéb" and 2 characters, 1 plain byte plus 2 for "é" gives 3.
  size_t Bytes = PlainPrefix(S, Chars);
  for (size_t Done = Bytes; Done < Chars && Bytes < S.size(); ++Done) Bytes += CharBytes(S.substr(Bytes));
  return Bytes;
}

std::string PrintableText(std::string_view S) {
  std::string Result;
  Result.reserve(S.size());
  while (!S.empty()) {
    // Most text is plain: taken a run at a time.
    size_t Plain = PlainPrefix(S, S.size());
    Result.append(S.substr(0, Plain));
    S.remove_prefix(Plain);
    if (S.empty()) break;
    size_t N = CharBytes(S);
    // A length of 1 with a high byte can only mean invalid UTF-8, since valid characters from 0x80
    // up take at least two bytes.
    if ((N == 1 && static_cast<unsigned char>(S[0]) >= 0x80) || S[0] == '\0')
      Result += "\xEF\xBF\xBD";
    else
      Result.append(S.substr(0, N));
    S.remove_prefix(N);
  }
  return Result;
}

void TTextPageFlow::Reset(const TStrings* Lines, int32_t LinesPerCol, int32_t Columns, int32_t CharsPerCol,
                          bool Wrap) {
  FLines = Lines;
  FLinesPerCol = std::max(1, LinesPerCol);
  FColumns = std::max(1, Columns);
  FCharsPerCol = std::max(1, CharsPerCol);
  FWrap = Wrap;
  // Page 1 starts at the first line. PageStart takes the last entry when wrapping, so the list
  // must never be empty then.
  FStarts.assign(1, TPos{});
  FPageCount = -1;
  // No line has index -1, so text kept from the former Lines is not served again.
  FLineIndex = -1;
  FLineText.clear();
  FRowsUnheard = 0;
}

int64_t TTextPageFlow::LineCount() const { return FLines ? std::max(0, FLines->GetCount()) : 0; }

// Keeps one line, because a wrapped line is asked for once per row. Reading another line
// overwrites it, so views handed out by NextRow last only until then.
const std::string& TTextPageFlow::Line(int64_t Index) {
  if (Index != FLineIndex) {
    FLineText = FLines->Get(static_cast<int32_t>(Index));
    FLineIndex = Index;
  }
  return FLineText;
}

bool TTextPageFlow::NextRow(TPos& Pos, std::string_view& Text) {
  if (Pos.Line >= LineCount()) return false;
  if (!FWrap) {
    Text = Line(Pos.Line);
    ++Pos.Line;
    return true;
  }
  // The bound keeps substr from throwing if the offset lies past the line's end.
  std::string_view Rest = std::string_view(Line(Pos.Line)).substr(std::min(Pos.Offset, Line(Pos.Line).size()));
  size_t Bytes = CharsBytes(Rest, static_cast<size_t>(FCharsPerCol));
  Text = Rest.substr(0, Bytes);
  // With 4 characters per row, a 10-letter line gives rows at offsets 0, 4 and 8, and the third
  // moves on to the next line. An empty line still takes one row.
  if (Bytes < Rest.size()) {
    Pos.Offset += Bytes;
  } else {
    ++Pos.Line;
    Pos.Offset = 0;
  }
  return true;
}

TTextPageFlow::TPos TTextPageFlow::PageStart(int32_t APage, const TWalkEvent& OnWalk) {
  // The result may lie past the text, so callers compare its Line with LineCount.
  if (!FWrap) return {(static_cast<int64_t>(APage) - 1) * RowsPerPage(), 0};
  std::string_view Ignored;
  while (static_cast<int64_t>(FStarts.size()) < APage) {
    TPos Pos = FStarts.back();
    if (Pos.Line >= LineCount()) return Pos;
    int64_t R = 0;
    for (; R < RowsPerPage() && NextRow(Pos, Ignored); ++R) {
    }
    FStarts.push_back(Pos);
    // Heard between pages: what it handles meanwhile may walk too, and the loop reads on from the
    // last page found.
    FRowsUnheard += R;
    if (OnWalk && FRowsUnheard >= WalkReportRows) {
      FRowsUnheard = 0;
      // Thrown after the page start is stored, so a later call resumes from there.
      if (OnWalk(Pos.Line)) throw EAbort();
    }
  }
  return FStarts[static_cast<size_t>(APage) - 1];
}

int32_t TTextPageFlow::PageCount() {
  if (FPageCount >= 0) return FPageCount;
  constexpr int32_t MaxPages = std::numeric_limits<int32_t>::max();
  int64_t Pages;
  if (!FWrap) {
    // Rounds up: 101 lines at 50 rows a page make 3 pages.
    Pages = (LineCount() + RowsPerPage() - 1) / RowsPerPage();
  } else {
    Pages = 0;
    while (Pages < MaxPages && PageStart(static_cast<int32_t>(Pages) + 1).Line < LineCount()) ++Pages;
  }
  FPageCount = static_cast<int32_t>(std::min<int64_t>(Pages, MaxPages));
  return FPageCount;
}

int32_t TTextPageFlow::PagesAtLeast() const {
  if (FPageCount >= 0) return FPageCount;
  int64_t ByLines = (LineCount() + RowsPerPage() - 1) / RowsPerPage();
  // The last entry is where the walk stopped, not a page known to hold text: 3 walked pages leave
  // 4 entries.
  int64_t Walked = static_cast<int64_t>(FStarts.size()) - 1;
  return static_cast<int32_t>(std::min<int64_t>(std::max(ByLines, Walked), std::numeric_limits<int32_t>::max()));
}

int32_t TTextPageFlow::PageCountUpTo(int32_t Limit) {
  // A count that is known or needs no walk is returned whole, even above Limit.
  if (FPageCount >= 0 || !FWrap) return PageCount();
  if (PagesAtLeast() >= Limit) return Limit;
  int32_t Pages = 0;
  while (Pages < Limit && PageStart(Pages + 1).Line < LineCount()) ++Pages;
  // Stopping short of Limit means the text's end was met, so the count is exact and can be kept;
  // at Limit more pages may follow.
  if (Pages < Limit) FPageCount = Pages;
  return Pages;
}

bool TTextPageFlow::HasPage(int32_t APage, const TWalkEvent& OnWalk) {
  // The test for 1 must come first, as PageStart indexes FStarts with APage - 1.
  return APage >= 1 && PageStart(APage, OnWalk).Line < LineCount();
}

void TTextPageFlow::ForEachRow(int32_t APage, const TRowEvent& Row) {
  if (APage < 1) return;
  TPos Pos = PageStart(APage);
  std::string_view Text;
  for (int32_t Column = 0; Column < FColumns; ++Column)
    for (int32_t R = 0; R < FLinesPerCol; ++R) {
      // Leaves both loops at the text's end, so the remaining rows and columns of a last page are
      // not reported.
      if (!NextRow(Pos, Text)) return;
      Row(Column, R, Text);
    }
}
