// Tests of inserting many lines at once: line breaks, the one undo item, the history's bytes,
// pasted texts kept in blocks, saving, and the chunked index's bulk moves.
#include "text/LogStringList.h"

#include "base/Exceptions.h"
#include "base/Streams.h"
#include "store/LineArray.h"
#include "store/LineIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using TLines = std::vector<std::string>;

TLines LinesOf(const TLogStringList& L) {
  TLines R;
  for (int32_t I = 0; I < L.Count(); ++I) R.push_back(L.Get(I));
  return R;
}

// The breaks as the editor defines them, byte by byte.
TLines SplitPlainly(const std::string& Text) {
  TLines R;
  std::string Line;
  for (size_t I = 0; I < Text.size(); ++I) {
    char C = Text[I];
    if (C != '\r' && C != '\n') {
      Line += C;
      continue;
    }
    R.push_back(Line);
    Line.clear();
    char Partner = C == '\r' ? '\n' : '\r';
    if (I + 1 < Text.size() && Text[I + 1] == Partner) ++I;
  }
  if (!Line.empty()) R.push_back(Line);
  return R;
}

std::string Joined(const TLines& Lines, const char* End) {
  std::string S;
  for (const auto& Line : Lines) S += Line + End;
  return S;
}

// Random lines of 0..Width bytes, each ended by a random break of the four kinds (or none at
// the very end), until the text holds at least Size bytes.
std::string RandomText(std::mt19937& Rng, size_t Size, int Width) {
  static const char* Breaks[] = {"\n", "\r", "\r\n", "\n\r"};
  std::string S;
  while (S.size() < Size) {
    S.append(Rng() % static_cast<unsigned>(Width + 1), static_cast<char>('a' + Rng() % 26));
    S += Breaks[Rng() % 4];
  }
  if (Rng() % 2) S.pop_back();
  return S;
}

struct SplitCase {
  const char* Name;
  std::string Text;
  TLines Lines;
};

TEST(InsertLines, EachKindOfBreakEndsOneLine) {
  const SplitCase Cases[] = {
      {"LF", "a\nb", {"a", "b"}},
      {"CR", "a\rb", {"a", "b"}},
      {"CR LF", "a\r\nb", {"a", "b"}},
      {"LF CR", "a\n\rb", {"a", "b"}},
      {"CR CR", "a\r\rb", {"a", "", "b"}},
      {"LF LF", "a\n\nb", {"a", "", "b"}},
      {"CR LF CR", "a\r\n\rb", {"a", "", "b"}},
      {"LF CR LF", "a\n\r\nb", {"a", "", "b"}},
      {"break at the end", "a\n", {"a"}},
      {"a lone break", "\r\n", {""}},
      {"two lone breaks", "\n\n", {"", ""}},
      {"no break", "abc", {"abc"}},
      {"NUL and tab belong to the line", std::string("a\0\tb\n", 5), {std::string("a\0\tb", 4)}},
  };
  for (const auto& C : Cases) {
    TLogStringList L;
    L.SetText("x\ny\n");
    L.InsertLines(1, C.Text);
    TLines Want = C.Lines;
    Want.insert(Want.begin(), "x");
    Want.push_back("y");
    EXPECT_EQ(LinesOf(L), Want) << C.Name;
  }
}

TEST(InsertLines, EmptyTextChangesNothingAndABadIndexRaises) {
  TLogStringList L;
  L.SetRecordUndo(true);
  int Notices = 0;
  L.OnLogChanged = [&](TObject*, TLogChangeType, int32_t, int32_t) { ++Notices; };
  L.InsertLines(0, "");
  EXPECT_EQ(Notices, 0);
  EXPECT_FALSE(L.CanUndo());
  EXPECT_FALSE(L.Modified());
  EXPECT_THROW(L.InsertLines(1, "a"), EListError);
  EXPECT_THROW(L.InsertLines(-1, "a"), EListError);
  EXPECT_EQ(L.Count(), 0);
  EXPECT_FALSE(L.CanUndo());
}

// A text large enough for a block of its own, split in pieces: breaks that straddle a piece
// edge, and lines longer than a piece, must come out as in one pass.
TEST(InsertLines, ALargeTextSplitsAsASmallOneDoes) {
  std::mt19937 Rng(7);
  const size_t Piece = 1 << 20;
  for (const char* Edge : {"\r\n", "\n\r", "\r\r", "\n\n"}) {
    std::string Text = RandomText(Rng, Piece - 1, 3000);
    Text.resize(Piece - 1, 'p');
    Text += Edge;  // the pair's halves lie in different pieces
    Text += RandomText(Rng, Piece / 2, 3000);
    Text += std::string(Piece + 10, 'L');  // a line spanning a whole piece, without a break
    TLogStringList L;
    L.SetText("first\nlast\n");
    L.InsertLines(1, Text);
    TLines Want = SplitPlainly(Text);
    Want.insert(Want.begin(), "first");
    Want.push_back("last");
    ASSERT_EQ(LinesOf(L), Want) << "edge " << (Edge[0] == '\r' ? "CR" : "LF") << (Edge[1] == '\r' ? " CR" : " LF");
  }
}

// A run of lines that lie one after another in a block is joined a chunk of the index at a time
// where it can be; it must end where joining line by line ends it: at a CR LF, at a changed line,
// at MaxLines and at the last line.
TEST(InsertLinesBlocks, RunsOfLinesEndWhereTheyEndLineByLine) {
  constexpr int32_t CrLfLine = 9000, ChangedLine = 30000, Lines = 60000;
  std::string Text;
  for (int32_t I = 0; I < Lines; ++I) Text += "l" + std::to_string(I) + (I == CrLfLine ? "\r\n" : "\n");
  ASSERT_GE(static_cast<int64_t>(Text.size()), TLineArray::MinBlockText);
  TLogStringList L;
  L.InsertLines(0, Text);
  L.Put(ChangedLine, "changed");
  const TLines All = LinesOf(L);
  const auto Count = static_cast<int32_t>(All.size());
  auto EndsRun = [&](int32_t J) { return J == CrLfLine || J == ChangedLine - 1 || J == ChangedLine; };
  const int32_t Chunk = static_cast<int32_t>(TLineIndex::ChunkMax);
  for (int32_t I : {0, 1, Chunk - 1, Chunk, Chunk + 1, 2 * Chunk, CrLfLine, CrLfLine + 1, 7 * Chunk - 1, ChangedLine,
                    ChangedLine + 1, Count - Chunk - 1, Count - Chunk, Count - 1}) {
    for (int32_t MaxLines : {1, 2, Chunk - 1, Chunk, Chunk + 1, 3 * Chunk + 5, Count}) {
      SCOPED_TRACE(testing::Message() << "from " << I << ", at most " << MaxLines);
      int32_t WantN = 1;
      while (WantN < MaxLines && I + WantN < Count && !EndsRun(I + WantN - 1)) ++WantN;
      std::string Want = All[static_cast<size_t>(I)];
      for (int32_t J = I + 1; J < I + WantN; ++J) Want += "\n" + All[static_cast<size_t>(J)];
      int32_t First = -1, N = -1;
      const std::string_view Run = L.ViewRun(I, true, MaxLines, First, N);
      EXPECT_EQ(First, I);
      ASSERT_EQ(N, WantN);
      EXPECT_EQ(Run, Want);
    }
  }
}

class InsertLinesUndoTest : public testing::Test {
protected:
  TLogStringList L{TUndoLimits{4, 1000}};
  TPoint Caret{0, 0};
  std::vector<std::tuple<TLogChangeType, int32_t, int32_t>> Notices;

  void SetUp() override {
    L.SetText("a\nb\nc\n");
    L.SetRecordUndo(true);
    L.GetPointVar = [this] { return Caret; };
    L.SetPointVar = [this](TPoint P) { Caret = P; };
    L.OnLogChanged = [this](TObject*, TLogChangeType T, int32_t F, int32_t La) { Notices.emplace_back(T, F, La); };
  }
  void Paste(int32_t Index, const std::string& Text, TPoint After) {
    L.BeginUpdate();
    L.InsertLines(Index, Text);
    Caret = After;
    L.EndUpdate();
  }
};

// Four items at most are kept: a step of two pastes fits only when each paste is one item.
TEST_F(InsertLinesUndoTest, AnInsertionOfManyLinesIsOneItemAndOneChange) {
  L.SetModified(false);
  L.BeginUpdate();
  L.InsertLines(1, "1\n2\n3\n4\n5\n6\n7\n8\n9");
  L.InsertLines(0, "p\r\nq\r\n");
  Caret = {1, 9};
  L.EndUpdate();
  EXPECT_EQ(Notices, (decltype(Notices){{loRange, 0, 13}}));
  EXPECT_EQ(LinesOf(L), (TLines{"p", "q", "a", "1", "2", "3", "4", "5", "6", "7", "8", "9", "b", "c"}));
  Notices.clear();
  L.Undo();
  EXPECT_EQ(Notices, (decltype(Notices){{loRange, 0, 14}}));  // as deletions: up to the old count
  EXPECT_EQ(LinesOf(L), (TLines{"a", "b", "c"}));
  EXPECT_EQ(Caret, (TPoint{0, 0}));
  EXPECT_FALSE(L.Modified());
  EXPECT_FALSE(L.CanUndo());
  L.Redo();
  EXPECT_EQ(Caret, (TPoint{1, 9}));
  EXPECT_TRUE(L.Modified());
  EXPECT_EQ(L.Count(), 14);
  EXPECT_EQ(L.Get(13), "c");
}

TEST_F(InsertLinesUndoTest, TheContentRangeCoversTheInsertedLinesWhereTheyStand) {
  int32_t First = -1, Last = -1;
  bool Had = false;
  L.OnLogChanged = [&](TObject*, TLogChangeType, int32_t, int32_t) { Had = L.ContentRange(First, Last); };
  L.BeginUpdate();
  L.Put(2, "C");
  L.InsertLines(1, "x\ny\nz");
  L.EndUpdate();
  ASSERT_TRUE(Had);
  EXPECT_EQ(First, 1);
  EXPECT_EQ(Last, 5);  // the written c moved from 2 to 5
  L.Undo();
  EXPECT_TRUE(Had);
  EXPECT_EQ(First, 2);
  EXPECT_EQ(Last, 2);  // c written back where it stood
}

// The text counts against the byte limit only while the history holds it: after undo. Dropping
// the undone item (a new edit) gives the bytes back.
TEST_F(InsertLinesUndoTest, HistoryBytesCountTheLinesOnlyWhileUndone) {
  Paste(3, "12345\n67890\n", {0, 5});
  EXPECT_EQ(L.UndoSize(), 0);
  L.Undo();
  EXPECT_EQ(L.UndoSize(), 10);
  L.Redo();
  EXPECT_EQ(L.UndoSize(), 0);
  L.Undo();
  Paste(0, "z", {1, 0});
  EXPECT_EQ(L.UndoSize(), 0);
  EXPECT_FALSE(L.CanRedo());
  EXPECT_EQ(LinesOf(L), (TLines{"z", "a", "b", "c"}));
}

TEST_F(InsertLinesUndoTest, UndoingALargePasteKeepsItsLinesForRedo) {
  std::mt19937 Rng(3);
  std::string Text = RandomText(Rng, TLineArray::MinBlockText * 2, 80);
  TLines Want = LinesOf(L);
  TLines Pasted = SplitPlainly(Text);
  Want.insert(Want.begin() + 2, Pasted.begin(), Pasted.end());
  Paste(2, Text, {0, 2});
  ASSERT_EQ(LinesOf(L), Want);
  L.Undo();
  EXPECT_EQ(LinesOf(L), (TLines{"a", "b", "c"}));
  L.Redo();
  EXPECT_EQ(LinesOf(L), Want);
}

// Pasted blocks, the loaded file's block and owned lines side by side: more large pastes than
// there are blocks, edits in between, undo and redo; then both line ends must save exactly.
TEST(InsertLinesBlocks, ManyLargePastesEditedUndoneAndSavedMatchAModel) {
  std::mt19937 Rng(11);
  TLogStringList L;
  TStringStream File(Joined({"head", "", "tail"}, "\r\n"));
  L.LoadFromStream(File);
  L.SetRecordUndo(true);
  TLines Model = LinesOf(L);
  std::vector<TLines> Undone;  // the model's states before each step, newest last
  for (int Step = 0; Step < 40; ++Step) {
    int32_t N = L.Count();
    int R = static_cast<int>(Rng() % 10);
    if (R < 2 && L.CanUndo()) {
      L.Undo();
      Model = Undone.back();
      Undone.pop_back();
      continue;
    }
    Undone.push_back(Model);
    L.BeginUpdate();
    if (R < 7) {
      size_t Size = Rng() % 6 ? TLineArray::MinBlockText + Rng() % 5000 : 300;
      std::string Text = RandomText(Rng, Size, 600);
      int32_t At = static_cast<int32_t>(Rng() % static_cast<unsigned>(N + 1));
      L.InsertLines(At, Text);
      TLines Pasted = SplitPlainly(Text);
      Model.insert(Model.begin() + At, Pasted.begin(), Pasted.end());
    } else if (R == 7) {
      int32_t At = static_cast<int32_t>(Rng() % static_cast<unsigned>(N));
      L.Put(At, "put" + std::to_string(Step));
      Model[At] = "put" + std::to_string(Step);
    } else if (R == 8) {
      int32_t At = static_cast<int32_t>(Rng() % static_cast<unsigned>(N));
      L.Delete(At);
      Model.erase(Model.begin() + At);
    } else {
      int32_t I = static_cast<int32_t>(Rng() % static_cast<unsigned>(N));
      int32_t J = static_cast<int32_t>(Rng() % static_cast<unsigned>(N));
      L.Exchange(I, J);
      std::swap(Model[I], Model[J]);
    }
    L.EndUpdate();
    ASSERT_EQ(LinesOf(L), Model) << "step " << Step;
  }
  for (const char* End : {"\n", "\r\n"}) {
    TStringStream Out;
    if (End[1]) L.SaveToStreamAlien(Out);
    else L.SaveToStream(Out);
    EXPECT_TRUE(Out.DataString() == Joined(Model, End)) << "saved with " << (End[1] ? "CR LF" : "LF");
  }
}

// ---- the chunked index -------------------------------------------------------------------------

// Words for the index tests: plain numbers, or views of lines that follow one another in one
// block with gaps of 0..3 bytes (as a loaded file's lines do), which full chunks pack.
class TWordMaker : private TLineWord {
public:
  TWordMaker(bool Views, std::mt19937& Rng) : FViews(Views), FRng(Rng) {}
  uint64_t operator()() {
    if (!FViews) return FNext++;
    uint64_t Length = FRng() % 7 ? FRng() % 90 : FRng() % 100000;
    uint64_t W = ViewWord(FOffset, Length, 3, static_cast<TTerminator>(FRng() % 3));
    FOffset += Length + FRng() % 4;
    return W;
  }

private:
  bool FViews;
  std::mt19937& FRng;
  uint64_t FNext = 1;
  uint64_t FOffset = 12345;
};

// Bulk moves of runs spanning many chunks, mixed with single inserts and erasures, against a
// plain vector; the last check reads every word through the index's lookups. With views, full
// chunks are packed and every change must unpack exactly the words it touches.
class LineIndexRuns : public testing::TestWithParam<bool> {};

TEST_P(LineIndexRuns, BulkMovesMatchAPlainVector) {
  std::mt19937 Rng(5);
  TWordMaker Make(GetParam(), Rng);
  TLineIndex Index;
  std::vector<uint64_t> Model;
  std::vector<std::pair<TWordRun, std::vector<uint64_t>>> Taken;
  auto Pick = [&](size_t N) { return static_cast<int32_t>(Rng() % (N + 1)); };
  for (int Step = 0; Step < 300; ++Step) {
    int R = static_cast<int>(Rng() % 6);
    if (R == 0) {
      TWordRun Run;
      std::vector<uint64_t> Words;
      for (int32_t K = Pick(TLineIndex::ChunkMax * 3); K > 0; --K) {
        uint64_t W = Make();
        Run.PushBack(W);
        Words.push_back(W);
      }
      int32_t At = Pick(Model.size());
      Index.InsertRun(At, std::move(Run));
      Model.insert(Model.begin() + At, Words.begin(), Words.end());
    } else if (R == 1 && !Model.empty()) {
      int32_t At = Pick(Model.size() - 1);
      int32_t N = Pick(std::min<size_t>(Model.size() - static_cast<size_t>(At), TLineIndex::ChunkMax * 4));
      TWordRun Run = Index.TakeRun(At, N);
      std::vector<uint64_t> Words(Model.begin() + At, Model.begin() + At + N);
      Model.erase(Model.begin() + At, Model.begin() + At + N);
      ASSERT_EQ(Run.Count(), N);
      Taken.emplace_back(std::move(Run), std::move(Words));
    } else if (R == 2 && !Taken.empty()) {
      int32_t At = Pick(Model.size());
      auto& [Run, Words] = Taken.back();
      Index.InsertRun(At, std::move(Run));
      EXPECT_EQ(Run.Count(), 0);
      Model.insert(Model.begin() + At, Words.begin(), Words.end());
      Taken.pop_back();
    } else if (R == 3) {
      int32_t At = Pick(Model.size());
      uint64_t W = Make();
      Index.Insert(At, W);
      Model.insert(Model.begin() + At, W);
    } else if (R == 4 && !Model.empty()) {
      int32_t At = Pick(Model.size() - 1);
      Index.Erase(At);
      Model.erase(Model.begin() + At);
    } else if (!Model.empty()) {
      int32_t At = Pick(Model.size() - 1);
      ASSERT_EQ(Index.Get(At), Model[static_cast<size_t>(At)]) << "step " << Step;
      uint64_t W = Make();
      Index.At(At) = W;
      Model[static_cast<size_t>(At)] = W;
    }
    ASSERT_EQ(Index.Count(), static_cast<int32_t>(Model.size()));
  }
  std::vector<uint64_t> Visited;
  Index.ForEach([&](uint64_t W) { Visited.push_back(W); });
  EXPECT_EQ(Visited, Model);
  for (int32_t I = static_cast<int32_t>(Model.size()) - 1; I >= 0; I -= 97)
    ASSERT_EQ(Index.Get(I), Model[static_cast<size_t>(I)]) << "index " << I;
}

INSTANTIATE_TEST_SUITE_P(Words, LineIndexRuns, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& P) { return P.param ? "Views" : "Numbers"; });

// A loaded file's index costs about half a word a line, and its lines read back whole.
TEST(LineIndexPacking, ALoadedFileTakesFourBytesALineAndReadsBack) {
  std::mt19937 Rng(8);
  static const char* Breaks[] = {"\n", "\r\n", "\r"};
  std::string Text;
  TLines Expected;
  while (Text.size() < (3 << 20)) {
    // After a lone CR the next line is not empty, or the two would be one CR LF.
    bool AfterCR = !Text.empty() && Text.back() == '\r';
    Expected.emplace_back(Rng() % 40 + (AfterCR ? 1 : 0), static_cast<char>('a' + Rng() % 26));
    Text += Expected.back() + Breaks[Rng() % 3];
  }
  Text += "no break at the end";
  Expected.push_back("no break at the end");
  TLineArray Lines;
  TStringStream File(Text);
  Lines.Load(File);
  ASSERT_EQ(Lines.Count(), static_cast<int32_t>(Expected.size()));
  for (int32_t I = 0; I < Lines.Count(); ++I)
    ASSERT_EQ(Lines.View(I), Expected[static_cast<size_t>(I)]) << "line " << I;
  EXPECT_LT(Lines.IndexBytes(), 5 * static_cast<int64_t>(Lines.Count()));
}

}  // namespace
