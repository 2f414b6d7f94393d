// Which text fills each row of each page: columns, wrap, clamping and bad text.
#include "platform/Strings.h"
#include "printing/TextPageFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lines of Texts, kept for the test's length.
struct TLines : TStringList {
  explicit TLines(const std::vector<std::string>& Texts) {
    for (const std::string& T : Texts) Add(T);
  }
};

// "column.row:text" for each row of the page, separated by " | ".
std::string PageText(TTextPageFlow& Flow, int32_t Page) {
  // A page without rows gives an empty string, while a page holding one empty line gives "0.0:",
  // so the two cannot be confused.
  std::string S;
  Flow.ForEachRow(Page, [&](int32_t Column, int32_t Row, std::string_view Text) {
    if (!S.empty()) S += " | ";
    S += std::to_string(Column) + "." + std::to_string(Row) + ":" + std::string(Text);
  });
  return S;
}

// The last entry of Expected is empty: it asks for the page after the end, which must bring no
// rows.
struct TFlowCase {
  const char* Name;
  std::vector<std::string> Lines;
  int32_t LinesPerCol, Columns, CharsPerCol;
  bool Wrap;
  int32_t Pages;
  std::vector<std::string> Expected;  // pages 1.. and one past the last
};

class Flow : public ::testing::TestWithParam<TFlowCase> {};

TEST_P(Flow, FillsColumnsTopToBottomLeftToRight) {
  const TFlowCase& C = GetParam();
  TLines Lines(C.Lines);
  TTextPageFlow F;
  F.Reset(&Lines, C.LinesPerCol, C.Columns, C.CharsPerCol, C.Wrap);
  EXPECT_EQ(F.PageCount(), C.Pages);
  for (size_t P = 0; P < C.Expected.size(); ++P) EXPECT_EQ(PageText(F, int32_t(P) + 1), C.Expected[P]) << "page " << P + 1;
  // Pages asked for in any order come out the same as in order.
  TTextPageFlow Backwards;
  // A fresh flow, so that nothing found by the forward pass can help. It is first asked for the
  // page past the end, then for earlier ones.
  Backwards.Reset(&Lines, C.LinesPerCol, C.Columns, C.CharsPerCol, C.Wrap);
  for (size_t P = C.Expected.size(); P-- > 0;) EXPECT_EQ(PageText(Backwards, int32_t(P) + 1), C.Expected[P]);
}

// With wrap, 25 characters at 10 a row take three rows, and an empty line still takes one: 3 + 1 +
// 1 rows at two a page make 3 pages. Sizes of 0 or less count as 1, so "ab" and "c" fill three
// pages of one character. Strings with a NUL are built with their length, since a plain literal
// would end at it.
const TFlowCase FlowCases[] = {
    {"OneColumn", {"a", "b", "c", "d", "e"}, 2, 1, 10, false, 3, {"0.0:a | 0.1:b", "0.0:c | 0.1:d", "0.0:e", ""}},
    {"TwoColumns", {"a", "b", "c", "d", "e"}, 2, 2, 10, false, 2,
     {"0.0:a | 0.1:b | 1.0:c | 1.1:d", "0.0:e", ""}},
    {"NoWrapKeepsLongLines", {"abcdefghijkl"}, 2, 1, 3, false, 1, {"0.0:abcdefghijkl", ""}},
    {"WrapSplitsIntoRows", {std::string(25, 'x'), std::string(10, 'y'), ""}, 2, 1, 10, true, 3,
     {"0.0:xxxxxxxxxx | 0.1:xxxxxxxxxx", "0.0:xxxxx | 0.1:yyyyyyyyyy", "0.0:", ""}},
    {"WrapContinuesInNextColumn", {"abcdefg", "h"}, 2, 2, 3, true, 1, {"0.0:abc | 0.1:def | 1.0:g | 1.1:h", ""}},
    {"WrapCountsCharactersNotBytes", {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}, 5, 1, 3, true, 1,
     {"0.0:\xC3\xA9\xC3\xA9\xC3\xA9 | 0.1:\xC3\xA9", ""}},
    {"BadBytesAreOneCharacterEach", {"\xFF\xFE" "ab\xE2\x82"}, 5, 1, 2, true, 1,
     {"0.0:\xFF\xFE | 0.1:ab | 0.2:\xE2\x82", ""}},
    {"NulIsACharacter", {std::string("a\0b", 3)}, 5, 1, 3, true, 1, {std::string("0.0:a\0b", 7), ""}},
    {"ZeroAndNegativeCountAsOne", {"ab", "c"}, 0, -3, 0, true, 3, {"0.0:a", "0.0:b", "0.0:c", ""}},
    {"EmptyDocument", {}, 10, 2, 10, true, 0, {"", ""}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Flow, ::testing::ValuesIn(FlowCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(FlowPages, WrappedLinesAddPagesAsTheirRowsDo) {
  // 100 lines, 10 of them two rows long, 50 rows a page: 110 rows make 3 pages.
  std::vector<std::string> Texts(100, "short");
  for (int I = 0; I < 10; ++I) Texts[I * 10] = std::string(15, 'w');
  TLines Lines(Texts);
  TTextPageFlow F;
  F.Reset(&Lines, 50, 1, 10, true);
  EXPECT_EQ(F.PageCount(), 3);
  // Without wrap a line is one row however long, so 100 rows at 50 a page make 2 pages.
  F.Reset(&Lines, 50, 1, 10, false);
  EXPECT_EQ(F.PageCount(), 2);
}

TEST(FlowPages, AMillionCharacterLineWrapsAcrossPages) {
  TLines Lines({std::string(1000000, 'x'), "end"});
  TTextPageFlow F;
  F.Reset(&Lines, 50, 2, 100, true);
  // 10,000 rows of the long line, then "end": 100 rows a page.
  EXPECT_EQ(F.PageCount(), 101);
  EXPECT_EQ(PageText(F, 101), "0.0:end");
  EXPECT_EQ(PageText(F, 102), "");
}

TEST(FlowPages, ABoundedCountStopsAtItsLimitUntilTheWholeCountIsKnown) {
  TLines Lines({std::string(1000000, 'x'), "end"});
  TTextPageFlow F;
  F.Reset(&Lines, 50, 2, 100, true);
  // Stops at the limit although there are more pages, so a result equal to the limit means at
  // least that many.
  EXPECT_EQ(F.PageCountUpTo(99), 99);
  EXPECT_EQ(F.PageCountUpTo(200), 101);
  // The call before reached the end, so the full count is known and returned even above the limit.
  // Callers must not take the argument as an upper bound.
  EXPECT_EQ(F.PageCountUpTo(10), 101);
  // Reset forgets the count; this time PageCount() makes it known, with the same effect on the
  // bounded call.
  F.Reset(&Lines, 50, 2, 100, true);
  EXPECT_EQ(F.PageCount(), 101);
  EXPECT_EQ(F.PageCountUpTo(10), 101);
}

TEST(FlowPages, NoPagesWithoutLines) {
  TTextPageFlow F;
  // No list at all counts as an empty one, and the page numbers 0 and -5 bring no rows instead of
  // failing.
  F.Reset(nullptr, 10, 1, 10, true);
  EXPECT_EQ(F.PageCount(), 0);
  EXPECT_EQ(PageText(F, 1), "");
  EXPECT_EQ(PageText(F, 0), "");
  EXPECT_EQ(PageText(F, -5), "");
}

// Gives the bytes that the first Chars characters take: two of "a", "é", "z" need 1 + 2 = 3.
// Asking for more than there are gives the whole length, and a bad byte counts as one character.
TEST(CharsBytes, CountsCharactersNotBytes) {
  struct TCase {
    std::string Text;
    size_t Chars, Bytes;
  } Cases[] = {
      {"abc", 2, 2}, {"ab", 5, 2}, {"a\xC3\xA9z", 2, 3}, {"\xC3\xA9\xC3\xA9", 1, 2},
      {std::string("a\0b", 3), 2, 2}, {"\xFF\xFEx", 2, 2}, {"", 3, 0}, {"abc", 0, 0},
  };
  for (const TCase& C : Cases) EXPECT_EQ(CharsBytes(C.Text, C.Chars), C.Bytes) << C.Text << " " << C.Chars;
}

TEST(PrintableText, ShowsBadBytesAndNulAsReplacementCharacters) {
  EXPECT_EQ(PrintableText("ok \xC3\xA9"), "ok \xC3\xA9");
  // The literal is split because a hex escape takes all hex digits that follow, and "a" is one.
  EXPECT_EQ(PrintableText("\xFF" "a"), "\xEF\xBF\xBD" "a");
  EXPECT_EQ(PrintableText(std::string("a\0b", 3)), "a\xEF\xBF\xBD" "b");
  // A sequence cut short, an overlong form and a surrogate.
  EXPECT_EQ(PrintableText("\xE2\x82"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(PrintableText("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  // Each bad byte gets its own replacement, so these three bytes grow to nine and the result can
  // be longer than the input.
  EXPECT_EQ(PrintableText("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
