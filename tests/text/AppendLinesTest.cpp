// Output appended in pieces is packed into blocks: the lines read back and save as they came,
// cost a few bytes of index each, and a log under its line limit frees what it discards.
#include "base/Streams.h"
#include "store/HugePages.h"
#include "text/LogFeed.h"
#include "text/LogFixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <span>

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
// than a piece) against the same bytes split at their line feeds. Some pieces are read where
// the feed's Room says, as a pipe is; the others come from elsewhere, as a message line does.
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
    std::string_view Piece = std::string_view(Stream).substr(Pos, 1 + Rng() % 100000);
    std::span<char> Room = Rng() % 3 != 0 ? Feed.Room(Piece.size()) : std::span<char>();
    if (Room.empty()) {
      Feed.Feed(Piece);
    } else {
      Piece = Piece.substr(0, Room.size());  // a pipe's read takes what fits
      std::memcpy(Room.data(), Piece.data(), Piece.size());
      Feed.Feed({Room.data(), Piece.size()});
    }
    Pos += Piece.size();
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

// Read into the room, lines are not copied: an unfinished line is put right before the piece
// that completes it.
TEST_F(AppendLinesTest, LinesReadIntoTheRoomStayWhereTheyWereRead) {
  TLogFeed Feed(*Log);
  auto Read = [&](std::string_view Piece) {
    std::span<char> Room = Feed.Room(100);
    EXPECT_GE(Room.size(), 100u);
    std::memcpy(Room.data(), Piece.data(), Piece.size());
    Feed.Feed({Room.data(), Piece.size()});
    return Room.data();
  };
  const char* First = Read("one\ntwo\nthr");
  EXPECT_EQ(Log->Lines().View(1).data(), First + 4);
  EXPECT_EQ(LinesNow(), (std::vector<std::string>{"one", "two", "thr"}));
  const char* Second = Read("ee\nfour\n");
  EXPECT_EQ(LinesNow(), (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(Log->Lines().View(2).data(), Second - 3);
  EXPECT_EQ(Log->Lines().View(3).data(), Second + 3);
  EXPECT_EQ(Store().BlockBytes(), 19);
  EXPECT_EQ(Saved(), "one\ntwo\nthree\nfour\n");
}

TEST_F(AppendLinesTest, AStreamOfShortLinesCostsItsBytesAndFourOfIndexALine) {
  TLogFeed Feed(*Log);
  std::string Piece;
  int64_t Bytes = 0;
  constexpr int Lines = 100000;
  for (int64_t I = 0; I < Lines; ++I) {
    Piece += Row(I);
    // Pipe-sized pieces that end inside a line, so that every piece completes a shown one.
    // Read where the feed says, as from a pipe, in more pieces than a log has blocks.
    if (Piece.size() >= 65500) {
      std::span<char> Room = Feed.Room(1 << 20);
      ASSERT_GE(Room.size(), 65500u);
      std::memcpy(Room.data(), Piece.data(), 65500);
      Feed.Feed({Room.data(), 65500});
      Bytes += 65500;
      Piece.erase(0, 65500);
    }
  }
  Feed.Feed(Piece);
  Bytes += static_cast<int64_t>(Piece.size());
  ASSERT_EQ(Log->Lines().Count(), Lines);
  EXPECT_EQ(Log->Lines().Get(Lines - 1), Row(Lines - 1).substr(0, 79));
  EXPECT_LT(Store().IndexBytes(), 5 * int64_t(Lines));
  EXPECT_EQ(Store().BlockBytes(), Bytes) << "every line in a block, none a copy of its own";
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

int64_t ResidentBytes() {
  long Pages = 0, Resident = 0;
  if (FILE* F = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
    std::fclose(F);
  }
  return Resident * sysconf(_SC_PAGESIZE);
}

// Not only the blocks: the process too stays as large as the limit's text however much has passed,
// though the index's slabs of whole huge pages come and go as the lines do.
TEST_F(AppendLinesTest, DiscardingUnderTheLineLimitGivesTheMemoryBack) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps freed memory aside";
#endif
  Log->SetAutoDiscard(true);
  Log->SetMaxLines(70000);
  TLogFeed Feed(*Log);
  std::string Piece;
  // Resident memory right after each discard, the most over the first rounds and over the last.
  int64_t Early = 0, Late = 0;
  constexpr int64_t Lines = 5000000, Rounds = 500000;
  for (int64_t I = 0, Count = 0; I < Lines; ++I) {
    Piece += Row(I);
    if (Piece.size() < 65536) continue;
    Feed.Feed(Piece);
    Piece.clear();
    const bool Discarded = Log->Lines().Count() < Count;
    Count = Log->Lines().Count();
    if (!Discarded) continue;
    if (I > Rounds && I < 2 * Rounds) Early = std::max(Early, ResidentBytes());
    if (I > Lines - Rounds) Late = std::max(Late, ResidentBytes());
  }
  ASSERT_GT(Early, 0);
  // One slab more or less, and nothing that grows with the lines that passed.
  EXPECT_LT(Late, Early + 2 * static_cast<int64_t>(HugeFrameBytes)) << "grew by " << (Late - Early) / 1024 << " KB";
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
