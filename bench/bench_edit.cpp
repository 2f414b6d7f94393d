// Editing at scale: pasting a 1 GB text of 12.5 M lines into an empty line store and into an
// empty TEditLog, undoing and redoing that paste, copying the whole text, and single editing
// commands near the top and near the end of such a text; each against a reference pass over the
// same bytes in the same process (a memcpy into fresh memory and a memchr pass over the copy).
//
// The text is the file named by QP_BENCH_FILE (bench/run.sh makes it). Ratios compare the best
// round of each side (noise only ever adds time); the Time column is the mean.
#include "EditorWindow.h"
#include "Rss.h"
#include "headless/HeadlessWidgetSet.h"
#include "text/Huge.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int32_t NearLine = 10;
constexpr int32_t FarLine = 12000000;

std::string SourceFile() {
  const char* F = std::getenv("QP_BENCH_FILE");
  if (!F) throw std::runtime_error("QP_BENCH_FILE is not set (use bench/run.sh)");
  return F;
}

// The file's bytes, as a paste would bring them.
const std::string& Text() {
  static const std::string T = [] {
    std::ifstream In(SourceFile(), std::ios::binary | std::ios::ate);
    std::string S(static_cast<size_t>(In.tellg()), '\0');
    In.seekg(0);
    if (!In.read(S.data(), static_cast<std::streamsize>(S.size()))) throw std::runtime_error("cannot read the text");
    return S;
  }();
  return T;
}

template <class F>
double Seconds(F&& Work) {
  auto Start = std::chrono::steady_clock::now();
  Work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Best round of the reference: what any paste or copy must do at least.
double CopySplitSeconds = 0;

void Reference_MemcpyAndMemchr(benchmark::State& State) {
  const std::string& T = Text();
  int64_t Lines = 0;
  double Best = std::numeric_limits<double>::infinity();
  for (auto _ : State) {
    double S = Seconds([&] {
      std::unique_ptr<char, decltype(&std::free)> Copy(static_cast<char*>(std::malloc(T.size())), &std::free);
      std::memcpy(Copy.get(), T.data(), T.size());
      Lines = 0;
      for (const char *P = Copy.get(), *End = P + T.size();
           (P = static_cast<const char*>(std::memchr(P, '\n', static_cast<size_t>(End - P)))); ++P)
        ++Lines;
    });
    State.SetIterationTime(S);
    Best = std::min(Best, S);
  }
  CopySplitSeconds = Best;
  State.counters["lines"] = static_cast<double>(Lines);
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(T.size()));
}

// The times of one paste, its undo and its redo.
struct TPasteRounds {
  double Paste = std::numeric_limits<double>::infinity(), Undo = Paste, Redo = Paste;
  int64_t Growth = 0;
  void Report(benchmark::State& State) const {
    State.counters["paste_vs_reference_ratio"] = Paste / CopySplitSeconds;
    State.counters["undo_vs_paste_ratio"] = Undo / Paste;
    State.counters["redo_vs_paste_ratio"] = Redo / Paste;
    State.counters["undo_ms"] = Undo * 1e3;
    State.counters["redo_ms"] = Redo * 1e3;
    State.counters["rss_growth_vs_text_ratio"] = static_cast<double>(Growth) / static_cast<double>(Text().size());
  }
};

// Into an empty store recording undo, as one editor step with caret items.
void Store_PasteUndoRedo(benchmark::State& State) {
  const std::string& T = Text();
  TPasteRounds R;
  for (auto _ : State) {
    auto L = std::make_unique<TLogStringList>();
    TPoint Caret{0, 0};
    L->GetPointVar = [&] { return Caret; };
    L->SetPointVar = [&](TPoint P) { Caret = P; };
    L->SetRecordUndo(true);
    int64_t Before = RssBytes();
    double S = Seconds([&] {
      L->BeginUpdate();
      L->InsertLines(0, T);
      Caret = {0, L->Count()};
      L->EndUpdate();
    });
    R.Growth = std::max(R.Growth, RssBytes() - Before);
    State.SetIterationTime(S);
    R.Paste = std::min(R.Paste, S);
    R.Undo = std::min(R.Undo, Seconds([&] { L->Undo(); }));
    if (L->Count() != 0) State.SkipWithError("undo left lines");
    R.Redo = std::min(R.Redo, Seconds([&] { L->Redo(); }));
    State.counters["lines"] = L->Count();
  }
  R.Report(State);
}

THeadlessWidgetSet Widgets;

// The loaded 12.5 M-line document the command and copy benchmarks share.
std::unique_ptr<TEditorWindow> Document;

TEditorWindow& LoadedDocument() {
  if (!Document) {
    WidgetSet = &Widgets;
    Document = std::make_unique<TEditorWindow>();
    TLogStringList& L = Document->Edit->Lines();
    L.SetRecordUndo(false);
    L.LoadFromFile(SourceFile());
    L.SetRecordUndo(true);
    L.SetModified(false);
  }
  return *Document;
}

// Each command and its inverse at column 5 of the line, timed apart; the history they leave is
// dropped afterwards. Per command, the median time at the far line over that at the near one
// (the median: a single stall of the shared machine would dominate a mean of microseconds).
double NearSeconds[4];

void Edit_Commands(benchmark::State& State) {
  TEditLog& E = *LoadedDocument().Edit;
  auto Line = static_cast<int32_t>(State.range(0));
  static const char* Names[] = {"type", "backspace", "return", "move"};
  std::vector<double> Times[4];
  auto Round = [&](std::vector<double>* Into) {
    E.SetCaretPos({CharX(5), Line});
    Into[0].push_back(Seconds([&] { E.InsertString("x"); }));
    Into[1].push_back(Seconds([&] { E.DeletePrevious(); }));
    Into[2].push_back(Seconds([&] { E.InsertNewLine(); }));
    E.DeletePrevious();
    Into[3].push_back(Seconds([&] { E.NextChar(false); }));
  };
  // Untimed rounds first: the history's storage then has grown already, whichever line runs
  // first, and both lines are timed alike.
  std::vector<double> Warm[4];
  for (int64_t I = 0; I < State.max_iterations; ++I) Round(Warm);
  E.Lines().ClearUndo();
  for (auto _ : State) {
    Round(Times);
    State.SetIterationTime(Times[0].back() + Times[1].back() + Times[2].back() + Times[3].back());
  }
  E.Lines().ClearUndo();
  for (int K = 0; K < 4; ++K) {
    std::vector<double>& T = Times[K];
    std::nth_element(T.begin(), T.begin() + static_cast<ptrdiff_t>(T.size() / 2), T.end());
    double Median = T[T.size() / 2];
    State.counters[std::string(Names[K]) + "_us"] = Median * 1e6;
    if (Line == NearLine) NearSeconds[K] = Median;
    else State.counters[std::string(Names[K]) + "_vs_near_ratio"] = Median / NearSeconds[K];
  }
}

// Select All and the copy's stream (the block the clipboard would receive).
void Edit_SelectAllCopy(benchmark::State& State) {
  TEditLog& E = *LoadedDocument().Edit;
  double Best = std::numeric_limits<double>::infinity();
  int64_t Growth = 0, Size = 0;
  for (auto _ : State) {
    int64_t Before = RssBytes();
    std::unique_ptr<THugeMemoryStream> Copy;
    double S = Seconds([&] {
      E.SelectAll();
      Copy = E.MakeStream();
    });
    Growth = std::max(Growth, RssBytes() - Before);
    Size = Copy ? Copy->GetSize() : 0;
    State.SetIterationTime(S);
    Best = std::min(Best, S);
  }
  if (Size < static_cast<int64_t>(Text().size())) State.SkipWithError("the copy is short");
  State.counters["copy_vs_reference_ratio"] = Best / CopySplitSeconds;
  State.counters["rss_growth_vs_text_ratio"] = static_cast<double>(Growth) / static_cast<double>(Text().size());
  Document.reset();
}

// Into an empty editor through SetSelTextBuf, then Undo and Redo of that command.
void Edit_PasteUndoRedo(benchmark::State& State) {
  WidgetSet = &Widgets;
  const std::string& T = Text();
  TPasteRounds R;
  for (auto _ : State) {
    auto Editor = std::make_unique<TEditorWindow>();
    TEditLog& E = *Editor->Edit;
    int64_t Before = RssBytes();
    double S = Seconds([&] { E.SetSelTextBuf(T.c_str()); });
    R.Growth = std::max(R.Growth, RssBytes() - Before);
    State.SetIterationTime(S);
    R.Paste = std::min(R.Paste, S);
    R.Undo = std::min(R.Undo, Seconds([&] { E.Undo(); }));
    if (E.Lines().Count() != 0) State.SkipWithError("undo left lines");
    R.Redo = std::min(R.Redo, Seconds([&] { E.Redo(); }));
    State.counters["lines"] = E.Lines().Count();
  }
  R.Report(State);
}

// Registered in this order on purpose: each ratio needs its reference measured before it.
BENCHMARK(Reference_MemcpyAndMemchr)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Store_PasteUndoRedo)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Edit_Commands)->Arg(NearLine)->Arg(FarLine)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Edit_SelectAllCopy)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Edit_PasteUndoRedo)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
