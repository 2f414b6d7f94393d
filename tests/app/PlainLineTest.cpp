// Splitting a text's plain lines one after another, its blocks classified and checked a batch
// at a time, against splitting each line on its own; and each way of classifying blocks against
// the byte by byte one.
#include "app/PlainLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A row as text: where its line starts and ends in the text, and its items' places.
std::string RowText(size_t Line, size_t LineEnd, const std::vector<std::pair<size_t, size_t>>& Items) {
  std::string Row = std::to_string(Line) + "-" + std::to_string(LineEnd) + ":";
  for (const auto& [From, Length] : Items) Row += " " + std::to_string(From) + "+" + std::to_string(Length);
  return Row;
}

struct TRows {
  explicit TRows(const char* T) : Text(T) {}
  const char* Text;
  std::vector<std::string> Rows;
  size_t Line = 0, LineEnd = 0;
  std::vector<std::pair<size_t, size_t>> Items;
  int Repeats = 0;

  void Start(const char* L, const char* End) {
    Line = static_cast<size_t>(L - Text);
    LineEnd = static_cast<size_t>(End - Text);
    Items.clear();
  }
  void Item(int I, size_t From, size_t Length) {
    EXPECT_EQ(static_cast<size_t>(I), Items.size());
    Items.emplace_back(From, Length);
  }
  void End(int N) {
    EXPECT_EQ(static_cast<size_t>(N), Items.size());
    Rows.push_back(RowText(Line, LineEnd, Items));
  }
  // The items of the row before, from this line's start.
  void Repeat(const char* L, const char* End) {
    EXPECT_FALSE(Rows.empty());
    Line = static_cast<size_t>(L - Text);
    LineEnd = static_cast<size_t>(End - Text);
    Rows.push_back(RowText(Line, LineEnd, Items));
    ++Repeats;
  }
};

// The rows as SplitPlainLine splits each line, none when a line needs the item reader.
std::optional<std::vector<std::string>> LineByLine(std::string_view Text, bool TabMode, bool EmptyLast, int Max) {
  std::vector<std::string> Rows;
  std::string_view Items[64];
  const char* const Limit = Text.data() + Text.size();
  for (const char* Line = Text.data();;) {
    if (Line == Limit && !EmptyLast) return Rows;
    const char* LineEnd = nullptr;
    const int N = SplitPlainLine(Line, Limit, TabMode, Items, Max, LineEnd);
    if (N < 0) return std::nullopt;
    std::vector<std::pair<size_t, size_t>> Places;
    for (int I = 0; I < N; ++I) Places.emplace_back(Items[I].data() - Line, Items[I].size());
    Rows.push_back(RowText(static_cast<size_t>(Line - Text.data()), static_cast<size_t>(LineEnd - Text.data()), Places));
    if (LineEnd == Limit) return Rows;
    Line = LineEnd + 1;
  }
}

// Kilobytes of lines of every length, in several batches of blocks, and in most texts a byte put
// somewhere that may make a line need the item reader: a quote, a CR, a NUL, a TAB; or a blank
// or line feed that makes items meet blocks elsewhere.
std::string RandomText(std::mt19937& Random, bool Tabs) {
  const std::string Pieces[] = {"a", "bc", "x\"y", "it's", std::string(20, 'v'), std::string(70, 'w'),
                                std::string(256, 'z'), std::string(257, 'l')};
  std::string Text;
  const size_t Lines = Random() % 400;
  for (size_t Line = 0; Line < Lines; ++Line) {
    const int Items = Random() % 50 ? static_cast<int>(Random() % 8) : 70;
    for (int Item = 0; Item < Items; ++Item) {
      if (Item) Text += Tabs ? std::string(1 + Random() % 2, '\t') : std::string(1 + Random() % 3, ' ');
      Text += Random() % 10 ? Pieces[Random() % 4] : Pieces[Random() % std::size(Pieces)];
    }
    if (Line + 1 < Lines || Random() % 2) Text += "\n";
  }
  const char Odd[] = {'"', '\'', '\r', '\0', '\t', ' ', '\n'};
  if (Random() % 4 && !Text.empty()) Text.insert(Random() % Text.size(), 1, Odd[Random() % std::size(Odd)]);
  return Text;
}

TEST(PlainLines, AgreeWithEachLineSplitOnItsOwn) {
  std::mt19937 Random(7);
  for (int Round = 0; Round < 1500; ++Round) {
    SCOPED_TRACE(Round);
    const bool Tabs = Round % 2, EmptyLast = Round % 3 == 0;
    const int Max = Round % 5 ? 64 : 3;
    const std::string Text = RandomText(Random, Tabs);
    const auto Expected = LineByLine(Text, Tabs, EmptyLast, Max);
    std::string_view Items[64];
    TRows Rows(Text.data());
    const bool Plain = SplitPlainLines(Text, Tabs, EmptyLast, Items, Max, Rows);
    ASSERT_EQ(Plain, Expected.has_value()) << Text;
    if (Plain) {
      EXPECT_EQ(Rows.Rows, *Expected) << Text;
    }
  }
}

// A quote at each place of a block and of a batch's first block, after a line feed, after a
// separator (opening an item) and after a letter (in an item).
TEST(PlainLines, FindAQuoteOpeningAnItemWhereverItIs) {
  std::vector<size_t> Offsets;
  for (size_t Offset = 0; Offset < 140; ++Offset) Offsets.push_back(Offset);
  for (size_t Offset = 4020; Offset < 4100; ++Offset) Offsets.push_back(Offset);
  for (const std::string Separator : {" ", "\t"})
    for (const bool Opening : {true, false})
      for (const size_t Offset : Offsets) {
        SCOPED_TRACE(testing::Message() << Offset << " '" << Separator << "' " << Opening);
        const std::string Line = "a" + Separator + "b\n";
        std::string Text;
        while (Text.size() + Line.size() <= Offset) Text += Line;
        const size_t Rest = Offset - Text.size();
        if (Opening) Text += Rest ? std::string(Rest - 1, 'a') + Separator : "";
        else Text += Rest ? std::string(Rest, 'a') : Separator + "a";
        Text += "\"q r\"" + Separator + "1\n";
        for (int Row = 0; Row < 100; ++Row) Text += Line;
        const bool TabMode = Separator == "\t";
        const auto Expected = LineByLine(Text, TabMode, false, 64);
        ASSERT_EQ(Expected.has_value(), !Opening);
        std::string_view Items[64];
        TRows Rows(Text.data());
        ASSERT_EQ(SplitPlainLines(Text, TabMode, false, Items, 64, Rows), !Opening);
        if (!Opening) {
          EXPECT_EQ(Rows.Rows, *Expected);
        }
      }
}

// Rows of a column aligned table, whose items mostly lie where the row before's do, and among
// them a row that differs from the one before only in where it ends, only in one separator, or
// in both.
TEST(PlainLines, ARowLikeTheOneBeforeHasItsOwnPlaces) {
  struct TCase {
    const char* Name;
    std::string Row;
  };
  const TCase Cases[] = {
      {"the same", "ab  1234  xyz"},
      {"ending a byte later", "ab  1234  xyzw"},
      {"ending a byte sooner", "ab  1234  xy"},
      {"a separator for a byte", "ab  12 4  xyz"},
      {"a byte for a separator", "ab  1234 ixyz"},
      {"an item more", "ab  1234  xyz q"},
      {"past its first 64 bytes", "ab  1234  xyz" + std::string(70, 'l')},
      {"empty", ""},
  };
  for (const bool Tabs : {false, true})
    for (const TCase& Case : Cases)
      for (const size_t Before : {0, 1, 5, 70}) {
        SCOPED_TRACE(testing::Message() << Case.Name << " after " << Before << " rows, tab mode " << Tabs);
        auto InMode = [&](std::string Row) {
          if (Tabs) std::replace(Row.begin(), Row.end(), ' ', '\t');
          return Row + "\n";
        };
        std::string Text;
        for (size_t Row = 0; Row < Before; ++Row) Text += InMode("ab  1234  xyz");
        Text += InMode(Case.Row);
        // Lines in the text's last two blocks are split on their own.
        for (int Row = 0; Row < 20; ++Row) Text += InMode("ab  1234  xyz");
        std::string_view Items[64];
        TRows Rows(Text.data());
        ASSERT_TRUE(SplitPlainLines(Text, Tabs, false, Items, 64, Rows));
        EXPECT_EQ(Rows.Rows, *LineByLine(Text, Tabs, false, 64)) << Text;
        EXPECT_GE(Rows.Repeats, 2);
      }
}

std::string BitsText(const TChunkBits& B) {
  return testing::PrintToString(std::vector<uint64_t>{B.Separators, B.Stops, B.Feeds, B.Quotes});
}

// Random bytes, mostly those a block's bits are about (every stop, both separators, both
// quotes), some of them with the top bit set, from every alignment.
TEST(ClassifyBlocks, EachWayAgreesWithTheBytesOneByOne) {
  std::vector<TBlockClassifier> Ways;
  for (int Way = 0; Way <= static_cast<int>(FastestBlockClassifier()); ++Way)
    Ways.push_back(static_cast<TBlockClassifier>(Way));
  const char Special[] = {'\t', ' ', '\n', '\r', '\0', '"', '\'', 'a', '\x80', '\xff', '\x89', '\xa0'};
  std::mt19937 Random(11);
  for (int Round = 0; Round < 400; ++Round) {
    const size_t Count = 1 + Random() % 70, Offset = Random() % 64;
    std::string Text(Offset + 64 * Count, 'x');
    for (char& C : Text)
      if (Random() % 3) C = Special[Random() % std::size(Special)];
      else C = static_cast<char>(Random());
    for (const bool TabMode : {false, true})
      for (const TBlockClassifier Way : Ways) {
        SCOPED_TRACE(testing::Message() << Round << " tab mode " << TabMode << " way " << static_cast<int>(Way));
        std::vector<TChunkBits> Bits(Count);
        ClassifyBlocks(Text.data() + Offset, Count, TabMode, Bits.data(), Way);
        for (size_t I = 0; I < Count; ++I)
          ASSERT_EQ(BitsText(Bits[I]), BitsText(ClassifyBytes(Text.data() + Offset + 64 * I, 64, TabMode))) << "block " << I;
      }
  }
}

}  // namespace
