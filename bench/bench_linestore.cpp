// The line store alone at scale: loading a large file into a TLineArray, writing it out, and
// inserting and deleting a line near the top and near the end (whose cost must not depend on
// where the line is), each against a raw pass over the same bytes in the same process. Linked
// against the store and base libraries only.
#include "FileRounds.h"
#include "base/Streams.h"
#include "store/LineArray.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <memory>
#include <string>

namespace {

using namespace filebench;

TBest Read;
double WriteSeconds = 0, WriteFsyncSeconds = 0;

// The lines the write and edit benchmarks work on: the last array the load benchmark made.
std::unique_ptr<TLineArray> Lines;

void Reference_ReadAndCountLines(benchmark::State& State) { Read = ReferenceRead(State); }

void Load(benchmark::State& State) {
  TimeLoads(State, Read, Lines, [](const std::string& Name) {
    auto L = std::make_unique<TLineArray>();
    TFileStream Stream(Name, fmOpenRead | fmShareDenyWrite);
    L->Load(Stream);
    return L;
  });
  State.counters["index_bytes_per_line"] = static_cast<double>(Lines->IndexBytes()) / Lines->Count();
}

void Reference_Write(benchmark::State& State) { WriteSeconds = ReferenceWrite(State, JoinedLines(*Lines), false); }
void Reference_WriteFsync(benchmark::State& State) {
  WriteFsyncSeconds = ReferenceWrite(State, JoinedLines(*Lines), true);
}

void WriteLines(benchmark::State& State, bool Fsync) {
  std::string Out = OutputFile();
  TRounds Rounds(State);
  for (auto _ : State) {
    unlink(Out.c_str());
    sync();
    Rounds.Start();
    {
      TFileStream Stream(Out, fmCreate);
      Lines->Write(Stream, "\n");
      if (Fsync) fsync(Stream.Handle());
    }
    Rounds.Stop();
  }
  if (Fsync) State.counters["write_vs_write_fsync_ratio"] = Rounds.Best / WriteFsyncSeconds;
  else State.counters["write_vs_write_ratio"] = Rounds.Best / WriteSeconds;
  if (FileSize(Out) != FileSize(SourceFile())) State.SkipWithError("the written file differs in size");
  State.SetBytesProcessed(State.iterations() * FileSize(Out));
}

void Write(benchmark::State& State) { WriteLines(State, false); }
void Write_Fsync(benchmark::State& State) { WriteLines(State, true); }

// A line inserted after the given one and deleted again: the index work of one edit.
void InsertDeleteLine(benchmark::State& State) {
  int32_t Line = static_cast<int32_t>(State.range(0));
  TRounds Rounds(State);
  for (auto _ : State) {
    Rounds.Start();
    Lines->Insert(Line + 1, "edited");
    Lines->Delete(Line + 1);
    Rounds.Stop();
  }
  State.counters["lines"] = Lines->Count();
}

void Cleanup(benchmark::State& State) {
  for (auto _ : State) {
  }
  Lines.reset();
  RemoveOutput();
}

// Registered in this order on purpose: each ratio needs its reference measured before it.
BENCHMARK(Reference_ReadAndCountLines)->Apply(FileRounds);
BENCHMARK(Load)->Apply(FileRounds);
BENCHMARK(Reference_Write)->Apply(FileRounds);
BENCHMARK(Write)->Apply(FileRounds);
BENCHMARK(Reference_WriteFsync)->Apply(FileRounds);
BENCHMARK(Write_Fsync)->Apply(FileRounds);
BENCHMARK(InsertDeleteLine)
    ->Arg(10)
    ->Arg(12000000)
    ->Iterations(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Cleanup)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
