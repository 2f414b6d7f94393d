// Tests of TStringList: index errors, change events, loading and saving bytes, and the chunked
// line storage checked against a plain vector.
#include "platform/Strings.h"

#include "base/Exceptions.h"
#include "base/Streams.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Copies the lines through Get in index order, so the result stays comparable after the list
// changes.
std::vector<std::string> LinesOf(const TStrings& L) {
  std::vector<std::string> R;
  for (int32_t I = 0; I < L.Count(); ++I) R.push_back(L.Get(I));
  return R;
}

// Valid indexes in the three-line list are 0 to 2. Insert also takes 3, which appends, so its
// first bad index is 4. The message must name the index that is wrong, even when it is the second
// argument of Exchange.
TEST(StringList, IndexOutsideTheListRaisesListErrorWithTheIndex) {
  struct Case {
    const char* Name;
    std::function<void(TStringList&)> Op;
    const char* Message;
  };
  const Case Cases[] = {
      {"Get past end", [](TStringList& L) { L.Get(3); }, "List index (3) out of bounds"},
      {"View negative", [](TStringList& L) { L.View(-1); }, "List index (-1) out of bounds"},
      {"Put past end", [](TStringList& L) { L.Put(3, "x"); }, "List index (3) out of bounds"},
      {"Delete past end", [](TStringList& L) { L.Delete(7); }, "List index (7) out of bounds"},
      {"Exchange first", [](TStringList& L) { L.Exchange(-2, 0); }, "List index (-2) out of bounds"},
      {"Exchange second", [](TStringList& L) { L.Exchange(0, 3); }, "List index (3) out of bounds"},
      {"Insert beyond Count", [](TStringList& L) { L.Insert(4, "x"); }, "List index (4) out of bounds"},
      {"Insert negative", [](TStringList& L) { L.Insert(-1, "x"); }, "List index (-1) out of bounds"},
  };
  for (const Case& C : Cases) {
    TStringList L;
    L.SetText("a\nb\nc\n");
    try {
      C.Op(L);
      ADD_FAILURE() << C.Name << ": no error";
    } catch (const EListError& E) {
      EXPECT_EQ(E.Message(), C.Message) << C.Name;
    }
    // A refused call must leave the list as it was, also for Exchange(0, 3), whose first index is
    // valid.
    EXPECT_EQ(LinesOf(L), (std::vector<std::string>{"a", "b", "c"})) << C.Name;
  }
}

TEST(StringList, PrimitivesEditTheLines) {
  TStringList L;
  EXPECT_EQ(L.Add("b"), 0);
  L.Insert(0, "a");
  L.Insert(2, "d");
  L.Put(2, "c");
  EXPECT_EQ(L.Add("e"), 3);
  L.Exchange(0, 3);
  L.Delete(1);
  // The steps give a,b,d after the inserts, a,b,c after Put and a,b,c,e after Add; the exchange
  // makes it e,b,c,a and the deletion drops b.
  EXPECT_EQ(LinesOf(L), (std::vector<std::string>{"e", "c", "a"}));
  EXPECT_EQ(L.GetText(), "e\nc\na\n");
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
}

// Logs "<" for OnChanging and ">" for OnChange. The handlers are attached after the first SetText,
// so each test starts with two lines and an empty log.
class StringListEvents : public testing::Test {
protected:
  TStringList L;
  std::string Log;
  void SetUp() override {
    L.SetText("a\nb\n");
    L.OnChanging = [this](TObject* Sender) {
      EXPECT_EQ(Sender, &L);
      Log += "<";
    };
    L.OnChange = [this](TObject*) { Log += ">"; };
  }
};

TEST_F(StringListEvents, EveryPrimitiveOutsideABracketIsAnnouncedAndReported) {
  L.Put(0, "x");
  L.Insert(0, "y");
  L.Add("z");
  L.Delete(0);
  L.Exchange(0, 1);
  L.Clear();
  EXPECT_EQ(Log, "<><><><><><>");
}

TEST_F(StringListEvents, NestedBracketsReportOnceAroundTheOutermost) {
  L.BeginUpdate();
  L.BeginUpdate();
  L.Put(0, "x");
  L.Add("y");
  L.EndUpdate();
  // The inner EndUpdate must not report yet; OnChange waits until the outermost bracket closes.
  EXPECT_EQ(Log, "<");
  L.EndUpdate();
  EXPECT_EQ(Log, "<>");
  EXPECT_EQ(L.UpdateCount(), 0);
}

TEST_F(StringListEvents, ClearingAnEmptyListChangesNothing) {
  L.Clear();
  // The first Clear removed two lines and was logged; emptying the log leaves just the second call
  // to be judged.
  Log.clear();
  L.Clear();
  EXPECT_EQ(Log, "");
}

TEST_F(StringListEvents, AssignCopiesTheLinesInOneBracket) {
  TStringList Source;
  Source.SetText("1\n2\n3\n");
  L.Assign(&Source);
  EXPECT_EQ(LinesOf(L), LinesOf(Source));
  EXPECT_EQ(Log, "<>");
  // Assigning a list to itself must not empty it before its lines are copied.
  L.Assign(&L);
  EXPECT_EQ(LinesOf(L), LinesOf(Source));
}

TEST(StringList, AssignFromAnotherKindRaisesTheConversionError) {
  TStringList L;
  TPersistent Other;
  EXPECT_THROW(L.Assign(&Other), EConvertError);
}

// Bytes in, lines expected, bytes written back by saving.
struct LoadCase {
  const char* Name;
  std::string Input;
  std::vector<std::string> Lines;
  // Saving writes a line feed after each line, so it adds a missing final one, turns CR and CR LF
  // into LF and doesn't bring back a dropped byte-order mark: "a\r\nb" would be saved as "a\nb\n".
  std::string Saved;
};

std::vector<LoadCase> LoadCases() {
  const std::string Long(3 << 19, 'L');  // longer than the write buffer
  // With the CR that follows, the input reaches exactly 1 << 20 bytes, so a LF after it arrives in
  // the next piece. The loader has to remember the CR, or it would count two line ends and add an
  // empty line.
  const std::string Edge((1 << 20) - 1, 'p');  // its end meets the end of the first read piece
  return {
      {"empty file", "", {}, ""},
      {"only a line feed", "\n", {""}, "\n"},
      {"byte-order mark dropped", "\xEF\xBB\xBF" "a\nb\n", {"a", "b"}, "a\nb\n"},
      {"only a byte-order mark", "\xEF\xBB\xBF", {}, ""},
      {"mark only at the start", "a\n\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}, "a\n\xEF\xBB\xBF\n"},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}, "a\nb\n"},
      {"lone CR", "a\rb\r", {"a", "b"}, "a\nb\n"},
      {"mixed ends", "a\r\n\r\rb\n\nc\r", {"a", "", "", "b", "", "c"}, "a\n\n\nb\n\nc\n"},
      {"CR then CR LF", "\r\r\n", {"", ""}, "\n\n"},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}, "a\n\nb\n"},
      {"no final line end", "a\nb", {"a", "b"}, "a\nb\n"},
      {"NUL bytes kept", std::string("a\0b\n\0\n", 6), {std::string("a\0b", 3), std::string(1, '\0')},
       std::string("a\0b\n\0\n", 6)},
      {"invalid UTF-8 kept", "\xFF\xFE\x80x\n\xC3(\n", {"\xFF\xFE\x80x", "\xC3("}, "\xFF\xFE\x80x\n\xC3(\n"},
      {"line longer than the write buffer", "s\n" + Long + "\nt", {"s", Long, "t"}, "s\n" + Long + "\nt\n"},
      {"CR LF split between read pieces", Edge + "\r\nq", {Edge, "q"}, Edge + "\nq\n"},
      {"lone CR ends a read piece", Edge + "\rq\r", {Edge, "q"}, Edge + "\nq\n"},
      {"CR ends the last piece", Edge + "\r", {Edge}, Edge + "\n"},
  };
}

// A stream that cannot tell its size, as a pipe: the block grows while reading.
class TUnsizedStream : public TStringStream {
public:
  using TStringStream::TStringStream;
  // A seek by 0 from the current position merely asks where the stream stands, and fails here as
  // on a pipe. GetSize below answers -1 too, so neither way reveals how much is left; other seeks
  // work normally.
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override {
    return Origin == soCurrent && Offset == 0 ? -1 : TStringStream::Seek(Offset, Origin);
  }
  int64_t GetSize() override { return -1; }
};

// The line-by-line path that lists with undo take while recording.
class TPerLineList : public TStringList {
protected:
  // The qualified call skips the TStringList version and runs the one in TStrings.
  TTextForm LoadLines(TStream& Stream) override { return TStrings::LoadLines(Stream); }
};

TEST(StringListLoading, LinesEndAtLFCRLFOrLoneCRAndOtherBytesSurvive) {
  for (const LoadCase& C : LoadCases()) {
    TStringList Bulk, Unsized;
    TPerLineList PerLine;
    // Each load uses up its stream, so each of the three lists reads its own copy of the input.
    TStringStream In(C.Input), Again(C.Input);
    TUnsizedStream Pipe(C.Input);
    // Loading must replace what the list held, so this line may not show up in the result.
    Bulk.Add("old");
    Bulk.LoadFromStream(In);
    PerLine.LoadFromStream(Again);
    Unsized.LoadFromStream(Pipe);
    EXPECT_EQ(LinesOf(Bulk), C.Lines) << C.Name;
    EXPECT_EQ(LinesOf(PerLine), C.Lines) << C.Name << " line by line";
    EXPECT_EQ(LinesOf(Unsized), C.Lines) << C.Name << " from a stream of unknown size";
    TStringStream Out;
    Bulk.SaveToStream(Out);
    EXPECT_EQ(Out.DataString(), C.Saved) << C.Name;
  }
}

// Saving writes unchanged loaded lines straight from the loaded bytes where it can; whatever
// was loaded and however it was edited, the output is each line followed by the line end.
TEST(StringListSaving, EveryLineIsFollowedByTheLineEndAfterAnyEdits) {
  // Makes WriteLines callable from the test, which needs it to choose the line end; SaveToStream
  // takes none.
  struct TWritable : TStringList {
    using TStringList::WriteLines;
  };
  // Line ends that match the requested one, differ from it or are mixed, a missing final end, a
  // dropped mark, no lines at all, and two lines of 300000 bytes.
  const std::string Inputs[] = {"a\nbb\nccc\n",     "a\r\nbb\r\nccc", "\n\n\r\n\r", "a\rbb\r\nccc\n\n",
                                "\xEF\xBB\xBFx\r\ny\n", "",
                                std::string(300000, 'w') + "\n" + std::string(300000, 'v')};
  const std::function<void(TStringList&)> Edits[] = {
      [](TStringList&) {},
      [](TStringList& L) { L.Insert(0, ""); },
      [](TStringList& L) { L.Add(""); },
      [](TStringList& L) {
        if (L.Count() > 1) L.Put(1, "changed");
      },
      [](TStringList& L) {
        if (L.Count() > 1) L.Exchange(0, L.Count() - 1);
      },
      [](TStringList& L) {
        if (L.Count() > 1) L.Delete(1);
      },
  };
  for (const std::string& Input : Inputs)
    for (size_t E = 0; E < std::size(Edits); ++E)
      for (std::string_view End : {"\n", "\r\n"}) {
        // Each combination of input, edit and line end gets a fresh list, because the edit changes
        // it.
        TWritable L;
        TStringStream In(Input);
        L.LoadFromStream(In);
        Edits[E](L);
        std::string Expected;
        // Built from the edited list itself, so it judges the writing alone. For "a\r\nbb\r\nccc"
        // unedited with "\n" it is "a\nbb\nccc\n": the loaded CRs may not slip through, and the
        // last line gains an end.
        for (const std::string& Line : LinesOf(L)) Expected += Line + std::string(End);
        TStringStream Out;
        L.WriteLines(Out, End);
        // Prints just the start of the input, as one of them is 600001 bytes long.
        EXPECT_EQ(Out.DataString(), Expected) << "input " << testing::PrintToString(Input.substr(0, 20))
                                              << " edit " << E << " end " << End.size();
      }
}

TEST(StringListLoading, SettingTheTextSplitsAlikeButKeepsAByteOrderMark) {
  TStringList L;
  L.SetText("\xEF\xBB\xBF" "a\r\nb\rc");
  EXPECT_EQ(LinesOf(L), (std::vector<std::string>{"\xEF\xBB\xBF" "a", "b", "c"}));
}

TEST(StringListLoading, LoadingReadsFromTheStreamPosition) {
  TStringStream In("skip\nkeep\n");
  // The first five bytes are "skip" and its line feed.
  In.SetPosition(5);
  TStringList L;
  L.LoadFromStream(In);
  EXPECT_EQ(LinesOf(L), (std::vector<std::string>{"keep"}));
}

TEST(StringListLoading, ALineTooLongForAViewIsStillWhole) {
  // 16777217 bytes, one more than 24 bits can count. The short line after it shows that the lines
  // behind a huge one are still found.
  std::string Huge((1 << 24) + 1, 'h');
  TStringList L;
  TStringStream In("a\n" + Huge + "\nb\n");
  L.LoadFromStream(In);
  ASSERT_EQ(L.Count(), 3);
  EXPECT_EQ(L.View(1).size(), Huge.size());
  EXPECT_EQ(L.Get(2), "b");
}

TEST(StringListLoading, LoadedLinesCanBeChangedAndReloaded) {
  TStringList L;
  TStringStream In("a\nb\nc\n");
  L.LoadFromStream(In);
  L.Put(1, "B");
  L.Insert(0, "0");
  // After the insertion the lines are 0, a, B, c, so this removes the last one.
  L.Delete(3);
  EXPECT_EQ(L.GetText(), "0\na\nB\n");
  TStringStream Again("x\n");
  L.LoadFromStream(Again);
  EXPECT_EQ(L.GetText(), "x\n");
}

TEST(StringListLoading, AMissingFileRaisesTheOpenErrorAndKeepsTheLines) {
  TStringList L;
  L.Add("kept");
  // The file is opened before the old lines are dropped, so a failed open costs nothing. A read
  // error that comes later leaves the list empty instead.
  EXPECT_THROW(L.LoadFromFile("/nonexistent/dir/file.txt"), EFOpenError);
  EXPECT_EQ(L.GetText(), "kept\n");
}

// Enough lines for several chunks, edits clustered and scattered, so chunks split, empty, merge
// and the lazily shifted chunk starts are exercised from both sides. The model holds line
// numbers (the text is "l" + number) to stay cheap.
TEST(StringListStorage, RandomEditsOfManyLinesMatchAPlainVector) {
  auto Text = [](int32_t Id) { return "l" + std::to_string(Id); };
  // A fixed seed makes each run repeat the same edits, so a reported step can be reproduced.
  std::mt19937 Rng(20240611);
  std::vector<int32_t> Model;
  std::string File;
  for (int32_t I = 0; I < 12000; ++I) {
    Model.push_back(I);
    File += Text(I) + "\n";
  }
  TStringList L;
  TStringStream In(File);
  L.LoadFromStream(In);
  // Gives 0 to N - 1 and needs N above zero. Callers pass the line count for an existing line and
  // one more where the end of the list is allowed too.
  auto Pick = [&](int32_t N) { return static_cast<int32_t>(Rng() % static_cast<uint32_t>(N)); };
  // Compares the whole list, which is too slow to do at each step; the loop runs it at some
  // multiples of 5000 and otherwise checks the count and one random line.
  auto Same = [&] {
    for (int32_t I = 0; I < L.Count(); ++I)
      if (L.View(I) != Text(Model[I])) return false;
    return L.Count() == static_cast<int32_t>(Model.size());
  };
  // New ids start after the loaded ones and are never reused, so a line left at a wrong place
  // can't match by chance.
  int32_t Focus = 0, NextId = 12000;
  for (int Step = 0; Step < 40000; ++Step) {
    int32_t N = static_cast<int32_t>(Model.size());
    // Moving the focus every 700 steps lets edits pile up in one region before they go on to
    // another.
    if (Step % 700 == 0) Focus = Pick(N + 1);
    // Mostly near the focus, sometimes anywhere; more deletes in the second half.
    int32_t At = Rng() % 8 ? std::clamp(Focus + Pick(64) - 32, 0, N) : Pick(N + 1);
    uint32_t Kind = Rng() % 6;
    // Of six kinds, two insert and two delete at first. From here on one inserts and three delete,
    // so the list tends to shrink and chunks run empty.
    if (Step > 20000 && Kind == 0) Kind = 2;
    int32_t Id = NextId++;
    if (Kind <= 1) {
      L.Insert(At, Text(Id));
      Model.insert(Model.begin() + At, Id);
    } else if (At == N) {
      // There is no line at N to delete, put or exchange; just an insertion may go there.
      continue;
    } else if (Kind <= 3) {
      L.Delete(At);
      Model.erase(Model.begin() + At);
    } else if (Kind == 4) {
      L.Put(At, Text(Id));
      Model[At] = Id;
    } else {
      // May equal At, in which case the exchange must change nothing.
      int32_t Other = Pick(N);
      L.Exchange(At, Other);
      std::swap(Model[At], Model[Other]);
    }
    ASSERT_EQ(L.Count(), static_cast<int32_t>(Model.size()));
    // Drawn from the whole list, so it also catches lines far from the edit whose position has
    // shifted.
    int32_t Probe = Pick(static_cast<int32_t>(Model.size()));
    ASSERT_EQ(L.View(Probe), Text(Model[Probe])) << "step " << Step << " line " << Probe;
    if (Step % 5000 == 0) {
      ASSERT_TRUE(Same()) << "step " << Step;
    }
  }
  EXPECT_TRUE(Same());
  while (L.Count() > 0) L.Delete(L.Count() / 2);
  // A list emptied line by line from the middle must still accept new lines.
  L.Add("again");
  EXPECT_EQ(L.GetText(), "again\n");
}

}  // namespace

TEST(StringListLoading, AReadErrorRaisesInsteadOfLoadingATruncatedText) {
  int Dir = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);  // read() on it fails with EISDIR
  ASSERT_GE(Dir, 0);
  THandleStream In(Dir);
  TStringList L;
  L.Add("old");
  EXPECT_THROW(L.LoadFromStream(In), EReadError);
  EXPECT_EQ(L.Count(), 0);  // never a part of the file that could be saved over it
  close(Dir);
}

// Large enough for the loader to map pages on a second thread while it fills the block: every
// byte must still arrive as read.
TEST(StringListLoading, ALargeTextArrivesWhole) {
  constexpr int32_t Lines = 1 << 20;  // 80 MB
  std::string Text;
  // Reserves the full 83886080 bytes at once, so the text isn't copied repeatedly while it grows.
  Text.reserve(size_t(Lines) * 80);
  for (int32_t I = 0; I < Lines; ++I) {
    std::string L = std::to_string(I);
    Text += L + std::string(79 - L.size(), char('a' + I % 26)) + "\n";
  }
  TMemoryStream In;
  In.WriteBuffer(Text.data(), int64_t(Text.size()));
  // Writing left the position at the end, and loading starts from the position; without this the
  // list would stay empty.
  In.SetPosition(0);
  TStringList L;
  L.LoadFromStream(In);
  ASSERT_EQ(L.Count(), Lines);
  for (int32_t I = 0; I < Lines; ++I) {
    std::string_view V = L.View(I);
    std::string N = std::to_string(I);
    ASSERT_EQ(V.size(), 79u);
    ASSERT_EQ(V.substr(0, N.size()), N);
    ASSERT_EQ(V.back(), char('a' + I % 26)) << I;
  }
}
