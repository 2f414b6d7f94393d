// The text view on a 12.5 M-line text: a full-screen repaint and a one-line scroll at the top and
// near the end (their cost must not depend on where the view is), and the one measuring pass
// over every line that a new text costs at its first paint, against a memchr pass over the same
// bytes in the same process.
//
// The text is generated in memory (80-byte tabular lines, as bench/run.sh makes them) and drawn
// through the headless widget set onto a canvas that only counts what it is given.
#include "CountingPaint.h"
#include "TableView.h"
#include "base/Streams.h"
#include "headless/HeadlessWidgetSet.h"
#include "platform/Forms.h"
#include "platform/WidgetSet.h"
#include "text/FixFnt.h"
#include "text/LogControl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int32_t TextLines = 12500000;
constexpr int32_t FarLine = 12000000;
constexpr int32_t ScreenWidth = 1920, ScreenHeight = 1080;

// The generated text, a full-screen view of it, and the reference pass's best time.
struct TScene {
  THeadlessWidgetSet WS;
  std::unique_ptr<TCustomForm> Form;
  TLog* Log = nullptr;
  TMemoryStream Text;
  double MemchrSeconds = 0;
  double RepaintAtTop = 0, ScrollAtTop = 0;

  TScene() {
    WidgetSet = &WS;
    WriteTableText(Text, TextLines);
    Form = std::make_unique<TCustomForm>(nullptr);
    Form->SetBounds(0, 0, ScreenWidth, ScreenHeight);
    Log = MakeTableView(*Form, Text);
    Log->Lines().SetRecordUndo(true);
  }
  ~TScene() {
    Form.reset();
    WidgetSet = nullptr;
  }
  TCountingCanvas Paint(bool Full) { return PaintCounting(*Log, Full); }
};

TScene& Scene() {
  static TScene S;
  return S;
}

template <class F>
double Seconds(F&& Work) {
  auto Start = std::chrono::steady_clock::now();
  Work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void Reference_MemchrLines(benchmark::State& State) {
  TScene& S = Scene();
  double Best = 1e9;
  int64_t Lines = 0;
  for (auto _ : State) {
    Best = std::min(Best, Seconds([&] {
      Lines = 0;
      const char* P = S.Text.Memory();
      for (const char* End = P + S.Text.GetSize(); (P = static_cast<const char*>(std::memchr(P, '\n', End - P))); ++P)
        ++Lines;
    }));
    benchmark::DoNotOptimize(Lines);
  }
  S.MemchrSeconds = Best;
  State.counters["lines"] = static_cast<double>(Lines);
}

// What the first paint of a new text adds: the width of every line, for the horizontal range.
void FirstPaint_MeasureEveryLine(benchmark::State& State) {
  TScene& S = Scene();
  double Best = 1e9;
  for (auto _ : State) Best = std::min(Best, Seconds([&] { S.Log->CheckLines(0, S.Log->Lines().Count() - 1); }));
  State.counters["max_width"] = S.Log->MaxWidth();
  State.counters["vs_memchr_ratio"] = Best / S.MemchrSeconds;
}

void Repaint_FullScreen(benchmark::State& State) {
  TScene& S = Scene();
  int32_t Line = static_cast<int32_t>(State.range(0));
  S.Paint(true);  // the first paint measures every line; not part of a repaint
  S.Log->VertScrollBar().SetPosition(Line);
  S.Log->HorzScrollBar().SetPosition(0);
  TCountingCanvas Last({});
  double Total = 0;
  for (auto _ : State) Total += Seconds([&] { Last = S.Paint(true); });
  double Mean = Total / static_cast<double>(State.iterations());
  if (Line == 0) S.RepaintAtTop = Mean;
  else State.counters["vs_top_ratio"] = Mean / S.RepaintAtTop;
  State.counters["text_outs"] = static_cast<double>(Last.TextOuts);
  State.counters["bytes_drawn"] = static_cast<double>(Last.Bytes);
}

// One line down and back up, each followed by painting what it uncovered.
void Scroll_OneLine(benchmark::State& State) {
  TScene& S = Scene();
  int32_t Line = static_cast<int32_t>(State.range(0));
  S.Log->VertScrollBar().SetPosition(Line);
  S.Paint(true);
  double Total = 0;
  int64_t Drawn = 0;
  for (auto _ : State) {
    Total += Seconds([&] {
      S.Log->VertScrollBar().SetPosition(Line + 1);
      Drawn += S.Paint(false).TextOuts;
      S.Log->VertScrollBar().SetPosition(Line);
      Drawn += S.Paint(false).TextOuts;
    });
  }
  double Mean = Total / static_cast<double>(State.iterations());
  if (Line == 0) S.ScrollAtTop = Mean;
  else State.counters["vs_top_ratio"] = Mean / S.ScrollAtTop;
  State.counters["text_outs_per_scroll"] = static_cast<double>(Drawn) / static_cast<double>(2 * State.iterations());
}

BENCHMARK(Reference_MemchrLines)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstPaint_MeasureEveryLine)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Repaint_FullScreen)->Arg(0)->Arg(FarLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(Scroll_OneLine)->Arg(0)->Arg(FarLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
