// Seeded random edit sequences on TLogStringList, bulk insertions and reorderings among them,
// checked against a plain model: a vector of lines with its own stack of whole-text undo steps.
#include "text/LogStringList.h"

#include "base/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using TLines = std::vector<std::string>;

// What one undo step restores and re-applies, seen from outside.
struct ModelStep {
  TLines Before, After;
  bool ModifiedBefore = false;    // the modified flag when the step's first item was made
  std::optional<TPoint> CaretBefore;  // the step's first caret item
  TPoint CaretAfter;
  bool ChangesLines = false;
};

class Model {
public:
  TLines Lines;
  bool Modified = false;
  std::vector<ModelStep> Steps;
  size_t Done = 0;
  std::optional<ModelStep> Open;  // items recorded since the last step ended
  std::optional<TPoint> PendingCaret;  // an outer bracket's caret, recorded with its first change
  bool AllPending = false;        // a clear is pending notification: edits do not mark modified

  bool CanUndo() const { return Done > 0 || Open; }
  bool CanRedo() const { return Done < Steps.size(); }

  // Every recorded item belongs to the open step; the first one opens it and drops redo.
  ModelStep& Item() {
    if (!Open) {
      Steps.resize(Done);
      Open.emplace();
      Open->Before = Lines;
      Open->ModifiedBefore = Modified;
    }
    return *Open;
  }
  void Primitive() {
    if (PendingCaret) CaretItem(*PendingCaret);
    PendingCaret.reset();
    if (!AllPending) Modified = true;
    Item().ChangesLines = true;
  }
  void CaretItem(TPoint Caret) {
    ModelStep& S = Item();
    if (!S.CaretBefore) S.CaretBefore = Caret;
  }
  void CloseStep(TPoint Caret) {
    CaretItem(Caret);
    Open->CaretAfter = Caret;
    Open->After = Lines;
    Steps.push_back(*Open);
    Done = Steps.size();
    Open.reset();
  }
  void DropHistory() {
    Steps.clear();
    Done = 0;
    Open.reset();
  }
};

class Driver {
public:
  explicit Driver(uint32_t Seed) : Rng(Seed) {
    L.SetRecordUndo(true);
    L.GetPointVar = [this] { return Caret; };
    L.SetPointVar = [this](TPoint P) { Caret = P; };
    L.OnLogChanged = [this](TObject*, TLogChangeType Type, int32_t First, int32_t Last) {
      ++Notices;
      if (Type == loAll) AllReported = true;
      else {
        ReportedFirst = std::min(ReportedFirst, First);
        ReportedLast = std::max(ReportedLast, Last);
      }
    };
  }

  void Run(int Actions) {
    for (int I = 0; I < Actions; ++I) {
      Act();
      if (Depth == 0) Check("action " + std::to_string(I));
      if (HasFailure()) return;
    }
    while (Depth > 0) EndUpdate();
    if (M.Open) {
      BeginUpdate();
      EndUpdate();
    }
    Check("closed");
    while (L.CanUndo()) {
      Undo();
      Check("undoing all");
    }
    EXPECT_EQ(M.Done, 0u);
    while (L.CanRedo()) {
      Redo();
      Check("redoing all");
    }
    EXPECT_EQ(M.Done, M.Steps.size());
  }

private:
  std::mt19937 Rng;
  TLogStringList L;
  Model M;
  TPoint Caret;
  int Depth = 0;
  TLines Shown;  // the lines as of the last check
  int Notices = 0;
  bool AllReported = false;
  int32_t ReportedFirst = INT32_MAX, ReportedLast = -1;

  static bool HasFailure() { return testing::Test::HasFailure(); }
  int32_t Pick(int32_t N) { return static_cast<int32_t>(Rng() % static_cast<uint32_t>(N)); }
  std::string Text() {
    static const char* Words[] = {"", "a", "bc", "tab\there", "\xC3\xA9t\xC3\xA9", "x y z", "0123456789"};
    return Words[Pick(7)];
  }
  int32_t Count() const { return static_cast<int32_t>(M.Lines.size()); }

  void Act() {
    int R = Pick(100);
    if (Depth == 0 && !M.Open && R < 8) return Undo();
    if (Depth == 0 && !M.Open && R < 13) return Redo();
    if (R < 22 && Depth < 3) return BeginUpdate();
    if (R < 34 && Depth > 0) return EndUpdate();
    if (R < 36) return LoadRecorded();
    if (R < 37 && Depth == 0) return LoadDocument();
    if (R < 44) {
      Caret = {Pick(20), Pick(20)};
      return;
    }
    if (Depth == 0 && R % 4) return BeginUpdate();  // most edits inside brackets
    Edit();
  }

  void Edit() {
    std::string S = Text();
    int32_t N = Count();
    M.Primitive();  // before the change: the item may open a step that starts from these lines
    if (Depth == 0) M.AllPending = false;  // reported at once
    switch (N == 0 ? 2 + 3 * Pick(2) : Pick(7)) {
      case 0: {
        int32_t I = Pick(N);
        L.Put(I, S);
        M.Lines[I] = S;
        break;
      }
      case 1: {
        int32_t I = Pick(N + 1);
        L.Insert(I, S);
        M.Lines.insert(M.Lines.begin() + I, S);
        break;
      }
      case 2:
        EXPECT_EQ(L.Add(S), N);
        M.Lines.push_back(S);
        break;
      case 3: {
        int32_t I = Pick(N);
        L.Delete(I);
        M.Lines.erase(M.Lines.begin() + I);
        break;
      }
      case 4: {
        int32_t I = Pick(N), J = Pick(N);
        L.Exchange(I, J);
        std::swap(M.Lines[I], M.Lines[J]);
        break;
      }
      case 5: {
        int32_t I = Pick(N + 1);
        TLines New = RandomLines();
        if (New.empty()) New.push_back(Text());
        std::string Block = JoinWithAnyBreaks(New);
        L.InsertLines(I, Block);
        M.Lines.insert(M.Lines.begin() + I, New.begin(), New.end());
        break;
      }
      case 6: {
        std::vector<uint32_t> From(static_cast<size_t>(N));
        std::iota(From.begin(), From.end(), 0u);
        std::shuffle(From.begin(), From.end(), Rng);
        auto* Copy = static_cast<uint32_t*>(std::malloc(From.size() * sizeof(uint32_t)));
        std::copy(From.begin(), From.end(), Copy);
        L.Permute(TPermutation(Copy, N));
        TLines Moved;
        for (uint32_t F : From) Moved.push_back(M.Lines[F]);
        M.Lines = Moved;
        break;
      }
    }
  }

  // Every break one of CR, LF, CR LF and LF CR; the last one may be left out unless the last
  // line is empty (it would then be no line). A lone break byte before an empty line is
  // repeated, not followed by its partner, which would make one break of the two.
  std::string JoinWithAnyBreaks(const TLines& Lines) {
    static const std::string Breaks[] = {"\r", "\n", "\r\n", "\n\r"};
    std::string S, Last;
    for (size_t I = 0; I < Lines.size(); ++I) {
      S += Lines[I];
      if (I + 1 == Lines.size() && !Lines[I].empty() && Pick(2)) break;
      std::string Break = Breaks[Pick(4)];
      if (Lines[I].empty() && Last.size() == 1) Break = Last;
      S += Break;
      Last = Break;
    }
    return S;
  }

  // A bracket that changes nothing records no step, but still closes changes made before it
  // outside any bracket. One that changed something ends its step with the caret, even when a
  // clear inside it dropped the history.
  void BeginUpdate() {
    if (Depth++ == 0) M.PendingCaret = Caret;
    L.BeginUpdate();
  }
  void EndUpdate() {
    L.EndUpdate();
    if (--Depth == 0) {
      M.AllPending = false;
      if (M.Open || !M.PendingCaret) {
        if (M.PendingCaret) M.CaretItem(*M.PendingCaret);
        M.CloseStep(Caret);
      }
      M.PendingCaret.reset();
    }
  }

  TLines RandomLines() {
    TLines R(static_cast<size_t>(Pick(6)));
    for (auto& S : R) S = Text();
    return R;
  }
  static std::string Join(const TLines& Lines, const char* End) {
    std::string S;
    for (const auto& Line : Lines) S += Line + End;
    return S;
  }

  // Loading while recording: the clear drops the history, each line is one recorded add.
  void LoadRecorded() {
    TLines New = RandomLines();
    TStringStream In(Join(New, Pick(2) ? "\r\n" : "\n"));
    BeginUpdate();
    L.LoadFromStream(In);
    if (!M.Lines.empty()) M.DropHistory();
    M.Lines.clear();
    M.AllPending = true;
    for (const auto& Line : New) {
      M.Primitive();
      M.Lines.push_back(Line);
    }
    EndUpdate();
  }

  // Loading a document: recording off while reading, then unmodified with no history.
  void LoadDocument() {
    TLines New = RandomLines();
    TStringStream In(Join(New, "\n"));
    L.SetRecordUndo(false);
    L.LoadFromStream(In);
    L.SetRecordUndo(true);
    L.SetModified(false);
    L.ClearUndo();
    M.DropHistory();
    M.Lines = New;
    M.Modified = false;
  }

  void Undo() {
    L.Undo();
    if (M.Done == 0) return;
    const ModelStep& S = M.Steps[--M.Done];
    M.Lines = S.Before;
    M.Modified = S.ModifiedBefore;
    if (S.CaretBefore) {
      EXPECT_EQ(Caret, *S.CaretBefore) << "caret after undo";
    }
  }

  void Redo() {
    L.Redo();
    if (M.Done == M.Steps.size()) return;
    const ModelStep& S = M.Steps[M.Done++];
    M.Lines = S.After;
    if (S.ChangesLines) M.Modified = true;
    EXPECT_EQ(Caret, S.CaretAfter) << "caret after redo";
  }

  void Check(const std::string& Where) {
    TLines Actual;
    for (int32_t I = 0; I < L.Count(); ++I) Actual.push_back(L.Get(I));
    ASSERT_EQ(Actual, M.Lines) << Where;
    EXPECT_EQ(L.Modified(), M.Modified) << Where;
    EXPECT_EQ(L.CanUndo(), M.CanUndo()) << Where;
    EXPECT_EQ(L.CanRedo(), M.CanRedo()) << Where;
    // One notification at most, covering every line that differs from what was shown.
    EXPECT_LE(Notices, 1) << Where;
    size_t N = std::max(Shown.size(), Actual.size());
    for (size_t I = 0; I < N && !AllReported; ++I) {
      bool Differs = I >= Shown.size() || I >= Actual.size() || Shown[I] != Actual[I];
      if (Differs) {
        EXPECT_TRUE(static_cast<int32_t>(I) >= ReportedFirst && static_cast<int32_t>(I) <= ReportedLast)
            << Where << ": line " << I << " changed unreported";
      }
    }
    Shown = Actual;
    Notices = 0;
    AllReported = false;
    ReportedFirst = INT32_MAX;
    ReportedLast = -1;
  }
};

TEST(LogStringListModel, RandomEditsUndoAndRedoMatchTheModel) {
  for (uint32_t Seed : {1u, 2u, 3u, 42u, 20240611u}) {
    SCOPED_TRACE("seed " + std::to_string(Seed));
    Driver(Seed).Run(4000);
  }
}

}  // namespace
