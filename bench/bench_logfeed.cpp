// A stream of 80-byte lines read from a pipe into a log, against `wc -l`'s way of reading the same
// pipe (read and count line feeds), measured in the same run; and the memory of a log under its
// line limit with AutoDiscard after 1 and after 10 million lines, which must agree.
//
// The stream is `cat QP_BENCH_FILE` (bench/run.sh makes a 1 GB file), or else of a 200 MB file
// made here. The log is a document's control on the headless widget set, with undo off and no
// line limit, as standard input fills one. Rates are of wall time: cat is a process of its own.
// Memory freed by one case stays resident for the next, so give each AutoDiscardPeak case a
// process of its own (--benchmark_filter='AutoDiscardPeak/1000000/').
#include "EditorWindow.h"
#include "Rss.h"
#include "app/PipeReader.h"
#include "headless/HeadlessWidgetSet.h"
#include "text/LogFeed.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

THeadlessWidgetSet& WS() {
  static THeadlessWidgetSet S;
  WidgetSet = &S;
  return S;
}

std::string Line(int64_t I) {
  char Buf[96];
  std::snprintf(Buf, sizeof Buf, "%09lld\t%-12s\t%10.3f\t%8lld\t%-24s\t%11lld\n", static_cast<long long>(I), "item",
                static_cast<double>(I % 100000) / 7.0, static_cast<long long>(I % 65536), "ABCDEFGHIJKLMNOPQRST",
                static_cast<long long>(I * 7 % 99999989));
  return Buf;
}

const std::string& SampleFile() {
  static const std::string Name = [] {
    if (const char* F = std::getenv("QP_BENCH_FILE")) return std::string(F);
    std::string N = "/tmp/quillpad-bench-logfeed.txt";
    std::ofstream Out(N, std::ios::binary);
    for (int64_t I = 0; I < 2500000; ++I) Out << Line(I);
    return N;
  }();
  return Name;
}

FILE* Cat() { return popen(("cat '" + SampleFile() + "'").c_str(), "r"); }

void BM_WcL(benchmark::State& State) {
  int64_t Bytes = 0, Lines = 0;
  for (auto _ : State) {
    FILE* P = Cat();
    std::string Buffer(1 << 20, '\0');
    for (ssize_t N; (N = read(fileno(P), Buffer.data(), Buffer.size())) > 0;) {
      Bytes += N;
      for (const char *S = Buffer.data(), *E = S + N; (S = static_cast<const char*>(std::memchr(S, '\n', E - S))); ++S)
        ++Lines;
    }
    pclose(P);
  }
  benchmark::DoNotOptimize(Lines);
  State.SetBytesProcessed(Bytes);
}

void BM_PipeToLog(benchmark::State& State) {
  WS();
  int64_t Bytes = 0, Kept = 0, Rss = 0;
  for (auto _ : State) {
    TEditorWindow W;
    W.Edit->Lines().SetRecordUndo(false);
    TLogFeed Feed(*W.Edit);
    FILE* P = Cat();
    bool Ended = false;
    TPipeReader Reader(TFd(dup(fileno(P))), [&](std::string_view D) { Feed.Feed(D); },
                       [&](const std::string&) { Ended = true; });
    while (!Ended) WS().ServeHandles(1000);
    Feed.Finish();
    pclose(P);
    Bytes += Reader.BytesRead();
    Kept = Reader.BytesRead();
    Rss = RssBytes();
  }
  State.SetBytesProcessed(Bytes);
  State.counters["rss_per_byte_kept"] = static_cast<double>(Rss) / static_cast<double>(Kept);
}

// Peak memory while Lines lines pass through a log limited to 70000 with AutoDiscard.
void BM_AutoDiscardPeak(benchmark::State& State) {
  WS();
  const int64_t Lines = State.range(0);
  for (auto _ : State) {
    TEditorWindow W;
    W.Edit->Lines().SetRecordUndo(false);
    W.Edit->SetAutoDiscard(true);
    W.Edit->SetMaxLines(70000);
    TLogFeed Feed(*W.Edit);
    std::string Piece;
    ResetPeak();
    for (int64_t I = 0; I < Lines; ++I) {
      Piece += Line(I);
      if (Piece.size() >= 65536) {
        Feed.Feed(Piece);
        Piece.clear();
      }
    }
    Feed.Feed(Piece);
    State.counters["peak_mb"] = static_cast<double>(PeakBytes()) / (1 << 20);
  }
}

}  // namespace

BENCHMARK(BM_WcL)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PipeToLog)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AutoDiscardPeak)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
