// A 50 MB line against a 100-byte line of the same kind of text, each shown in an editor window
// of 96 columns with the caret at its end: a repaint, and End then Home each followed by one.
// Both lines are wider than the window, so both keys scroll it; the window is repainted whole
// each time, as a scroll farther than its width makes the long line's keys do. What the view does must cost what it shows, so the long line's figures are
// given as ratios against the short line's, measured in the same run. Times are this thread's
// CPU time: the machines these run on are shared, and waiting for a core is no cost of the view.
//
// The text is generated in memory and drawn through the headless widget set onto a canvas that
// only counts what it is given.
#include "CountingPaint.h"
#include "EditorWindow.h"
#include "base/Streams.h"
#include "headless/HeadlessWidgetSet.h"
#include "text/FixFnt.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <time.h>

namespace {

constexpr size_t ShortLineBytes = 100, LongLineBytes = 50000000;

// Tabular text with a two-byte character in every stretch of 100 bytes.
std::string MakeLine(size_t Bytes) {
  std::string Line;
  Line.reserve(Bytes + 100);
  char Field[128];
  for (int64_t I = 0; Line.size() < Bytes; ++I) {
    int N = std::snprintf(Field, sizeof Field, "%09lld\tcaf\xC3\xA9 %-14lld\t%12.3f\tABCDEFGHIJKLMNOPQRSTUVWXYZ\t%16lld\t",
                          static_cast<long long>(I), static_cast<long long>(I % 9973), static_cast<double>(I % 100000) / 7.0,
                          static_cast<long long>(I * 7 % 99999989));
    Line.append(Field, static_cast<size_t>(N));
  }
  Line.resize(Bytes);
  return Line;
}

THeadlessWidgetSet& WS() {
  static THeadlessWidgetSet S;
  WidgetSet = &S;
  return S;
}

// An editor window whose second line is the line of the given length, with the caret at
// that line's end and the view scrolled to it.
struct TScene : TEditorWindow {
  // The widget set must exist before the window is made.
  explicit TScene(size_t LineBytes) : TEditorWindow((WS(), 800)) {
    TFixedFont Cells;
    Cells.SetSize("8 x 16");
    Edit->SetFixedFont(Cells);
    TMemoryStream Text;
    std::string All = "first line\n" + MakeLine(LineBytes) + "\nlast line\n";
    Text.WriteBuffer(All.data(), static_cast<int64_t>(All.size()));
    Text.Seek(0, soBeginning);
    Edit->Lines().LoadFromStream(Text);
    Edit->SetFocus();
    Paint(true);  // the first paint measures the text; no part of what is timed
    Edit->SetCaretPos({CharX(0), 1});
    Key(VK_END);
    Paint(true);
  }
  ~TScene() { Form.reset(); }

  // Straight to the form: the two scenes' forms are not active in turn as a user would make them.
  void Key(uint16_t K) { Form->WSKeyDown(K, {}); }
  TCountingCanvas Paint(bool Full) { return PaintCounting(*Edit, Full); }
};

TScene& Scene(size_t LineBytes) {
  static TScene Short(ShortLineBytes), Long(LongLineBytes);
  return LineBytes == ShortLineBytes ? Short : Long;
}

double ThreadSeconds() {
  timespec T;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) * 1e-9;
}

template <class F>
double Seconds(F&& Work) {
  double Start = ThreadSeconds();
  Work();
  return ThreadSeconds() - Start;
}

// Mean seconds of the short line's run of each benchmark, for the long line's ratio.
double RepaintShort = 0, EndHomeShort = 0;

void Report(benchmark::State& State, double Total, double& ShortMean) {
  double Mean = Total / static_cast<double>(State.iterations());
  if (static_cast<size_t>(State.range(0)) == ShortLineBytes) ShortMean = Mean;
  else State.counters["vs_short_ratio"] = Mean / ShortMean;
}

void Repaint_AtLineEnd(benchmark::State& State) {
  TScene& S = Scene(static_cast<size_t>(State.range(0)));
  TCountingCanvas Last({});
  double Total = 0;
  for (auto _ : State) Total += Seconds([&] { Last = S.Paint(true); });
  Report(State, Total, RepaintShort);
  State.counters["bytes_drawn"] = static_cast<double>(Last.Bytes);
  State.counters["scrolled_to"] = S.Edit->HorzScrollBar().Position();
}

void EndThenHome(benchmark::State& State) {
  TScene& S = Scene(static_cast<size_t>(State.range(0)));
  double Total = 0;
  for (auto _ : State) {
    Total += Seconds([&] {
      S.Key(VK_HOME);
      S.Paint(true);
      S.Key(VK_END);
      S.Paint(true);
    });
  }
  Report(State, Total, EndHomeShort);
  State.counters["caret_column"] = S.Edit->CaretPos().X.V;
}

BENCHMARK(Repaint_AtLineEnd)->Arg(ShortLineBytes)->Arg(LongLineBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(EndThenHome)->Arg(ShortLineBytes)->Arg(LongLineBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
