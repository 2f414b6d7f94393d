// A document's lines at scale: loading, saving (with and without a backup) and undo of a
// TLogStringList on a large file, each against a raw reference pass over the same bytes measured
// in the same process (bench_linestore measures the line store beneath it alone).
#include "FileRounds.h"
#include "text/LogStringList.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <memory>
#include <string>

namespace {

using namespace filebench;

// Best seconds of the reference passes.
TBest Read;
double WriteSeconds = 0, WriteFsyncSeconds = 0;

// The document the save and undo benchmarks work on: the last one the load benchmark made.
std::unique_ptr<TLogStringList> Document;

void Reference_ReadAndCountLines(benchmark::State& State) { Read = ReferenceRead(State); }

// As a document loads: recording off, then on.
void LoadFromFile_RecordingOff(benchmark::State& State) {
  TimeLoads(State, Read, Document, [](const std::string& Name) {
    auto L = std::make_unique<TLogStringList>();
    L->SetRecordUndo(false);
    L->LoadFromFile(Name);
    L->SetRecordUndo(true);
    return L;
  });
}

void Reference_Write(benchmark::State& State) { WriteSeconds = ReferenceWrite(State, JoinedLines(*Document), false); }
void Reference_WriteFsync(benchmark::State& State) {
  WriteFsyncSeconds = ReferenceWrite(State, JoinedLines(*Document), true);
}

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
  RemoveOutput();
}

// Registered in this order on purpose: each ratio needs its reference measured before it.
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
