// Sorting a large document on 11 screen columns (Sort Up, Sort Down), undoing and redoing that
// sort, and sorting the text again once it is in order, against GNU sort on the same file in the
// same run. The sort runs as the text control runs it (the order, then one permutation through
// the line store, recorded for undo), without a window.
#include "FileRounds.h"
#include "text/LineSort.h"
#include "text/LogStringList.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace filebench;

// Columns 20 to 30 of the screen, counted from 1: the key GNU sort is given below.
constexpr CharX Left{19}, Right{30};

double GnuAsGivenSeconds = 0, GnuSeconds = 0, SortUpSeconds = 0;
std::unique_ptr<TLogStringList> Document;

double RunGnuSort(benchmark::State& State, const std::string& Options) {
  return TimeCommand(State, "LC_ALL=C sort -s " + Options + " '" + SourceFile() + "' > /dev/null");
}

// The command as given: field 1 ends at the first blank (the tab after column 9), so GNU sort's
// key is empty on every line of this file.
void Reference_GnuSort_k1_20_1_30(benchmark::State& State) { GnuAsGivenSeconds = RunGnuSort(State, "-k1.20,1.30"); }
// With a field separator the file lacks, field 1 is the whole line and the key is its bytes 20
// to 30: a sort that really compares.
void Reference_GnuSort_WholeLineField(benchmark::State& State) {
  GnuSeconds = RunGnuSort(State, "-t \"$(printf '\\a')\" -k1.20,1.30");
}

void Load(benchmark::State& State) {
  for (auto _ : State) {
    Document.reset();
    Document = std::make_unique<TLogStringList>();
    Document->SetRecordUndo(false);
    Document->LoadFromFile(SourceFile());
    Document->SetRecordUndo(true);
  }
  State.counters["lines"] = Document->Count();
}

// One sort as an undo step; false when the lines were in order already.
bool Sort(bool Ascending) {
  TLogStringList& L = *Document;
  TPermutation Order = SortOrder(L, Left, Right, 8, Ascending, nullptr);
  if (Order.Count() == 0) return false;
  L.BeginUpdate();
  L.Permute(std::move(Order));
  L.EndUpdate();
  return true;
}

// Each round sorts the text as loaded: the round before is undone and forgotten first.
void SortRounds(benchmark::State& State, bool Ascending) {
  TLogStringList& L = *Document;
  TRounds Rounds(State);
  int64_t Growth = 0;
  for (auto _ : State) {
    L.Undo();
    L.ClearUndo();
    ResetPeak();
    const int64_t Before = RssBytes();
    Rounds.Start();
    bool Changed = Sort(Ascending);
    Rounds.Stop();
    if (!Changed) State.SkipWithError("the text was in order already");
    Growth = std::max(Growth, PeakBytes() - Before);
  }
  if (Ascending) SortUpSeconds = Rounds.Best;
  State.counters["vs_gnu_sort_ratio"] = Rounds.Best / GnuSeconds;
  State.counters["vs_gnu_sort_as_given_ratio"] = Rounds.Best / GnuAsGivenSeconds;
  State.counters["peak_growth_bytes_per_line"] = static_cast<double>(Growth) / L.Count();
}

void SortUp(benchmark::State& State) { SortRounds(State, true); }
void SortDown(benchmark::State& State) { SortRounds(State, false); }

// After Sort Down: undo and redo it in turns.
void UndoAndRedo(benchmark::State& State) {
  TLogStringList& L = *Document;
  TRounds UndoRounds(State), RedoRounds(State);
  for (auto _ : State) {
    UndoRounds.Start();
    L.Undo();
    UndoRounds.Stop();
    RedoRounds.Start();
    L.Redo();
    RedoRounds.Stop();
  }
  State.counters["undo_vs_sort_up_ratio"] = UndoRounds.Best / SortUpSeconds;
  State.counters["redo_vs_sort_up_ratio"] = RedoRounds.Best / SortUpSeconds;
}

// Sort Up of a text sorted up already: the keys are read and found in order.
void SortUp_InOrder(benchmark::State& State) {
  Document->Undo();
  Document->ClearUndo();
  Sort(true);
  TRounds Rounds(State);
  for (auto _ : State) {
    Rounds.Start();
    bool Changed = Sort(true);
    Rounds.Stop();
    if (Changed) State.SkipWithError("a sorted text changed");
  }
  State.counters["vs_unsorted_sort_up_ratio"] = Rounds.Best / SortUpSeconds;
}

void Cleanup(benchmark::State& State) {
  for (auto _ : State) {
  }
  Document.reset();
}

// Registered in this order on purpose: each ratio needs its reference measured before it.
BENCHMARK(Reference_GnuSort_k1_20_1_30)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Reference_GnuSort_WholeLineField)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SortUp)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SortDown)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UndoAndRedo)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SortUp_InOrder)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Cleanup)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
