// What the file benchmarks share: the sample file, rounds judged by their best, and the raw read
// and write passes over the same bytes that their ratios compare with.
//
// The file is named by QP_BENCH_FILE (bench/run.sh makes it). Times are wall-clock per round.
// This machine is shared and its disk noisy, so ratios compare the best round of each side
// (noise only ever adds time); the Time column is the mean.
#pragma once

#include "Rss.h"
#include "store/HugePages.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace filebench {

inline std::string SourceFile() {
  const char* F = std::getenv("QP_BENCH_FILE");
  if (!F) throw std::runtime_error("QP_BENCH_FILE is not set (use bench/run.sh)");
  return F;
}
inline std::string OutputFile() { return SourceFile() + ".out"; }

inline int64_t FileSize(const std::string& Name) {
  struct stat St;
  return stat(Name.c_str(), &St) == 0 ? St.st_size : 0;
}

// Every round of a benchmark on the file is one manually timed iteration.
inline void FileRounds(benchmark::internal::Benchmark* B) {
  B->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// CPU seconds of every thread of the process so far.
inline double ProcessCpuSeconds() {
  timespec T;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) * 1e-9;
}

// Times the rounds of one benchmark; the best round is what ratios use. The CPU time of all the
// process's threads is kept too: on a loaded machine it is steadier than the wall clock.
class TRounds {
public:
  explicit TRounds(benchmark::State& State) : FState(State) {}
  void Start() {
    FStartCpu = ProcessCpuSeconds();
    FStart = std::chrono::steady_clock::now();
  }
  void Stop() {
    double T = std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
    FState.SetIterationTime(T);
    Best = std::min(Best, T);
    BestCpu = std::min(BestCpu, ProcessCpuSeconds() - FStartCpu);
  }
  double Best = std::numeric_limits<double>::infinity();
  double BestCpu = std::numeric_limits<double>::infinity();

private:
  benchmark::State& FState;
  std::chrono::steady_clock::time_point FStart;
  double FStartCpu = 0;
};

// Best seconds of a shell command over the rounds.
inline double TimeCommand(benchmark::State& State, const std::string& Command) {
  TRounds Rounds(State);
  for (auto _ : State) {
    Rounds.Start();
    if (std::system(Command.c_str()) != 0) State.SkipWithError(("failed: " + Command).c_str());
    Rounds.Stop();
  }
  return Rounds.Best;
}

struct TFd {
  int Fd;
  ~TFd() {
    if (Fd >= 0) close(Fd);
  }
};

// What any loader must do at least: read() the file into one fresh buffer, with the memory advice
// the store gives its blocks, and find its line ends.
inline int64_t ReadAndCountLines(const std::string& Name) {
  TFd F{open(Name.c_str(), O_RDONLY)};
  struct stat St;
  if (F.Fd < 0 || fstat(F.Fd, &St) != 0) throw std::runtime_error("cannot open " + Name);
  std::unique_ptr<char, decltype(&std::free)> Buffer(static_cast<char*>(std::malloc(St.st_size)), &std::free);
  AdviseHugePages(Buffer.get(), static_cast<size_t>(St.st_size));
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

// The best wall and CPU seconds of a reference's rounds.
struct TBest {
  double Wall = 0, Cpu = 0;
};

// The rounds of the read reference.
inline TBest ReferenceRead(benchmark::State& State) {
  std::string Name = SourceFile();
  ReadAndCountLines(Name);  // the first large allocation of a process costs extra: not here
  TRounds Rounds(State);
  int64_t Lines = 0;
  for (auto _ : State) {
    Rounds.Start();
    Lines = ReadAndCountLines(Name);
    Rounds.Stop();
  }
  State.counters["lines"] = static_cast<double>(Lines);
  State.SetBytesProcessed(State.iterations() * FileSize(Name));
  return {Rounds.Best, Rounds.BestCpu};
}

// Times Load (which reads the sample file into a new T) over the rounds, the previous result
// freed first, and reports its wall and CPU time against the read reference's (Read) and the
// memory it took against the file's size. Result holds the last load.
template <class T, class LoadFn>
void TimeLoads(benchmark::State& State, TBest Read, std::unique_ptr<T>& Result, LoadFn Load) {
  const std::string Name = SourceFile();
  TRounds Rounds(State);
  int64_t Growth = 0, PeakGrowth = 0;
  for (auto _ : State) {
    Result.reset();
    int64_t Before = RssBytes();
    ResetPeak();
    Rounds.Start();
    std::unique_ptr<T> Loaded = Load(Name);
    Rounds.Stop();
    Growth = std::max(Growth, RssBytes() - Before);
    PeakGrowth = std::max(PeakGrowth, PeakBytes() - Before);
    Result = std::move(Loaded);
  }
  int64_t Size = FileSize(Name);
  State.counters["lines"] = Result->Count();
  State.counters["load_vs_read_ratio"] = Rounds.Best / Read.Wall;
  State.counters["load_vs_read_cpu_ratio"] = Rounds.BestCpu / Read.Cpu;
  State.counters["rss_growth_MB"] = static_cast<double>(Growth) / 1e6;
  State.counters["rss_growth_vs_file_ratio"] = static_cast<double>(Growth) / static_cast<double>(Size);
  // The highest the load took on its way, which is what decides whether a file fits at all.
  State.counters["peak_growth_vs_file_ratio"] = static_cast<double>(PeakGrowth) / static_cast<double>(Size);
  State.SetBytesProcessed(State.iterations() * Size);
}

// The lines of a store, each followed by a line feed: the bytes saving it writes.
template <class TLines>
std::string JoinedLines(const TLines& Lines) {
  std::string Text;
  Text.reserve(static_cast<size_t>(FileSize(SourceFile())));
  for (int32_t I = 0, N = Lines.Count(); I < N; ++I) {
    Text += Lines.View(I);
    Text += '\n';
  }
  return Text;
}

// The rounds of the write reference: Text handed to write() a mebibyte at a time (one call for
// the whole gigabyte is slower here, which would flatter the store); returns the best.
inline double ReferenceWrite(benchmark::State& State, const std::string& Text, bool Fsync) {
  constexpr size_t Chunk = 1 << 20;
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
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(Text.size()));
  return Rounds.Best;
}

// Removes what the benchmarks wrote.
inline void RemoveOutput() {
  unlink(OutputFile().c_str());
  unlink((OutputFile() + ".bak").c_str());
}

}  // namespace filebench
