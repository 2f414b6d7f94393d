// A stream of 80-byte lines read from a pipe into a log, against `wc -l`'s way of reading the same
// pipe (read and count line feeds), measured in the same run; the memory that costs against the
// bytes kept; the memory of a log under its line limit with AutoDiscard after 1 and after 10
// million lines, which must agree; and, while such a stream fills a console's log, how often the
// view shows a change and paints, and how long a key typed into the input box waits.
//
// The stream is `cat QP_BENCH_FILE` (bench/run.sh makes a 1 GB file), or else of a 200 MB file
// made here. The log is a document's control on the headless widget set (its clock the real one
// here), with undo off, no line limit and the rate limit on, as standard input fills one. Rates
// are of wall time: cat is a process of its own. Memory freed by one case stays resident for the
// next, so give each memory case a process of its own (--benchmark_filter='PipeToLog').
#include "CountingPaint.h"
#include "EditorWindow.h"
#include "Rss.h"
#include "app/PipeReader.h"
#include "headless/HeadlessWidgetSet.h"
#include "platform/Forms.h"
#include "store/HugePages.h"
#include "text/LogFeed.h"

#include <benchmark/benchmark.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

int64_t RealMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The rate limit reads this clock; the test widget set's own one stands still.
class TRealClockWidgetSet : public THeadlessWidgetSet {
public:
  int64_t GetTickCount64() override { return RealMs(); }
  // As a display connection tells of events waiting (-1: none watched).
  void SetDisplay(int Fd) { FDisplay = Fd; }
  bool WindowEventsPending() override {
    pollfd Display{FDisplay, POLLIN, 0};
    return FDisplay >= 0 && poll(&Display, 1, 0) > 0;
  }
  // One turn of the loop: ready descriptors, then the timers due by now.
  void Turn(int TimeoutMs) {
    ServeHandles(TimeoutMs);
    const int64_t Now = RealMs();
    if (FTimerClock == 0) FTimerClock = Now;
    Advance(Now - FTimerClock);
    FTimerClock = Now;
  }

private:
  int64_t FTimerClock = 0;
  int FDisplay = -1;
};

TRealClockWidgetSet& WS() {
  static TRealClockWidgetSet S;
  WidgetSet = &S;
  return S;
}

// A log filling from standard input, as TStreamFill sets one up.
void AsStandardInput(TEditLog& Log) {
  Log.Lines().SetRecordUndo(false);
  Log.SetAutoScroll(true);
  Log.SetRateLimit(true);
}

std::string Line(int64_t I) {
  char Buf[96];
  std::snprintf(Buf, sizeof Buf, "%09lld\t%-12s\t%10.3f\t%8lld\t%-24s\t%11lld\n", static_cast<long long>(I), "item",
                static_cast<double>(I % 100000) / 7.0, static_cast<long long>(I % 65536), "ABCDEFGHIJKLMNOPQRST",
                static_cast<long long>(I * 7 % 99999989));
  return Buf;
}

// Made once and kept (under a temporary name until complete), and always before any timing:
// writing it is no part of what is measured, nor should its write-back run beside a measurement.
const std::string& SampleFile() {
  static const std::string Name = [] {
    if (const char* F = std::getenv("QP_BENCH_FILE")) return std::string(F);
    std::string N = "/tmp/quillpad-bench-logfeed.txt";
    if (access(N.c_str(), R_OK) == 0) return N;
    {
      std::ofstream Out(N + ".tmp", std::ios::binary);
      for (int64_t I = 0; I < 2500000; ++I) Out << Line(I);
    }
    std::rename((N + ".tmp").c_str(), N.c_str());
    return N;
  }();
  return Name;
}

FILE* Cat() { return popen(("cat '" + SampleFile() + "'").c_str(), "r"); }

// The reference: cat's pipe read as `wc -l` reads it (large reads, line feeds counted). Returns
// the bytes read.
int64_t WcL() {
  FILE* P = Cat();
  int64_t Bytes = 0, Lines = 0;
  std::string Buffer(1 << 20, '\0');
  for (ssize_t N; (N = read(fileno(P), Buffer.data(), Buffer.size())) > 0;) {
    Bytes += N;
    for (const char *S = Buffer.data(), *E = S + N; (S = static_cast<const char*>(std::memchr(S, '\n', E - S))); ++S)
      ++Lines;
  }
  pclose(P);
  benchmark::DoNotOptimize(Lines);
  return Bytes;
}

void BM_WcL(benchmark::State& State) {
  SampleFile();
  int64_t Bytes = 0;
  for (auto _ : State) Bytes += WcL();
  State.SetBytesProcessed(Bytes);
}

double SecondsSince(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Writes a byte into each page of Bytes of fresh memory, as the kernel's copy from a pipe does.
double FreshMemorySeconds(int64_t Bytes) {
  auto Size = static_cast<size_t>(Bytes);
  std::unique_ptr<char, decltype(&std::free)> Memory(static_cast<char*>(AllocateHugeFrames(Size)), &std::free);
  if (!Memory) return 0;
  const auto Start = std::chrono::steady_clock::now();
  for (size_t I = 0; I < Size; I += 4096) Memory.get()[I] = 1;
  benchmark::DoNotOptimize(Memory.get());
  return SecondsSince(Start);
}

// Each iteration times the reference just before the log, so that both see the same load; the
// log's time runs, as the reference's does, from starting cat to its end (not the window's
// making or freeing). Run it in a process of its own: the first iteration's memory is all fresh,
// as a user's is.
void BM_PipeToLog(benchmark::State& State) {
  WS();
  SampleFile();
  int64_t Bytes = 0, Kept = 0, Grown = 0, Lines = 0, IndexBytes = 0, BlockBytes = 0;
  double Reference = 0, Log = 0, Fresh = 0;
  for (auto _ : State) {
    const auto ReferenceStart = std::chrono::steady_clock::now();
    WcL();
    Reference += SecondsSince(ReferenceStart);
    const int64_t Before = RssBytes();
    TEditorWindow W;
    AsStandardInput(*W.Edit);
    TLogFeed Feed(*W.Edit);
    const auto Start = std::chrono::steady_clock::now();
    FILE* P = Cat();
    bool Ended = false;
    TPipeReader Reader(TFd(dup(fileno(P))), [&](std::string_view D) { Feed.Feed(D); },
                       [&](const std::string&) { Ended = true; }, [&](size_t Want) { return Feed.Room(Want); });
    while (!Ended) WS().Turn(1000);
    Feed.Finish();
    pclose(P);
    const double Seconds = SecondsSince(Start);
    State.SetIterationTime(Seconds);
    Log += Seconds;
    Bytes += Reader.BytesRead();
    Kept = Reader.BytesRead();
    Grown = RssBytes() - Before;
    Lines = W.Edit->Lines().Count();
    IndexBytes = W.Edit->Lines().Storage().IndexBytes();
    BlockBytes = W.Edit->Lines().Storage().BlockBytes();
    // After the log, which still holds its memory: fresh memory, as the log's was.
    Fresh += FreshMemorySeconds(Kept);
  }
  State.SetBytesProcessed(Bytes);
  // Throughput against the reference's in the same iterations (target at least 0.5).
  State.counters["rate_per_wc_l"] = Reference / Log;
  // A floor no reader that keeps the text can go below, which the reference never pays: the time
  // to map as much fresh memory as the log keeps (huge pages asked for), against the reference's
  // time. Above 2, the target is out of reach on this machine for the memory alone.
  State.counters["fresh_memory_per_wc_l"] = Fresh / Reference;
  // Resident memory the log added, against the bytes it keeps (target at most 1.25).
  State.counters["rss_per_byte_kept"] = static_cast<double>(Grown) / static_cast<double>(Kept);
  State.counters["block_per_byte_kept"] = static_cast<double>(BlockBytes) / static_cast<double>(Kept);
  State.counters["index_bytes_per_line"] = static_cast<double>(IndexBytes) / static_cast<double>(Lines);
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

int64_t RealUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// What the display would paint after a turn of the loop: the area invalidated since the last.
bool PaintInvalid(TCustomControl& Control) {
  if (THeadlessWidgetSet::NativeOf(Control).Invalid.empty()) return false;
  PaintCounting(Control, false);
  return true;
}

double Percentile(std::vector<int64_t> V, double P) {
  if (V.empty()) return 0;
  std::sort(V.begin(), V.end());
  return static_cast<double>(V[static_cast<size_t>(P * static_cast<double>(V.size() - 1))]);
}

// While cat fills a console's log, a key every 5 ms into its input box (from another thread,
// through a pipe the loop watches and that tells of window events waiting, as a display's
// connection does): how long each key waits until the box has handled it, in the first tenth
// of the stream (a small log) and in the last (a large one); how often the view shows a change
// and how often it paints (each key brings the box and the log's end into view). With the rate
// limit (Arg 1) and without (Arg 0).
void BM_TypingWhileStreaming(benchmark::State& State) {
  WS();
  const bool Limit = State.range(0) != 0;
  std::vector<int64_t> Idle, Small, Large;  // microseconds
  int64_t Shown = 0, Paints = 0, Lines = 0, Ms = 0;
  SampleFile();
  for (auto _ : State) {
    TEditorWindow W;
    AsStandardInput(*W.Edit);
    W.Edit->SetRateLimit(Limit);
    W.Edit->SetFocus();
    W.Edit->SetAcceptingInput(true);
    PaintCounting(*W.Edit, true);  // shown on screen: from now on it scrolls to follow the output
    W.Edit->OnChange = [&](TObject*) { ++Shown; };
    TLogFeed Feed(*W.Edit);
    int Keyboard[2];
    if (pipe(Keyboard) != 0) return State.SkipWithError("no pipe");
    TFd KeysIn(Keyboard[0]), KeysOut(Keyboard[1]);
    std::atomic<bool> Stop{false};
    std::thread Typist([&] {
      while (!Stop) {
        int64_t T = RealUs();
        if (write(KeysOut.Get(), &T, sizeof T) != sizeof T) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    std::ifstream Sample(SampleFile(), std::ios::binary | std::ios::ate);
    const int64_t Total = Sample.tellg();
    const TPipeReader* Streaming = nullptr;
    // Every key waiting is taken before the stream's next turn, as the window's events come
    // before a watched descriptor; the stream's turn ends early when one waits.
    WS().SetDisplay(KeysIn.Get());
    auto Keys = WS().WatchHandle(KeysIn.Get(), false, [&] {
      for (int64_t Typed; WS().WindowEventsPending() && read(KeysIn.Get(), &Typed, sizeof Typed) == sizeof Typed;) {
        WS().PressKey(*W.Form, VK_A, {}, "a");
        const int64_t Waited = RealUs() - Typed;
        if (!Streaming) Idle.push_back(Waited);
        else if (Streaming->BytesRead() < Total / 10) Small.push_back(Waited);
        else if (Streaming->BytesRead() > Total / 10 * 9) Large.push_back(Waited);
      }
    });
    // The reference: the same keys into a window with nothing else to do, on the same machine.
    for (const int64_t Until = RealMs() + 2000; RealMs() < Until;) WS().Turn(100);
    FILE* P = Cat();
    bool Ended = false;
    TPipeReader Reader(TFd(dup(fileno(P))), [&](std::string_view D) { Feed.Feed(D); },
                       [&](const std::string&) { Ended = true; }, [&](size_t Want) { return Feed.Room(Want); });
    Streaming = &Reader;
    const int64_t Start = RealMs();
    while (!Ended) {
      WS().Turn(1000);
      Paints += PaintInvalid(*W.Edit);
    }
    Ms += RealMs() - Start;
    Stop = true;
    Typist.join();
    WS().SetDisplay(-1);
    Feed.Finish();
    pclose(P);
    Lines += W.Edit->Lines().Count();
  }
  const double Seconds = static_cast<double>(Ms) / 1000;
  State.counters["shown_per_s"] = static_cast<double>(Shown) / Seconds;
  State.counters["paints_per_s"] = static_cast<double>(Paints) / Seconds;
  State.counters["lines_per_shown"] = static_cast<double>(Lines) / static_cast<double>(std::max<int64_t>(Shown, 1));
  // Against the 10 ms the rate limit allows between two shown changes, and against the same
  // keys into an idle window (what the machine's load alone costs them).
  State.counters["key_p50_large_log_per_10ms"] = Percentile(Large, 0.5) / 10000;
  State.counters["key_p90_large_log_per_10ms"] = Percentile(Large, 0.9) / 10000;
  State.counters["key_p90_idle_per_10ms"] = Percentile(Idle, 0.9) / 10000;
  State.counters["key_p90_small_over_idle"] = Percentile(Small, 0.9) / std::max(Percentile(Idle, 0.9), 1.0);
  State.counters["key_p90_large_over_small"] = Percentile(Large, 0.9) / std::max(Percentile(Small, 0.9), 1.0);
}

}  // namespace

BENCHMARK(BM_TypingWhileStreaming)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_WcL)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PipeToLog)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_AutoDiscardPeak)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
