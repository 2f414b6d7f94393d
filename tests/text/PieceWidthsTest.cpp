// Widths of a loading text's pieces measured by their readers: any run of lines measures as one
// scan of its bytes would, wherever it starts and ends, whichever pieces were measured, on
// however many threads, and after the text moved.
#include "store/ReadAhead.h"
#include "text/LogColumns.h"
#include "text/PieceWidths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int64_t Piece = TReadAhead::Piece;

// Lines of a table, with tabs, some non-ASCII and empty ones, and lines wider than any other
// where the pieces meet and inside them, and one longer than a piece.
std::string TableText(std::mt19937& Random) {
  const char* Cells[] = {"abc", "\t", "12345", " ", "x\ty"};
  std::string Text;
  while (Text.size() < size_t(3 * Piece + Piece / 3)) {
    const size_t Before = Text.size();
    if (Before / Piece != (Before + 3000) / Piece) {
      Text += std::string(1000 + Random() % 3000, 'w') + "\n";
      continue;
    }
    if (Random() % 20000 == 0) Text += std::string(500 + Random() % 500, 'i') + "\t\n";
    for (size_t K = 0, N = Random() % 30; K < N; ++K) Text += Cells[Random() % std::size(Cells)];
    if (Random() % 64 == 0) Text += Random() % 2 ? "\xC3\xA9" : "\xE4\xB8\x80";
    Text += '\n';
  }
  Text += std::string(size_t(Piece + 100), 'l');  // the last line, no line feed
  return Text;
}

// Where each line starts, and where it ends (before its line feed).
struct TLines {
  explicit TLines(std::string_view Text) {
    for (size_t At = 0; At <= Text.size();) {
      const size_t Feed = std::min(Text.find('\n', At), Text.size());
      Starts.push_back(At);
      Ends.push_back(Feed);
      At = Feed + 1;
    }
  }
  size_t Count() const { return Starts.size(); }
  std::vector<size_t> Starts, Ends;
};

// Runs from and to lines that are random, or at the edges of pieces, and the whole text.
std::vector<std::pair<size_t, size_t>> RunsOf(const TLines& Lines, std::mt19937& Random) {
  std::vector<size_t> Marks = {0, Lines.Count() - 1};
  for (int64_t Edge = Piece; Edge < int64_t(Lines.Ends.back()); Edge += Piece) {
    const auto After = static_cast<size_t>(std::upper_bound(Lines.Starts.begin(), Lines.Starts.end(), size_t(Edge)) -
                                           Lines.Starts.begin());
    for (size_t K = After - 1; K < std::min(Lines.Count(), After + 1); ++K) Marks.push_back(K);
  }
  std::vector<std::pair<size_t, size_t>> Runs = {{0, Lines.Count() - 1}};
  for (size_t First : Marks)
    for (size_t Last : Marks)
      if (First <= Last && Lines.Starts[Last] - Lines.Starts[First] <= size_t(2 * Piece)) Runs.emplace_back(First, Last);
  for (int K = 0; K < 200; ++K) {
    const size_t First = Random() % Lines.Count();
    const size_t Last = std::min(Lines.Count() - 1, First + (K % 40 == 0 ? Random() % Lines.Count() : Random() % 50));
    Runs.emplace_back(First, Last);
  }
  return Runs;
}

void ExpectRunsMeasureWhole(const TPieceWidths& Widths, std::string_view Text, int32_t TabSpacing, std::mt19937& Random) {
  const TLines Lines(Text);
  int Wrong = 0;
  for (auto [First, Last] : RunsOf(Lines, Random)) {
    const std::string_view Run = Text.substr(Lines.Starts[First], Lines.Ends[Last] - Lines.Starts[First]);
    const int32_t Got = Widths.Widest(Run, TabSpacing), Want = WidestLine(Run, TabSpacing);
    if (Got != Want && ++Wrong <= 5)
      ADD_FAILURE() << "lines " << First << ".." << Last << ": " << Got << " cells, not " << Want;
  }
  EXPECT_EQ(Wrong, 0);
}

// Reads Text from Data into Data as a reader would: Measure after each read.
void ReadInPieces(TPieceWidths& Widths, const char* Data, int64_t Size, const std::vector<int64_t>& Pieces,
                  int64_t FirstRead) {
  for (int64_t K : Pieces) {
    const int64_t At = K * Piece, End = std::min(Size, At + Piece);
    for (int64_t From = At; From < End;) {
      const int64_t N = std::min(End - From, From == At ? FirstRead : Piece);
      Widths.Measure(Data + From, N, From);
      From += N;
    }
  }
}

struct TCase {
  const char* Name;
  std::vector<int64_t> Measured;  // the pieces read by readers that measure
  int64_t FirstRead;              // the first read of a piece, the rest by later ones
  int Threads;
};

TEST(PieceWidths, EveryRunOfLinesMeasuresAsOneScanOfItsBytesWould) {
  const TCase Cases[] = {
      {"every piece", {0, 1, 2, 3, 4}, Piece, 1},
      {"every piece, on three threads", {0, 1, 2, 3, 4}, Piece, 3},
      {"none", {}, Piece, 1},
      {"some, out of order", {3, 0, 2}, Piece, 1},
      {"short first reads", {0, 1, 2, 3, 4}, Piece / 3 + 5, 1},
  };
  std::mt19937 Random(17);
  const std::string Text = TableText(Random);
  const auto Size = static_cast<int64_t>(Text.size());
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TPieceWidths Widths(Size, 8);
    std::vector<std::thread> Readers;
    for (int T = 0; T < C.Threads; ++T) {
      std::vector<int64_t> Mine;
      for (size_t K = T; K < C.Measured.size(); K += static_cast<size_t>(C.Threads)) Mine.push_back(C.Measured[K]);
      Readers.emplace_back([&, Mine] { ReadInPieces(Widths, Text.data(), Size, Mine, C.FirstRead); });
    }
    for (std::thread& T : Readers) T.join();
    ExpectRunsMeasureWhole(Widths, Text, 8, Random);
    // Tabs that stop elsewhere than when the pieces were measured.
    ExpectRunsMeasureWhole(Widths, Text, 3, Random);
  }
}

// A text that grows beyond the size it was said to have moves while it is read: the pieces
// measured where it was say nothing of the lines where it is now, though they overlap.
TEST(PieceWidths, PiecesMeasuredBeforeTheTextMovedAreMeasuredAfresh) {
  std::mt19937 Random(5);
  const std::string Text = TableText(Random);
  const auto Size = static_cast<int64_t>(Text.size());
  for (size_t Shift : {size_t(1), size_t(777), size_t(Piece / 2 + 3)}) {
    SCOPED_TRACE(Shift);
    std::string Memory(Text.size() + Shift, '\0');
    Text.copy(Memory.data(), Text.size());
    TPieceWidths Widths(Size, 8);
    ReadInPieces(Widths, Memory.data(), Size, {0, 1, 2, 3, 4}, Piece);
    std::memmove(Memory.data() + Shift, Memory.data(), Text.size());
    // The next read goes where the text is now.
    Widths.Measure(Memory.data() + Shift + Size - 10, 10, Size - 10);
    ExpectRunsMeasureWhole(Widths, std::string_view(Memory).substr(Shift), 8, Random);
  }
}

}  // namespace
