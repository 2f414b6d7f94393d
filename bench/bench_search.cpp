// Searching a large document: forward and backward scans for a token on the last or first line
// (case-sensitive, ignoring case, whole word) against grep over the same file, Replace All of a
// token on one line in ten with its undo and redo against sed, and a find from line 12,000,000
// against one from line 10. References run in the same process on the same bytes. The machine may
// be shared: each ratio is given by wall-clock time and by processor time (user and system, of
// the command's processes for a reference), each the best of the rounds.
#include "EditorWindow.h"
#include "FileRounds.h"
#include "headless/HeadlessWidgetSet.h"
#include "text/SrchStrs.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <string>

namespace {

using namespace filebench;

// Only the last line starts with this, only the first with FirstToken (bench/run.sh's file).
const std::string LastToken = "012499999";
const std::string FirstToken = "000000000";
// On every line whose number ends in 0.
const std::string TenthToken = "0\titem";

// Processor seconds so far of this process (RUSAGE_SELF) or of its waited-for children.
double CpuSeconds(int Who) {
  rusage U{};
  getrusage(Who, &U);
  auto Seconds = [](timeval T) { return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_usec) / 1e6; };
  return Seconds(U.ru_utime) + Seconds(U.ru_stime);
}

// Rounds timed by the wall clock (as TRounds) and by processor time.
class TTimes {
public:
  TTimes(benchmark::State& State, int Who = RUSAGE_SELF) : FWall(State), FWho(Who) {}
  void Start() {
    FCpuStart = CpuSeconds(FWho);
    FWall.Start();
  }
  void Stop() {
    FWall.Stop();
    Cpu = std::min(Cpu, CpuSeconds(FWho) - FCpuStart);
  }
  double Wall() const { return FWall.Best; }
  double Cpu = std::numeric_limits<double>::infinity();

private:
  TRounds FWall;
  int FWho;
  double FCpuStart = 0;
};

struct TBest {
  double Wall = 0, Cpu = 0;
};

// Both ratios of Times against Reference, as counters named Name_ratio and Name_cpu_ratio.
void Ratios(benchmark::State& State, const std::string& Name, const TTimes& Times, TBest Reference) {
  State.counters[Name + "_ratio"] = Times.Wall() / Reference.Wall;
  State.counters[Name + "_cpu_ratio"] = Times.Cpu / Reference.Cpu;
}

TBest TimeShell(benchmark::State& State, const std::string& Command) {
  TTimes Times(State, RUSAGE_CHILDREN);
  for (auto _ : State) {
    Times.Start();
    if (std::system(Command.c_str()) != 0) State.SkipWithError(("failed: " + Command).c_str());
    Times.Stop();
  }
  return {Times.Wall(), Times.Cpu};
}

TBest Grep, GrepNoCase, Sed, ForwardSearch, ReplaceAllTimes, FindFromLine10;

void Reference_GrepCount(benchmark::State& State) {
  Grep = TimeShell(State, "grep -cF " + LastToken + " " + SourceFile() + " > /dev/null");
}
void Reference_GrepCountNoCase(benchmark::State& State) {
  GrepNoCase = TimeShell(State, "grep -ciF " + LastToken + " " + SourceFile() + " > /dev/null");
}
void Reference_Sed(benchmark::State& State) {
  Sed = TimeShell(State, "sed 's/0\\titem/0\\tITEM/g' " + SourceFile() + " > /dev/null");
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
                  TBest Reference, int32_t WantLine) {
  TTimes Times(State);
  TElementRect Found;
  for (auto _ : State) {
    TElementPoint P = From;
    Times.Start();
    const bool Ok = SearchStrings(Doc->Edit->Lines(), P, Options, Token, Found);
    Times.Stop();
    if (!Ok || Found.Top != WantLine) State.SkipWithError("the token was not found where it is");
  }
  Ratios(State, "vs_grep", Times, Reference);
  if (Options.Contains(frWholeWord)) Ratios(State, "vs_case_sensitive", Times, ForwardSearch);
  if (Options == TFindOptions{frDown, frMatchCase}) ForwardSearch = {Times.Wall(), Times.Cpu};
}

int32_t LastLine() { return Doc->Edit->Lines().Count() - 1; }
TElementPoint End() { return {ElementX(0), Doc->Edit->Lines().Count()}; }

void Forward_MatchCase(benchmark::State& State) {
  SearchRounds(State, {}, {frDown, frMatchCase}, LastToken, Grep, LastLine());
}
void Forward_IgnoreCase(benchmark::State& State) {
  SearchRounds(State, {}, {frDown}, LastToken, GrepNoCase, LastLine());
}
void Forward_WholeWord(benchmark::State& State) {
  SearchRounds(State, {}, {frDown, frMatchCase, frWholeWord}, LastToken, Grep, LastLine());
}
void Backward_MatchCase(benchmark::State& State) {
  SearchRounds(State, End(), {frMatchCase}, FirstToken, Grep, 0);
}
void Backward_IgnoreCase(benchmark::State& State) { SearchRounds(State, End(), {}, FirstToken, GrepNoCase, 0); }

// Find next from a line: the time must not depend on where in the file that line is. Each round
// is many finds, for a time the clocks can tell.
void FindNextFromLine(benchmark::State& State) {
  const int32_t Line = static_cast<int32_t>(State.range(0));
  TTimes Times(State);
  for (auto _ : State) {
    Times.Start();
    for (int I = 0; I < 1000; ++I) {
      Doc->Edit->ChangeCaretPos(CharX(0), Line, false);
      benchmark::DoNotOptimize(Doc->Edit->Search("item", {frDown}));
    }
    Times.Stop();
  }
  if (Line == 10)
    FindFromLine10 = {Times.Wall(), Times.Cpu};
  else
    Ratios(State, "vs_line_10", Times, FindFromLine10);
}

// One round: the text is changed afterwards, and its undo is what the next benchmark times.
void ReplaceAll(benchmark::State& State) {
  TTimes Times(State);
  int32_t Count = 0;
  for (auto _ : State) {
    Doc->Edit->ChangeCaretPos(CharX(0), 0, false);
    const int64_t Before = RssBytes();
    Times.Start();
    Count = Doc->Edit->Replace(TenthToken, "0\tITEM", {frDown, frMatchCase, frReplaceAll});
    Times.Stop();
    State.counters["rss_growth_MB"] = static_cast<double>(RssBytes() - Before) / 1e6;
  }
  ReplaceAllTimes = {Times.Wall(), Times.Cpu};
  State.counters["replacements"] = Count;
  Ratios(State, "vs_sed", Times, Sed);
}

void ReplaceAllUndoRedo(benchmark::State& State) {
  // A step longer than the history's limits is not kept: then there is nothing to time.
  State.counters["undo_possible"] = Doc->Edit->Lines().CanUndo();
  TTimes Undo(State);
  TTimes Redo(State);
  for (auto _ : State) {
    Undo.Start();
    Doc->Edit->Undo();
    Undo.Stop();
    Redo.Start();
    Doc->Edit->Redo();
    Redo.Stop();
  }
  Ratios(State, "undo_vs_replace", Undo, ReplaceAllTimes);
  Ratios(State, "redo_vs_replace", Redo, ReplaceAllTimes);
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
BENCHMARK(FindNextFromLine)->Arg(10)->Arg(12000000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Reference_Sed)->Apply(FileRounds);
BENCHMARK(ReplaceAll)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceAllUndoRedo)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Cleanup)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
