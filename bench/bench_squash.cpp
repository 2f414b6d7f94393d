// Copy Squashed Table of a 100 MB selection of a five-column table: the selection written into
// the reader's block, read as a table and the list written back, against a memcpy of the same
// bytes plus a split into lines (memchr) in the same run, and the peak memory it takes beside
// the selection's size.
#include "Rss.h"
#include "app/SquashedTable.h"
#include "app/TextStream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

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

double Seconds(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

double ReferenceSeconds = 0;

void Reference_MemcpyAndLineSplit(benchmark::State& State) {
  const std::string& Text = Selection();
  std::unique_ptr<char[]> Copy(new char[Text.size()]);
  std::memset(Copy.get(), 0, Text.size());  // the pages exist before timing, as the heap's do
  double Best = std::numeric_limits<double>::infinity();
  int64_t Lines = 0;
  for (auto _ : State) {
    auto Start = std::chrono::steady_clock::now();
    std::memcpy(Copy.get(), Text.data(), Text.size());
    Lines = 0;
    for (const char *P = Copy.get(), *End = P + Text.size(); (P = static_cast<const char*>(std::memchr(P, '\n', End - P)));
         ++P)
      ++Lines;
    double T = Seconds(Start);
    State.SetIterationTime(T);
    Best = std::min(Best, T);
  }
  benchmark::DoNotOptimize(Lines);
  ReferenceSeconds = Best;
}

void SquashTable_FiveColumns(benchmark::State& State) {
  const std::string& Text = Selection();
  double Best = std::numeric_limits<double>::infinity();
  int64_t Growth = 0, OutBytes = 0;
  for (auto _ : State) {
    ResetPeak();
    const int64_t Before = RssBytes();
    auto Start = std::chrono::steady_clock::now();
    {
      TTextStream Reader;
      Reader.PutString(Text);
      Reader.PutString(std::string_view("\0", 1));
      SquashTable(Reader);
      OutBytes = Reader.GetSize();
    }
    double T = Seconds(Start);
    State.SetIterationTime(T);
    Best = std::min(Best, T);
    Growth = std::max(Growth, PeakBytes() - Before);
  }
  State.counters["vs_memcpy_and_split_ratio"] = Best / ReferenceSeconds;
  State.counters["peak_growth_vs_selection_ratio"] = static_cast<double>(Growth) / static_cast<double>(Text.size());
  State.counters["list_vs_selection_ratio"] = static_cast<double>(OutBytes) / static_cast<double>(Text.size());
}

BENCHMARK(Reference_MemcpyAndLineSplit)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SquashTable_FiveColumns)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
