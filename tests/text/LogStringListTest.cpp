// Tests of TLogStringList: change ranges, undo steps with the caret, history limits, discarding
// and saving.
#include "text/LogStringList.h"

#include "base/Exceptions.h"
#include "base/Streams.h"
#include "headless/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Checks a line store through what its owner can see: change notices, text, the Modified flag, the
// undo history and the stream and file output. The fixture's handler collects notices while
// recording is on, Lines() gives a known starting text with empty history, and Step() wraps an
// edit in one update bracket, which becomes one notice and one undo step. Tests that need a caret
// call WithCaret() before they edit. Tests in the saving group use no fixture and build their own
// stores.
struct Notice {
  TLogChangeType Type;
  int32_t First, Last;
  friend bool operator==(const Notice&, const Notice&) = default;
  // Lets a failed comparison print the type and range instead of raw bytes.
  friend std::ostream& operator<<(std::ostream& O, const Notice& N) {
    return O << "{" << N.Type << "," << N.First << "," << N.Last << "}";
  }
};

// A store as a text control owns it: notifications collected, recording on, and (for the
// editor-like cases) a caret the history saves and restores.
class LogStringListTest : public testing::Test {
protected:
  TLogStringList L;
  std::vector<Notice> Notices;
  TPoint Caret;
  // Points the history handed back, in order, so a test can check both how often and where the
  // caret was restored.
  std::vector<TPoint> Restored;

  void SetUp() override {
    L.OnLogChanged = [this](TObject* Sender, TLogChangeType Type, int32_t First, int32_t Last) {
      EXPECT_EQ(Sender, &L);
      Notices.push_back({Type, First, Last});
    };
    L.SetRecordUndo(true);
  }
  void WithCaret() {
    // Without these two callbacks a step carries no caret, and undoing it then leaves Modified
    // set.
    L.GetPointVar = [this] { return Caret; };
    L.SetPointVar = [this](TPoint P) {
      Caret = P;
      Restored.push_back(P);
    };
  }
  // Lines without recording, not modified, nothing pending.
  void Lines(const std::string& Text) {
    // Switching recording off also drops earlier history, so CanUndo() starts out false for the
    // edits that follow.
    L.SetRecordUndo(false);
    L.SetText(Text);
    L.SetRecordUndo(true);
    L.SetModified(false);
    // Cleared last, so that notices caused by the setup itself are not counted by the test.
    Notices.clear();
  }
  // One undo step, as an editor command makes it.
  void Step(const std::function<void()>& Edit) {
    // There is no guard around Edit: if it throws, the bracket stays open, so operations expected
    // to fail are called directly instead.
    L.BeginUpdate();
    Edit();
    L.EndUpdate();
  }
};

TEST_F(LogStringListTest, EachPrimitiveReportsTheLinesItTouched) {
  struct Case {
    const char* Name;
    std::function<void(TLogStringList&)> Op;
    Notice Expected;
  };
  // On five lines, Insert(1) reports 1..5, the last index of the six lines that result. Delete(3)
  // also reports up to 5, the count before the delete, so Last may lie beyond the remaining lines
  // and a listener must clip it. Exchange(4, 1) is reported low index first.
  const Case Cases[] = {
      {"Put", [](TLogStringList& S) { S.Put(2, "x"); }, {loRange, 2, 2}},
      {"Insert reports Index..Count", [](TLogStringList& S) { S.Insert(1, "x"); }, {loRange, 1, 5}},
      {"Add reports Count", [](TLogStringList& S) { S.Add("x"); }, {loRange, 5, 5}},
      {"Delete reports Index..Count", [](TLogStringList& S) { S.Delete(3); }, {loRange, 3, 5}},
      {"Exchange", [](TLogStringList& S) { S.Exchange(4, 1); }, {loRange, 1, 4}},
      {"Clear", [](TLogStringList& S) { S.Clear(); }, {loAll, 0, 0}},
  };
  for (const Case& C : Cases) {
    Lines("a\nb\nc\nd\ne\n");
    C.Op(L);
    ASSERT_EQ(Notices.size(), 1u) << C.Name;
    EXPECT_EQ(Notices[0].Type, C.Expected.Type) << C.Name;
    // A full change is compared by type alone, since its line numbers are not part of what is
    // being checked.
    if (C.Expected.Type == loRange) {
      EXPECT_EQ(Notices[0], C.Expected) << C.Name;
    }
    // The flag is set by the line edits but not by Clear, which leaves the store unmodified.
    EXPECT_EQ(L.Modified(), C.Expected.Type == loRange) << C.Name;
  }
}

// The written lines where they stand when reported, "" when none was written; each case is one
// bracket on a b c d e.
TEST_F(LogStringListTest, TheContentRangeHoldsOnlyWrittenLinesWhereTheyEndUp) {
  struct Case {
    const char* Name;
    std::function<void(TLogStringList&)> Op;
    std::string Expected;
  };
  // The range is one span from the first to the last written line, so it may cover unwritten ones.
  // Put(3) then Insert(0) moves the written line to 4 and gives 0..4. Put(1), Put(3), Delete(1)
  // leaves "y" at 2, yet the range is 1..2. The undo case closes the bracket Step opened, so that
  // its delete becomes a step, and opens a new one for Step to close.
  const Case Cases[] = {
      {"Put", [](TLogStringList& S) { S.Put(2, "x"); }, "2..2"},
      {"Insert writes only its own line", [](TLogStringList& S) { S.Insert(1, "x"); }, "1..1"},
      {"Add", [](TLogStringList& S) { S.Add("x"); }, "5..5"},
      {"Delete", [](TLogStringList& S) { S.Delete(3); }, ""},
      {"Exchange", [](TLogStringList& S) { S.Exchange(4, 1); }, ""},
      {"Clear", [](TLogStringList& S) { S.Clear(); }, ""},
      {"a written line moves down with an insert above it",
       [](TLogStringList& S) { S.Put(3, "x"); S.Insert(0, "y"); }, "0..4"},
      {"an insert below it leaves it", [](TLogStringList& S) { S.Put(1, "x"); S.Insert(4, "y"); }, "1..4"},
      {"a written line moves up with a delete above it", [](TLogStringList& S) { S.Put(3, "x"); S.Delete(0); }, "2..2"},
      {"a deleted written line drops out", [](TLogStringList& S) { S.Put(3, "x"); S.Delete(3); }, ""},
      {"a delete inside the range shortens it",
       [](TLogStringList& S) { S.Put(1, "x"); S.Put(3, "y"); S.Delete(1); }, "1..2"},
      {"an exchanged written line counts where it goes",
       [](TLogStringList& S) { S.Put(1, "x"); S.Exchange(4, 1); }, "1..4"},
      {"an exchange of unwritten lines adds nothing",
       [](TLogStringList& S) { S.Put(1, "x"); S.Exchange(3, 4); }, "1..1"},
      {"undo writes back what it restores", [](TLogStringList& S) { S.Delete(3); S.EndUpdate(); S.Undo(); S.BeginUpdate(); },
       "3..3"},
  };
  std::string Got;
  // Replaces the fixture's handler, so Notices stays empty here. The range is read inside the
  // callback because it describes the change being reported.
  L.OnLogChanged = [&](TObject*, TLogChangeType, int32_t, int32_t) {
    // Line numbers no case expects, so a true result that leaves them unset shows up in the
    // comparison.
    int32_t First = -7, Last = -7;
    Got = L.ContentRange(First, Last) ? std::to_string(First) + ".." + std::to_string(Last) : "";
  };
  for (const Case& C : Cases) {
    Lines("a\nb\nc\nd\ne\n");
    Step([&] { L.Put(0, "a"); });  // reported on its own; the next change starts afresh
    // Differs from "", which stands for a notice without written lines, so a missing notice cannot
    // pass as one.
    Got = "not reported";
    Step([&] { C.Op(L); });
    EXPECT_EQ(Got, C.Expected) << C.Name;
  }
}

TEST_F(LogStringListTest, NestedBracketsMergeIntoOneNotificationAndOneStep) {
  Lines("a\nb\nc\nd\ne\n");
  L.BeginUpdate();
  L.BeginUpdate();
  L.Put(3, "D");
  L.EndUpdate();
  L.Put(1, "B");
  EXPECT_TRUE(L.Updating());
  EXPECT_TRUE(Notices.empty());
  L.EndUpdate();
  EXPECT_EQ(Notices, (std::vector<Notice>{{loRange, 1, 3}}));
  L.Undo();
  EXPECT_EQ(L.GetText(), "a\nb\nc\nd\ne\n");
  EXPECT_FALSE(L.CanUndo());
}

TEST_F(LogStringListTest, ClearingAnEmptyStoreLeavesAFullChangePending) {
  L.Clear();
  EXPECT_TRUE(Notices.empty());
  EXPECT_FALSE(L.Modified());
  L.Add("a");
  // The Add alone would report the range 0..0; the full change left pending by Clear absorbs it.
  EXPECT_EQ(Notices, (std::vector<Notice>{{loAll, 0, 0}}));
}

TEST_F(LogStringListTest, UndoRestoresTextCaretAndModifiedRedoReappliesThem) {
  WithCaret();
  Lines("one\ntwo\n");
  // Set before the bracket opens, as this is the position Undo must bring back; the one set inside
  // the step belongs to Redo.
  Caret = {1, 0};
  Step([&] {
    L.Put(0, "oXne");
    L.Insert(1, "new");
    Caret = {2, 0};
  });
  EXPECT_TRUE(L.Modified());
  L.Undo();
  EXPECT_EQ(L.GetText(), "one\ntwo\n");
  EXPECT_FALSE(L.Modified());
  // One restore for the whole step, although it holds two edits.
  EXPECT_EQ(Restored, (std::vector<TPoint>{{1, 0}}));
  EXPECT_TRUE(L.CanRedo());
  L.Redo();
  EXPECT_EQ(L.GetText(), "oXne\nnew\ntwo\n");
  EXPECT_TRUE(L.Modified());
  EXPECT_EQ(Restored, (std::vector<TPoint>{{1, 0}, {2, 0}}));
  EXPECT_FALSE(L.CanRedo());
}

TEST_F(LogStringListTest, UndoOfAStepWithoutCaretItemLeavesModified) {
  Lines("one\n");
  Step([&] { L.Put(0, "two"); });
  L.Undo();
  EXPECT_EQ(L.GetText(), "one\n");
  // The text is back to the original, but with no caret callbacks the step has no saved state that
  // would reset the flag.
  EXPECT_TRUE(L.Modified());
}

TEST_F(LogStringListTest, ItemsOutsideABracketJoinTheNextStep) {
  Lines("a\nb\n");
  L.Delete(0);
  L.Add("c");
  // The lines go from a b to b, then b c, then c b. A single Undo reverses the three edits, since
  // the two loose ones had no step of their own.
  Step([&] { L.Exchange(0, 1); });
  L.Undo();
  EXPECT_EQ(L.GetText(), "a\nb\n");
  EXPECT_FALSE(L.CanUndo());
}

TEST_F(LogStringListTest, ANewEditDropsTheUndoneSteps) {
  Lines("a\n");
  Step([&] { L.Put(0, "b"); });
  Step([&] { L.Put(0, "c"); });
  L.Undo();
  EXPECT_TRUE(L.CanRedo());
  Step([&] { L.Add("d"); });
  EXPECT_FALSE(L.CanRedo());
  // With nothing left to redo this call must change nothing; the text stays b d.
  L.Redo();
  EXPECT_EQ(L.GetText(), "b\nd\n");
  L.Undo();
  L.Undo();
  EXPECT_EQ(L.GetText(), "a\n");
  EXPECT_FALSE(L.CanUndo());
}

TEST_F(LogStringListTest, WithRecordingOffNothingIsRecorded) {
  WithCaret();
  L.SetRecordUndo(false);
  EXPECT_FALSE(L.RecordUndo());
  Step([&] { L.Add("a"); });
  L.Put(0, "b");
  EXPECT_FALSE(L.CanUndo());
  // Undo on an empty history is harmless: the text keeps "b" and the caret callback is not called.
  L.Undo();
  EXPECT_EQ(L.GetText(), "b\n");
  EXPECT_TRUE(Restored.empty());
}

TEST_F(LogStringListTest, SwitchingRecordingOffDropsTheHistory) {
  Lines("a\n");
  Step([&] { L.Put(0, "b"); });
  L.SetRecordUndo(false);
  L.SetRecordUndo(true);
  EXPECT_FALSE(L.CanUndo());
  EXPECT_EQ(L.UndoSize(), 0);
}

// The byte count always equals the text the items hold, also after aPut items swapped their
// text in undo and redo and after items were freed.
TEST_F(LogStringListTest, HistoryBytesFollowTheTextItemsHold) {
  Lines("a\nbb\n");
  Step([&] { L.Put(0, "0123456789"); });  // holds "a"
  EXPECT_EQ(L.UndoSize(), 1);
  Step([&] { L.Delete(1); });              // holds "bb"
  EXPECT_EQ(L.UndoSize(), 3);
  L.Undo();
  L.Undo();                                // the put item now holds the ten bytes
  // Ten bytes in the put item plus the two of "bb", which the undone delete still holds for Redo.
  EXPECT_EQ(L.UndoSize(), 12);
  L.Redo();
  EXPECT_EQ(L.UndoSize(), 3);
  Step([&] { L.Insert(0, "xyz"); });       // frees the redoable delete
  // One byte for "a" plus three for "xyz"; the two of "bb" are gone with the freed item.
  EXPECT_EQ(L.UndoSize(), 4);
  L.ClearUndo();
  EXPECT_EQ(L.UndoSize(), 0);
}

TEST_F(LogStringListTest, ReachingTheItemLimitKeepsTheNewerHalfOfTheSteps) {
  Lines("v\n");
  const int Steps = 65521;  // one more than the limit: the last one trims
  for (int I = 0; I < Steps; ++I) Step([&] { L.Put(0, "v" + std::to_string(I)); });
  int Undone = 0;
  while (L.CanUndo()) {
    L.Undo();
    ++Undone;
  }
  // Half of the 65520 recorded steps, 32760, survive the trim, and the step that caused it is
  // added: 32761.
  EXPECT_EQ(Undone, 65520 - 65520 / 2 + 1);
  // The surviving steps wrote v32760 to v65520, so undoing them ends at v32759, and one Redo gives
  // v32760.
  EXPECT_EQ(L.Get(0), "v" + std::to_string(Steps - Undone - 1));
  L.Redo();
  EXPECT_EQ(L.Get(0), "v" + std::to_string(Steps - Undone));
}

TEST_F(LogStringListTest, ABracketBeyondTheLimitEndsWithAnEmptyHistoryAndRecordingOn) {
  WithCaret();
  Lines("x\n");
  Step([&] { L.Put(0, "older step"); });
  Step([&] {
    // More edits than the history can hold in one step. A half-kept step could not be undone
    // correctly, so the whole history goes, "older step" included.
    for (int I = 0; I < 70000; ++I) L.Put(0, std::to_string(I));
  });
  EXPECT_EQ(L.Get(0), "69999");
  EXPECT_FALSE(L.CanUndo());
  EXPECT_TRUE(L.RecordUndo());
  Step([&] { L.Put(0, "after"); });
  L.Undo();
  EXPECT_EQ(L.Get(0), "69999");
}

TEST_F(LogStringListTest, SwitchingRecordingOffInsideAGivenUpBracketKeepsItOff) {
  Lines("x\n");
  Step([&] {
    for (int I = 0; I < 70000; ++I) L.Put(0, std::to_string(I));
    // The store resumes recording by itself when a given-up bracket closes; an explicit switch-off
    // inside the bracket must win over that.
    L.SetRecordUndo(false);
  });
  EXPECT_FALSE(L.RecordUndo());
  Step([&] { L.Put(0, "unrecorded"); });
  EXPECT_FALSE(L.CanUndo());
}

TEST_F(LogStringListTest, ReachingTheByteLimitDropsTheOlderHalf) {
  // The item limit stays at 65520, out of reach here, so only the limit of 100 bytes can cause
  // trimming.
  TLogStringList Small({65520, 100});
  Small.SetRecordUndo(true);
  Small.SetText(std::string(40, 'a') + "\n");
  // Empties the history after the setup, so that only the five puts count towards the limit.
  Small.ClearUndo();
  for (char C : std::string("bcdef")) {
    Small.BeginUpdate();
    Small.Put(0, std::string(40, C));
    Small.EndUpdate();
  }
  // Each step holds 40 bytes; each new step beyond 100 bytes drops the older half.
  EXPECT_EQ(Small.UndoSize(), 120);
  while (Small.CanUndo()) Small.Undo();
  // The three steps left hold the texts c, d and e, 40 bytes each, so undoing them stops at c and
  // not at a.
  EXPECT_EQ(Small.Get(0), std::string(40, 'c'));
}

TEST_F(LogStringListTest, DiscardFirstThirdKeepsTheNewerLinesInOrder) {
  struct Case {
    int Lines;
    std::string Kept;
    size_t Notices;  // one full change, or none when nothing is dropped
  };
  // The number dropped is one less than a third of the lines: 9 lose 2, 12 lose 3 and 6 lose 1.
  // With 5 lines that comes to none, and then no notice is sent.
  const Case Cases[] = {
      {9, "3\n4\n5\n6\n7\n8\n9\n", 1},
      {5, "1\n2\n3\n4\n5\n", 0},
      {6, "2\n3\n4\n5\n6\n", 1},
      {12, "4\n5\n6\n7\n8\n9\n10\n11\n12\n", 1},
  };
  for (const Case& C : Cases) {
    std::string Text;
    for (int I = 1; I <= C.Lines; ++I) Text += std::to_string(I) + "\n";
    Lines(Text);
    L.DiscardFirstThird();
    EXPECT_EQ(L.GetText(), C.Kept) << C.Lines;
    EXPECT_EQ(Notices.size(), C.Notices) << C.Lines;
    for (const Notice& N : Notices) EXPECT_EQ(N.Type, loAll) << C.Lines;
    EXPECT_FALSE(L.Modified()) << C.Lines;
  }
}

TEST_F(LogStringListTest, DiscardingDropsTheHistoryWhoseLineNumbersMoved) {
  Lines("1\n2\n3\n4\n5\n6\n7\n8\n9\n");
  // Edits index 8, which no longer exists once nine lines have shrunk to seven.
  Step([&] { L.Put(8, "nine"); });
  L.DiscardFirstThird();
  EXPECT_FALSE(L.CanUndo());
}

TEST_F(LogStringListTest, ClearingLinesDropsTheHistoryThatNamedThem) {
  Lines("a\nb\n");
  Step([&] { L.Put(1, "B"); });
  Step([&] {
    L.Clear();
    L.Add("c");
  });
  // Only the Add made after Clear can be undone, so the store ends empty; neither "a" and "b" nor
  // the earlier Put come back.
  L.Undo();
  EXPECT_EQ(L.GetText(), "");
  EXPECT_FALSE(L.CanUndo());
}

TEST_F(LogStringListTest, ABadIndexRecordsAndReportsNothing) {
  Lines("a\nb\nc\n");
  struct Case {
    const char* Name;
    std::function<void(TLogStringList&)> Op;
    const char* Message;
  };
  // With three lines, Put(3) is already out of range, while Insert would still accept 3 as an
  // append, hence the 5. Exchange names the index that is wrong, not the valid one.
  const Case Cases[] = {
      {"Put", [](TLogStringList& S) { S.Put(3, "x"); }, "List index (3) out of bounds"},
      {"Insert", [](TLogStringList& S) { S.Insert(5, "x"); }, "List index (5) out of bounds"},
      {"Delete", [](TLogStringList& S) { S.Delete(-1); }, "List index (-1) out of bounds"},
      {"Exchange", [](TLogStringList& S) { S.Exchange(0, 9); }, "List index (9) out of bounds"},
  };
  for (const Case& C : Cases) {
    try {
      C.Op(L);
      ADD_FAILURE() << C.Name << ": no error";
    } catch (const EListError& E) {
      EXPECT_EQ(E.Message(), C.Message) << C.Name;
    }
    EXPECT_FALSE(L.CanUndo()) << C.Name;
    EXPECT_FALSE(L.Modified()) << C.Name;
    // If the failed call had left a changed range pending, it would be merged into this notice and
    // widen it beyond 3..3.
    L.Add("probe");  // reports only its own line
    EXPECT_EQ(Notices.back(), (Notice{loRange, 3, 3})) << C.Name;
    Lines("a\nb\nc\n");
  }
}

// An item that no longer fits the lines (changed behind the history's back) fails; the
// bracket still closes, recording comes back, the caret is applied and the step stays undoable.
TEST_F(LogStringListTest, AFailingUndoStillClosesItsBracketAndRestoresRecording) {
  WithCaret();
  Lines("a\n");
  Caret = {0, 0};
  Step([&] {
    L.Put(0, "b");
    Caret = {1, 0};
  });
  L.TStringList::Delete(0);
  Notices.clear();
  EXPECT_THROW(L.Undo(), EListError);
  EXPECT_FALSE(L.Updating());
  EXPECT_TRUE(L.CanUndo());
  // The position from the end of the step, not the {0, 0} from before it, because the undo failed
  // on the way back.
  EXPECT_EQ(Restored, (std::vector<TPoint>{{1, 0}}));
  EXPECT_TRUE(Notices.empty());
  // The kept step still holds its bytes; adding "z" raises the count by one only if recording is
  // on again.
  int64_t Held = L.UndoSize();
  Step([&] { L.Add("z"); });
  EXPECT_EQ(L.UndoSize(), Held + 1);  // recorded again
}

TEST_F(LogStringListTest, LoadingWithRecordingOffRecordsNothingAndReportsAFullChange) {
  Lines("old\n");
  L.SetRecordUndo(false);
  // Mixes both line ends on purpose: each ends a line, and GetText gives back plain line feeds.
  TStringStream In("a\r\nb\n");
  L.LoadFromStream(In);
  L.SetRecordUndo(true);
  EXPECT_EQ(L.GetText(), "a\nb\n");
  EXPECT_FALSE(L.CanUndo());
  EXPECT_FALSE(L.Modified());
  EXPECT_EQ(Notices, (std::vector<Notice>{{loAll, 0, 0}}));
}

TEST_F(LogStringListTest, LoadingWithRecordingOnIsOneUndoableAddPerLine) {
  Lines("old\n");
  // The literal is split because the "a" would otherwise be read as a further digit of the hex
  // escape. The byte order mark must not end up in the first line, and a lone carriage return ends
  // a line too.
  TStringStream In("\xEF\xBB\xBF" "a\rb\n");
  L.LoadFromStream(In);
  EXPECT_EQ(L.GetText(), "a\nb\n");
  EXPECT_EQ(Notices, (std::vector<Notice>{{loAll, 0, 0}}));
  L.Undo();
  // One Undo removes both loaded lines, but "old" does not return, as clearing is not undoable.
  EXPECT_EQ(L.Count(), 0);
  L.Redo();
  EXPECT_EQ(L.GetText(), "a\nb\n");
}

TEST(LogStringListSaving, LineEndsFollowTheAlienChoice) {
  TLogStringList L;
  L.SetText("a\nb\n");
  TStringStream Plain, Alien;
  L.SaveToStream(Plain);
  L.SaveToStreamAlien(Alien);
  EXPECT_EQ(Plain.DataString(), "a\nb\n");
  EXPECT_EQ(Alien.DataString(), "a\r\nb\r\n");
  TLogStringList Empty;
  TStringStream Nothing;
  // An empty store must write no bytes, not even a line end.
  Empty.SaveToStreamAlien(Nothing);
  EXPECT_EQ(Nothing.DataString(), "");
}

TEST(LogStringListSaving, SaveToFileEnhWritesWithOrWithoutBackup) {
  struct Case {
    bool Backup, Alien;
    std::string Content, Bak;
  };
  const Case Cases[] = {
      {false, false, "a\nb\n", "<missing>"},
      {false, true, "a\r\nb\r\n", "<missing>"},
      {true, false, "a\nb\n", "previous"},
      {true, true, "a\r\nb\r\n", "previous"},
  };
  // A new directory for each case, so a backup from one cannot be mistaken for that of the next.
  for (const Case& C : Cases) {
    ScratchDir D;
    D.Write("f.txt", "previous");
    TLogStringList L;
    L.SetText("a\nb\n");
    L.SaveToFileEnh(D.Path("f.txt"), C.Backup, C.Alien);
    EXPECT_EQ(D.Read("f.txt"), C.Content) << C.Backup << C.Alien;
    EXPECT_EQ(D.Read("f.txt.bak"), C.Bak) << C.Backup << C.Alien;
  }
}

TEST(LogStringListSaving, ARelativeNameIsSavedInTheCurrentDirectory) {
  ScratchDir D;
  // Restores the working directory even when the test ends early. Before is initialised ahead of
  // the constructor body, so it holds the old directory, and since Here is declared after D it is
  // destroyed first, before the scratch directory goes away.
  struct InDir {
    std::filesystem::path Before = std::filesystem::current_path();
    explicit InDir(const std::string& Dir) { std::filesystem::current_path(Dir); }
    ~InDir() { std::filesystem::current_path(Before); }
  } Here(D.Dir());
  TLogStringList L;
  L.SetText("x\n");
  // The name has no directory part, and with backup on there is no earlier file to keep; the save
  // must cope with both.
  L.SaveToFileEnh("rel.txt", true, false);
  EXPECT_EQ(D.Read("rel.txt"), "x\n");
}

TEST(LogStringListSaving, AFileThatCannotBeCreatedIsNamedWithTheReason) {
  TLogStringList L;
  L.SetText("x\n");
  try {
    L.SaveToFileEnh("/nonexistent-dir/f.txt", false, false);
    ADD_FAILURE() << "saved into a missing directory";
  } catch (const EReportException& E) {
    // The reason is taken from strerror, so the check does not depend on the system's wording.
    EXPECT_EQ(E.Message(), std::string("Cannot save /nonexistent-dir/f.txt: ") + strerror(ENOENT));
  }
}

}  // namespace
