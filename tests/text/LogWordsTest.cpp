// Tests of words in the text control: the word a double-click takes, and the word or quoted
// token at the caret.
#include "text/LogFixture.h"

#include <cctype>

namespace {

struct TWordCase {
  const char* Line;
  int32_t CaretX;        // char column on line 0
  TRect Selection;       // on line 0; Top -1 for none
  const char* Expected;
};

class LogWords : public LogFixture {
protected:
  template <class Take>
  void Check(const std::vector<TWordCase>& Cases, Take&& TakeWord) {
    for (const auto& C : Cases) {
      SCOPED_TRACE(::testing::Message() << "\"" << C.Line << "\" caret " << C.CaretX << " selection " << C.Selection);
      Text({C.Line, "second line"});
      Log->SetCaretPos(CharPoint(C.CaretX, 0));
      Select(C.Selection);
      EXPECT_EQ(TakeWord(), C.Expected);
    }
  }
};

constexpr TRect None{-1, -1, -1, -1};

TEST_F(LogFixture, ADoubleClickWordRunsToTheStartOfTheNextWord) {
  Text({"one two three", "\tword more", "$a.b_9\xC3\xA9-x", ""});
  struct TCase {
    TPoint P;
    TRect Expected;
  } Cases[] = {
      {{5, 0}, {4, 0, 8, 0}},     // the word and the blank after it
      {{3, 0}, {0, 0, 4, 0}},     // between words: the word before to the word after
      {{50, 0}, {8, 0, 13, 0}},   // beyond the line: its last word
      {{-1, 0}, {0, 0, 4, 0}},    // left of the line: its first byte
      {{9, 1}, {8, 1, 13, 1}},    // after a tab, in screen cells
      {{0, 2}, {0, 2, 8, 2}},     // "$", ".", "_", digits and UTF-8 bytes are word characters
      {{4, 3}, {0, 3, 0, 3}},     // an empty line
      {{1, 9}, {0, 3, 0, 3}},     // below the text: the last line
  };
  for (const auto& C : Cases) EXPECT_EQ(Log->FindWordAt(CharPoint(C.P)), CharRect(C.Expected)) << "at " << C.P;
  Text({});
  EXPECT_EQ(Log->FindWordAt(CharPoint(3, 3)), CharRect(0, 0, 0, 0));
}

TEST_F(LogWords, WordAtCursorTakesTheRunOfFilteredBytesAtOrJustBeforeTheCaret) {
  auto Identifier = [](char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_'; };
  Check(
      {
          {"foo bar", 3, None, "foo"},  // just after an identifier followed by a blank
          {"foo bar", 4, None, "bar"},
          {"foo bar", 5, None, "bar"},
          {"foo bar", 7, None, "bar"},
          {"a  b", 2, None, ""},
          {"", 0, None, ""},
          {"\tname(x)", 8, None, "name"},
          {"x = foo_bar + 1", 0, {2, 0, 13, 0}, "foo_bar"},  // the selection's first run
          {"x = foo_bar + 1", 0, {1, 0, 4, 0}, ""},
      },
      [&] { return Log->WordAtCursor(Identifier); });
  Text({"abc"});
  Log->SetCaretPos(CharPoint(0, 1));
  EXPECT_EQ(Log->WordAtCursor(Identifier), "") << "no line at the caret";
}

TEST_F(LogWords, QuotedWordAtCursorGivesTheBlankDelimitedTokenWithoutItsQuotes) {
  Check(
      {
          {"open \"my file.txt\" now", 10, None, "my file.txt"},  // on the second part of the name
          {"open \"my file.txt\" now", 7, None, "my file.txt"},   // on the first part
          {"open \"my file.txt\" now", 21, None, "now"},
          {"open \"a \"\"b\"\" c\" x", 14, None, "a \"b\" c"},     // doubled quotes, scanned backwards
          {"'it''s' here", 5, None, "it's"},
          {"file.txt\" rest", 2, None, "file.txt"},                // no opening quote: from the line start
          {"\"abc def", 1, None, "abc def"},                       // no closing quote: to the line end
          {"\t\"a b\"", 9, None, "a b"},
          {"abc   ", 5, None, ""},
          {"", 0, None, ""},
          {"x  \"a \"\"b\"\" c\"  y", 0, {1, 0, 16, 0}, "a \"b\" c"},
          {"x 'ab\" y", 0, {1, 0, 7, 0}, "'ab\""},
          {"x \"\" y", 0, {2, 0, 4, 0}, "\"\""},
      },
      [&] { return Log->QuotedWordAtCursor(); });
}

}  // namespace
