// Output appended in pieces is packed into blocks: the lines read back and save as they came,
// cost a few bytes of index each, and a log under its line limit frees what it discards.
#include "base/Streams.h"
#include "text/LogFeed.h"
#include "text/LogFixture.h"

#include <random>

namespace {

class AppendLinesTest : public LogFixture {
protected:
  AppendLinesTest() {
    Log->Lines().SetRecordUndo(false);
    Log->SetMaxLines(0);
  }
  const TLineArray& Store() { return Log->Lines().Storage(); }
  std::string Saved() {
    TStringStream Out;
    Log->Lines().SaveToStream(Out);
    return Out.DataString();
  }
};

std::string Row(int64_t I) {
  std::string S = std::to_string(I);
  return S + std::string(79 - S.size(), 'x') + "\n";
}

// Random pieces of random lines (empty ones, carriage returns, NULs, now and then one longer
// than a piece) against the same bytes split at their line feeds.
TEST_F(AppendLinesTest, PiecesOfAnyShapeReadAndSaveAsTheyCame) {
  std::mt19937 Rng(7);
  std::string Stream;
  for (int I = 0; I < 4000; ++I) {
    size_t Length = Rng() % 200 == 0 ? 70000 + Rng() % 50000 : Rng() % 120;
    for (size_t K = 0; K < Length; ++K) Stream += "ab\r\0c"[Rng() % 5];
    Stream += '\n';
  }
  Stream += "last without its line feed";
  TLogFeed Feed(*Log);
  for (size_t Pos = 0; Pos < Stream.size();) {
    size_t N = std::min<size_t>(Stream.size() - Pos, 1 + Rng() % 100000);
    Feed.Feed(std::string_view(Stream).substr(Pos, N));
    Pos += N;
  }
  Feed.Finish();
  std::vector<std::string> Expected;
  for (size_t Pos = 0, End; Pos <= Stream.size(); Pos = End + 1) {
    End = std::min(Stream.find('\n', Pos), Stream.size());
    Expected.push_back(Stream.substr(Pos, End - Pos));
  }
  ASSERT_EQ(LinesNow(), Expected);
  EXPECT_EQ(Saved(), Stream + "\n");
}

TEST_F(AppendLinesTest, AStreamOfShortLinesCostsItsBytesAndFourOfIndexALine) {
  TLogFeed Feed(*Log);
  std::string Piece;
  int64_t Bytes = 0;
  constexpr int Lines = 100000;
  for (int64_t I = 0; I < Lines; ++I) {
    Piece += Row(I);
    // Pipe-sized pieces that end inside a line, so that every piece completes a shown one.
    if (Piece.size() >= 65500) {
      Feed.Feed(std::string_view(Piece).substr(0, 65500));
      Bytes += 65500;
      Piece.erase(0, 65500);
    }
  }
  Feed.Feed(Piece);
  Bytes += static_cast<int64_t>(Piece.size());
  ASSERT_EQ(Log->Lines().Count(), Lines);
  EXPECT_EQ(Log->Lines().Get(Lines - 1), Row(Lines - 1).substr(0, 79));
  EXPECT_LT(Store().IndexBytes(), 5 * int64_t(Lines));
  EXPECT_LE(Store().BlockBytes(), Bytes);
}

// The blocks of discarded lines go: what the log holds stays near what its limit keeps.
TEST_F(AppendLinesTest, DiscardingUnderTheLineLimitFreesTheBlocks) {
  Log->SetAutoDiscard(true);
  Log->SetMaxLines(9000);
  TLogFeed Feed(*Log);
  std::string Piece;
  int64_t Most = 0;
  for (int64_t I = 0; I < 200000; ++I) {
    Piece += Row(I);
    if (Piece.size() >= 65536) {
      Feed.Feed(Piece);
      Piece.clear();
      Most = std::max(Most, Store().BlockBytes());
    }
  }
  Feed.Feed(Piece);
  EXPECT_LT(Log->Lines().Count(), 9000);
  EXPECT_EQ(Log->Lines().Get(Log->Lines().Count() - 1), Row(199999).substr(0, 79));
  // Two blocks of about the limit's text, and the one being filled.
  EXPECT_LT(Most, 4 * 9000 * 80);
}

// A cleared log opens a new block; lines added singly join the blocks too, and undo takes them.
TEST_F(AppendLinesTest, AddedLinesUndoAndAClearedLogStartsAfresh) {
  Log->Lines().SetRecordUndo(true);
  Log->Add("one");
  Log->Add("two\nstill two");
  Log->Add("three");
  EXPECT_EQ(LinesNow(), (std::vector<std::string>{"one", "two\nstill two", "three"}));
  Log->Undo();
  EXPECT_EQ(LinesNow(), (std::vector<std::string>{"one", "two\nstill two"}));
  Log->Lines().SetRecordUndo(false);
  Log->Lines().Clear();
  EXPECT_EQ(Store().BlockBytes(), 0);
  Log->Add("after");
  EXPECT_EQ(LinesNow(), (std::vector<std::string>{"after"}));
  EXPECT_EQ(Saved(), "after\n");
}

}  // namespace
