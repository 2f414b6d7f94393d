// Copy Squashed Table of a 100 MB selection of a five-column table, as the user gives it: the
// Special menu's item on a document whose whole text is selected, in the main window on the
// headless widget set, until the list is on the clipboard. Against a memcpy of the same bytes
// plus a split into lines (memchr) in the same run into one fresh block, given the memory advice
// the editor gives its large blocks: the command cannot help writing into fresh memory, and on
// some machines a fresh page costs as much as copying it many times. The same copy into memory
// touched beforehand, and into a fresh block without the advice, are reported too. Also the peak memory the command takes beside the
// selection's size. The machine is shared, so both sides are timed in processor time (user and
// system), best round of each. Processor time leaves out the wait for fresh pages that some hosts
// back only as they are first written, so the command and the reference also run in alternating
// rounds timed by the clock, with the median of each pair's ratio.
#include "MainWindowSession.h"
#include "Rss.h"
#include "platform/Menus.h"
#include "store/HugePages.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t SelectionBytes = 100 * 1000 * 1000;

// Rows of a label and four numbers, blank separated, as tabular output has them.
const std::string& Selection() {
  static const std::string Text = [] {
    std::string T;
    T.reserve(SelectionBytes + 100);
    char Line[128];
    for (long I = 0; T.size() < SelectionBytes; ++I) {
      int N = std::snprintf(Line, sizeof Line, "row%07ld %9ld %9.3f %6ld %11ld\n", I, I * 37 % 1000003,
                            static_cast<double>(I % 100000) / 7.0, I % 65536, I * 7 % 99999989);
      T.append(Line, static_cast<size_t>(N));
    }
    return T;
  }();
  return Text;
}

double CpuSecondsSoFar() {
  rusage U{};
  getrusage(RUSAGE_SELF, &U);
  return static_cast<double>(U.ru_utime.tv_sec + U.ru_stime.tv_sec) + (U.ru_utime.tv_usec + U.ru_stime.tv_usec) / 1e6;
}

// Best processor time of the rounds of Work.
template <class F>
double BestOf(benchmark::State& State, F&& Work) {
  double Best = std::numeric_limits<double>::infinity();
  for (auto _ : State) {
    const double Start = CpuSecondsSoFar();
    Work();
    const double T = CpuSecondsSoFar() - Start;
    State.SetIterationTime(T);
    Best = std::min(Best, T);
  }
  State.counters["cpu_ms"] = Best * 1e3;
  return Best;
}

// The table in the start-up document, all of it selected.
struct TSession : TMainWindowSession {
  TSession() {
    WS.OfferClipboard(ctClipboard, {{CF_PREFTEXT, Selection()}});
    Memo().PasteFromClipboard();
    Memo().Lines().ClearUndo();
    Memo().SelectAll();
    WS.OfferClipboard(ctClipboard, {});
  }
  // As the user opens the Special menu and chooses the item.
  void CopySquashedTable() {
    dynamic_cast<TMenuItem&>(*Form->FindComponent("Special")).Click();
    dynamic_cast<TMenuItem&>(*Form->FindComponent("CopySquashedTableItem")).Click();
  }
};

TSession& Session() {
  static TSession S;
  return S;
}

// The memcpy and line split, into a fresh block as the command's own is (with or without its
// advice), or into one whose pages exist before timing.
double FreshReferenceSeconds = 0, UnadvisedReferenceSeconds = 0, PretouchedReferenceSeconds = 0;

int64_t CopyAndSplit(char* Copy) {
  const std::string& Text = Selection();
  std::memcpy(Copy, Text.data(), Text.size());
  int64_t Lines = 0;
  for (const char *P = Copy, *End = P + Text.size(); (P = static_cast<const char*>(std::memchr(P, '\n', End - P))); ++P)
    ++Lines;
  return Lines;
}

void CopyAndSplitFresh(bool Advised) {
  std::unique_ptr<char, decltype(&std::free)> Copy(static_cast<char*>(std::malloc(Selection().size())), &std::free);
  if (Advised) AdviseHugePages(Copy.get(), Selection().size());
  benchmark::DoNotOptimize(CopyAndSplit(Copy.get()));
}

double FreshRounds(benchmark::State& State, bool Advised) {
  return BestOf(State, [&] { CopyAndSplitFresh(Advised); });
}

void Reference_MemcpyToFreshBlockAndLineSplit(benchmark::State& State) { FreshReferenceSeconds = FreshRounds(State, true); }
void Reference_MemcpyToUnadvisedFreshBlockAndLineSplit(benchmark::State& State) {
  UnadvisedReferenceSeconds = FreshRounds(State, false);
}

void Reference_MemcpyToPretouchedBlockAndLineSplit(benchmark::State& State) {
  std::unique_ptr<char[]> Copy(new char[Selection().size()]);
  std::memset(Copy.get(), 0, Selection().size());
  PretouchedReferenceSeconds = BestOf(State, [&] { benchmark::DoNotOptimize(CopyAndSplit(Copy.get())); });
}

void CopySquashedTable_FiveColumns(benchmark::State& State) {
  TSession& S = Session();
  const int64_t Selected = S.Memo().SelLength();
  int64_t Growth = 0;
  const double Best = BestOf(State, [&] {
    S.WS.OfferClipboard(ctClipboard, {});
    ResetPeak();
    const int64_t Before = RssBytes();
    S.CopySquashedTable();
    Growth = std::max(Growth, PeakBytes() - Before);
  });
  const size_t ListBytes = S.WS.ClipboardGetText(ctClipboard).value_or("").size();
  if (ListBytes == 0) State.SkipWithError("nothing on the clipboard");
  State.counters["vs_fresh_memcpy_and_split_ratio"] = Best / FreshReferenceSeconds;
  State.counters["vs_unadvised_fresh_memcpy_and_split_ratio"] = Best / UnadvisedReferenceSeconds;
  State.counters["vs_pretouched_memcpy_and_split_ratio"] = Best / PretouchedReferenceSeconds;
  State.counters["peak_growth_vs_selection_ratio"] = static_cast<double>(Growth) / static_cast<double>(Selected);
  State.counters["list_vs_selection_ratio"] = static_cast<double>(ListBytes) / static_cast<double>(Selected);
}

template <class F>
double WallSeconds(F&& Work) {
  const auto Start = std::chrono::steady_clock::now();
  Work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Each iteration a round of the advised fresh reference and then one of the command, by the clock.
void CopySquashedTable_AlternatingWithReference_Wall(benchmark::State& State) {
  TSession& S = Session();
  std::vector<double> Ratios;
  double Reference = 0, Command = 0;
  for (auto _ : State) {
    const double R = WallSeconds([] { CopyAndSplitFresh(true); });
    S.WS.OfferClipboard(ctClipboard, {});
    const double C = WallSeconds([&] { S.CopySquashedTable(); });
    State.SetIterationTime(C);
    Ratios.push_back(C / R);
    Reference += R;
    Command += C;
  }
  std::sort(Ratios.begin(), Ratios.end());
  const size_t N = Ratios.size();
  State.counters["vs_fresh_memcpy_and_split_wall_median_ratio"] = (Ratios[(N - 1) / 2] + Ratios[N / 2]) / 2;
  State.counters["vs_fresh_memcpy_and_split_wall_min_ratio"] = Ratios.front();
  State.counters["vs_fresh_memcpy_and_split_wall_max_ratio"] = Ratios.back();
  State.counters["command_wall_mean_ms"] = Command / static_cast<double>(N) * 1e3;
  State.counters["reference_wall_mean_ms"] = Reference / static_cast<double>(N) * 1e3;
}

// Registered in this order on purpose: the ratios need their references measured before them.
BENCHMARK(Reference_MemcpyToFreshBlockAndLineSplit)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Reference_MemcpyToUnadvisedFreshBlockAndLineSplit)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Reference_MemcpyToPretouchedBlockAndLineSplit)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CopySquashedTable_FiveColumns)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CopySquashedTable_AlternatingWithReference_Wall)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
