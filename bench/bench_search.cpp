// Searching a large document: forward and backward scans for a token on the last or first line
// (case-sensitive, ignoring case, whole word) against grep over the same file, Replace All of a
// token on one line in ten with its undo and redo against sed, and a find from line 12,000,000
// against one from line 10. References run in the same process on the same bytes.
#include "EditorWindow.h"
#include "FileRounds.h"
#include "headless/HeadlessWidgetSet.h"
#include "text/SrchStrs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace filebench;

// Only the last line starts with this, only the first with FirstToken (bench/run.sh's file).
const std::string LastToken = "012499999";
const std::string FirstToken = "000000000";
// On every line whose number ends in 0.
const std::string TenthToken = "0\titem";

double GrepSeconds = 0, GrepNoCaseSeconds = 0, SedSeconds = 0, ForwardSeconds = 0, ReplaceSeconds = 0;

void Reference_GrepCount(benchmark::State& State) {
  GrepSeconds = TimeCommand(State, "grep -cF " + LastToken + " " + SourceFile() + " > /dev/null");
}
void Reference_GrepCountNoCase(benchmark::State& State) {
  GrepNoCaseSeconds = TimeCommand(State, "grep -ciF " + LastToken + " " + SourceFile() + " > /dev/null");
}
void Reference_Sed(benchmark::State& State) {
  SedSeconds = TimeCommand(State, "sed 's/0\\titem/0\\tITEM/g' " + SourceFile() + " > /dev/null");
}

THeadlessWidgetSet Widgets;

// The editor in a form of do-nothing windows, holding the file.
struct TDocument : TEditorWindow {
  TDocument() {
    Edit->Lines().SetRecordUndo(false);
    Edit->Lines().LoadFromFile(SourceFile());
    Edit->Lines().SetRecordUndo(true);
  }
};
std::unique_ptr<TDocument> Doc;

void Load(benchmark::State& State) {
  WidgetSet = &Widgets;
  for (auto _ : State) Doc = std::make_unique<TDocument>();
  State.counters["lines"] = Doc->Edit->Lines().Count();
}

// One search over the whole document per round; the ratio is against Reference.
void SearchRounds(benchmark::State& State, TElementPoint From, TFindOptions Options, const std::string& Token,
                  double Reference, int32_t WantLine) {
  TRounds Rounds(State);
  TElementRect Found;
  for (auto _ : State) {
    TElementPoint P = From;
    Rounds.Start();
    const bool Ok = SearchStrings(Doc->Edit->Lines(), P, Options, Token, Found);
    Rounds.Stop();
    if (!Ok || Found.Top != WantLine) State.SkipWithError("the token was not found where it is");
  }
  State.counters["vs_grep_ratio"] = Rounds.Best / Reference;
  if (Options.Contains(frWholeWord)) State.counters["vs_case_sensitive_ratio"] = Rounds.Best / ForwardSeconds;
  if (Options == TFindOptions{frDown, frMatchCase}) ForwardSeconds = Rounds.Best;
}

int32_t LastLine() { return Doc->Edit->Lines().Count() - 1; }
TElementPoint End() { return {ElementX(0), Doc->Edit->Lines().Count()}; }

void Forward_MatchCase(benchmark::State& State) {
  SearchRounds(State, {}, {frDown, frMatchCase}, LastToken, GrepSeconds, LastLine());
}
void Forward_IgnoreCase(benchmark::State& State) {
  SearchRounds(State, {}, {frDown}, LastToken, GrepNoCaseSeconds, LastLine());
}
void Forward_WholeWord(benchmark::State& State) {
  SearchRounds(State, {}, {frDown, frMatchCase, frWholeWord}, LastToken, GrepSeconds, LastLine());
}
void Backward_MatchCase(benchmark::State& State) {
  SearchRounds(State, End(), {frMatchCase}, FirstToken, GrepSeconds, 0);
}
void Backward_IgnoreCase(benchmark::State& State) { SearchRounds(State, End(), {}, FirstToken, GrepNoCaseSeconds, 0); }

// Find next from a line: the time must not depend on where in the file that line is.
void FindNextFromLine(benchmark::State& State) {
  const int32_t Line = static_cast<int32_t>(State.range(0));
  for (auto _ : State) {
    Doc->Edit->ChangeCaretPos(CharX(0), Line, false);
    benchmark::DoNotOptimize(Doc->Edit->Search("item", {frDown}));
  }
}

// One round: the text is changed afterwards, and its undo is what the next benchmark times.
void ReplaceAll(benchmark::State& State) {
  TRounds Rounds(State);
  int32_t Count = 0;
  for (auto _ : State) {
    Doc->Edit->ChangeCaretPos(CharX(0), 0, false);
    const int64_t Before = RssBytes();
    Rounds.Start();
    Count = Doc->Edit->Replace(TenthToken, "0\tITEM", {frDown, frMatchCase, frReplaceAll});
    Rounds.Stop();
    State.counters["rss_growth_MB"] = static_cast<double>(RssBytes() - Before) / 1e6;
  }
  ReplaceSeconds = Rounds.Best;
  State.counters["replacements"] = Count;
  State.counters["vs_sed_ratio"] = Rounds.Best / SedSeconds;
}

void ReplaceAllUndoRedo(benchmark::State& State) {
  // A step longer than the history's limits is not kept: then there is nothing to time.
  State.counters["undo_possible"] = Doc->Edit->Lines().CanUndo();
  TRounds Undo(State);
  double RedoBest = 1e9;
  for (auto _ : State) {
    Undo.Start();
    Doc->Edit->Undo();
    Undo.Stop();
    const auto T = std::chrono::steady_clock::now();
    Doc->Edit->Redo();
    RedoBest = std::min(RedoBest, std::chrono::duration<double>(std::chrono::steady_clock::now() - T).count());
  }
  State.counters["undo_vs_replace_ratio"] = Undo.Best / ReplaceSeconds;
  State.counters["redo_vs_replace_ratio"] = RedoBest / ReplaceSeconds;
}

void Cleanup(benchmark::State& State) {
  for (auto _ : State) {
  }
  Doc.reset();
}

// Registered in this order on purpose: each ratio needs its reference measured before it.
BENCHMARK(Reference_GrepCount)->Apply(FileRounds);
BENCHMARK(Reference_GrepCountNoCase)->Apply(FileRounds);
BENCHMARK(Load)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Forward_MatchCase)->Apply(FileRounds);
BENCHMARK(Forward_IgnoreCase)->Apply(FileRounds);
BENCHMARK(Forward_WholeWord)->Apply(FileRounds);
BENCHMARK(Backward_MatchCase)->Apply(FileRounds);
BENCHMARK(Backward_IgnoreCase)->Apply(FileRounds);
BENCHMARK(FindNextFromLine)->Arg(10)->Arg(12000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Reference_Sed)->Apply(FileRounds);
BENCHMARK(ReplaceAll)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceAllUndoRedo)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Cleanup)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
