// Line store at scale: loading, saving and undo on a large file, each against a raw reference
// pass over the same bytes measured in the same process.
//
// The file is named by QP_BENCH_FILE (bench/run.sh makes it). Times are wall-clock per round.
// This machine is shared and its disk noisy, so the *_ratio counters compare the best round of
// each side (noise only ever adds time); the Time column is the mean.
#include "text/LogStringList.h"
#include "Rss.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

std::string SourceFile() {
  const char* F = std::getenv("QP_BENCH_FILE");
  if (!F) throw std::runtime_error("QP_BENCH_FILE is not set (use bench/run.sh)");
  return F;
}
std::string OutputFile() { return SourceFile() + ".out"; }

int64_t FileSize(const std::string& Name) {
  struct stat St;
  return stat(Name.c_str(), &St) == 0 ? St.st_size : 0;
}

// Times the rounds of one benchmark; the best round is what ratios use.
class TRounds {
public:
  explicit TRounds(benchmark::State& State) : FState(State) {}
  void Start() { FStart = std::chrono::steady_clock::now(); }
  void Stop() {
    double T = std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
    FState.SetIterationTime(T);
    Best = std::min(Best, T);
  }
  double Best = std::numeric_limits<double>::infinity();

private:
  benchmark::State& FState;
  std::chrono::steady_clock::time_point FStart;
};

// Best seconds of the reference passes.
double ReadSeconds = 0, WriteSeconds = 0, WriteFsyncSeconds = 0;

// The document the save and undo benchmarks work on: the last one the load benchmark made.
std::unique_ptr<TLogStringList> Document;

struct TFd {
  int Fd;
  ~TFd() {
    if (Fd >= 0) close(Fd);
  }
};

// What any loader must do at least: read() the file into one buffer and find its line ends.
int64_t ReadAndCountLines(const std::string& Name) {
  TFd F{open(Name.c_str(), O_RDONLY)};
  struct stat St;
  if (F.Fd < 0 || fstat(F.Fd, &St) != 0) throw std::runtime_error("cannot open " + Name);
  std::unique_ptr<char, decltype(&std::free)> Buffer(static_cast<char*>(std::malloc(St.st_size)), &std::free);
  int64_t Got = 0;
  while (Got < St.st_size) {
    ssize_t N = read(F.Fd, Buffer.get() + Got, St.st_size - Got);
    if (N <= 0) break;
    Got += N;
  }
  int64_t Lines = 0;
  for (const char *P = Buffer.get(), *End = P + Got;
       (P = static_cast<const char*>(std::memchr(P, '\n', End - P))); ++P)
    ++Lines;
  return Lines;
}

void Reference_ReadAndCountLines(benchmark::State& State) {
  std::string Name = SourceFile();
  ReadAndCountLines(Name);  // the first large allocation of a process costs extra: not here
  TRounds Rounds(State);
  int64_t Lines = 0;
  for (auto _ : State) {
    Rounds.Start();
    Lines = ReadAndCountLines(Name);
    Rounds.Stop();
  }
  ReadSeconds = Rounds.Best;
  State.counters["lines"] = static_cast<double>(Lines);
  State.SetBytesProcessed(State.iterations() * FileSize(Name));
}

// As a document loads: recording off, then on.
void LoadFromFile_RecordingOff(benchmark::State& State) {
  std::string Name = SourceFile();
  TRounds Rounds(State);
  int64_t Growth = 0;
  for (auto _ : State) {
    Document.reset();
    int64_t Before = RssBytes();
    Rounds.Start();
    auto L = std::make_unique<TLogStringList>();
    L->SetRecordUndo(false);
    L->LoadFromFile(Name);
    L->SetRecordUndo(true);
    Rounds.Stop();
    Growth = std::max(Growth, RssBytes() - Before);
    Document = std::move(L);
  }
  int64_t Size = FileSize(Name);
  State.counters["lines"] = Document->Count();
  State.counters["load_vs_read_ratio"] = Rounds.Best / ReadSeconds;
  State.counters["rss_growth_MB"] = static_cast<double>(Growth) / 1e6;
  State.counters["rss_growth_vs_file_ratio"] = static_cast<double>(Growth) / static_cast<double>(Size);
  State.SetBytesProcessed(State.iterations() * Size);
}

// The same bytes the store writes, prepared in one buffer and handed to write() a mebibyte at a
// time (one call for the whole gigabyte is slower here, which would flatter the store).
void RawWrite(benchmark::State& State, bool Fsync) {
  constexpr size_t Chunk = 1 << 20;
  std::string Text;
  Text.reserve(static_cast<size_t>(FileSize(SourceFile())));
  for (int32_t I = 0, N = Document->Count(); I < N; ++I) {
    Text += Document->View(I);
    Text += '\n';
  }
  std::string Out = OutputFile();
  TRounds Rounds(State);
  for (auto _ : State) {
    unlink(Out.c_str());
    sync();  // no writeback left over from the round before
    Rounds.Start();
    {
      TFd F{open(Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
      for (size_t Done = 0; Done < Text.size();) {
        ssize_t N = write(F.Fd, Text.data() + Done, std::min(Text.size() - Done, Chunk));
        if (N <= 0) throw std::runtime_error("write failed");
        Done += static_cast<size_t>(N);
      }
      if (Fsync) fsync(F.Fd);
    }
    Rounds.Stop();
  }
  (Fsync ? WriteFsyncSeconds : WriteSeconds) = Rounds.Best;
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(Text.size()));
}

void Reference_Write(benchmark::State& State) { RawWrite(State, false); }
void Reference_WriteFsync(benchmark::State& State) { RawWrite(State, true); }

// With a backup each round also replaces the previous round's backup, as a second save does.
// Both saves are durable (synced before the new file takes the name), so write + fsync is their
// like-for-like reference; the ratio to a bare write() shows what durability costs here.
void SaveToFileEnh(benchmark::State& State, bool Backup) {
  std::string Out = OutputFile();
  TRounds Rounds(State);
  for (auto _ : State) {
    if (!Backup) unlink(Out.c_str());
    sync();
    Rounds.Start();
    Document->SaveToFileEnh(Out, Backup, false);
    Rounds.Stop();
  }
  State.counters["save_vs_write_fsync_ratio"] = Rounds.Best / WriteFsyncSeconds;
  State.counters["save_vs_write_ratio"] = Rounds.Best / WriteSeconds;
  if (FileSize(Out) != FileSize(SourceFile())) State.SkipWithError("the saved file differs in size");
  State.SetBytesProcessed(State.iterations() * FileSize(Out));
}

void Save_NoBackup(benchmark::State& State) { SaveToFileEnh(State, false); }
void Save_Backup(benchmark::State& State) { SaveToFileEnh(State, true); }

// One editor step on one line (caret items included), then its undo, which is what is timed;
// the next step drops the undone one.
void UndoOneLineStep(benchmark::State& State) {
  int32_t Line = static_cast<int32_t>(State.range(0));
  TLogStringList& L = *Document;
  TPoint Caret{0, Line};
  L.GetPointVar = [&] { return Caret; };
  TRounds Rounds(State);
  for (auto _ : State) {
    L.BeginUpdate();
    L.Put(Line, "edited " + L.Get(Line));
    L.Insert(Line + 1, "");
    L.EndUpdate();
    Rounds.Start();
    L.Undo();
    Rounds.Stop();
  }
  L.GetPointVar = nullptr;
  L.ClearUndo();
  State.counters["lines"] = L.Count();
}

void Cleanup(benchmark::State& State) {
  for (auto _ : State) {
  }
  Document.reset();
  unlink(OutputFile().c_str());
  unlink((OutputFile() + ".bak").c_str());
}

// Registered in this order on purpose: each ratio needs its reference measured before it.
void FileRounds(benchmark::internal::Benchmark* B) {
  B->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(Reference_ReadAndCountLines)->Apply(FileRounds);
BENCHMARK(LoadFromFile_RecordingOff)->Apply(FileRounds);
BENCHMARK(Reference_Write)->Apply(FileRounds);
BENCHMARK(Reference_WriteFsync)->Apply(FileRounds);
BENCHMARK(Save_NoBackup)->Apply(FileRounds);
BENCHMARK(Save_Backup)->Apply(FileRounds);
BENCHMARK(UndoOneLineStep)
    ->Arg(10)
    ->Arg(12000000)
    ->Iterations(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Cleanup)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
