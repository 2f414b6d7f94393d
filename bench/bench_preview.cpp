// The print preview of a 100 MB text (1.25 M lines, 2 columns, wrap on): the window's first sheet
// against one full-screen repaint of the document in the same process (must stay under 2×), and
// the cost of drawing the next page at sheet 2 and at sheet 10,000 (must be the same).
//
// The text is generated in memory (80-byte tabular lines, as bench/run.sh makes them) and held by
// the editor's text view; the preview reads it with its tabs expanded, as printing does. Drawing
// goes through the headless widget set onto a canvas that only counts what it is given.
#include "CountingPaint.h"
#include "TableView.h"
#include "base/Streams.h"
#include "headless/HeadlessWidgetSet.h"
#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/WidgetSet.h"
#include "printing/ExportableCanvas.h"
#include "printing/TextPrintPreview.h"
#include "text/DeTabStringList.h"
#include "text/FixFnt.h"
#include "text/LogControl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int32_t TextLines = 1250000;
constexpr int32_t FarSheet = 10000;

template <class F>
double Seconds(F&& Work) {
  auto Start = std::chrono::steady_clock::now();
  Work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

struct TScene {
  THeadlessWidgetSet WS;
  std::unique_ptr<TApplication> App;
  std::unique_ptr<TCustomForm> Form;
  TLog* Log = nullptr;
  TDeTabStringList Lines{nullptr};
  double ScreenRepaint = 0;
  double NextPageNear = 0;

  TScene() {
    WidgetSet = &WS;
    App = std::make_unique<TApplication>(nullptr);
    Application = App.get();
    TMemoryStream Text;
    WriteTableText(Text, TextLines);
    Form = std::make_unique<TCustomForm>(nullptr);
    Form->SetBounds(0, 0, 1920, 1080);
    Log = MakeTableView(*Form, Text);
    Lines.SetLog(Log);
    PaintCounting(*Log, true);  // the first paint measures every line; not part of a repaint
  }
  ~TScene() {
    Form.reset();
    App.reset();
    Application = nullptr;
    WidgetSet = nullptr;
  }

  // The main window's layout: A4 portrait, 90 % of the printable area, 2 columns, wrap on.
  std::unique_ptr<TTextPrintPreview> MakePreview() {
    auto P = std::make_unique<TTextPrintPreview>(nullptr);
    P->SetOrientation(poPortrait);
    P->Font().SetHeight(-16);
    P->SetColumns(2);
    P->SetWrap(true);
    P->SetLines(&Lines);
    return P;
  }
};

TScene& Scene() {
  static TScene S;
  return S;
}

void Reference_ScreenRepaint(benchmark::State& State) {
  TScene& S = Scene();
  double Best = 1e9;
  for (auto _ : State) Best = std::min(Best, Seconds([&] { benchmark::DoNotOptimize(PaintCounting(*S.Log, true)); }));
  S.ScreenRepaint = Best;
}

// From the command to the first sheet painted: the window made, laid out and its sheet and area drawn.
void Preview_FirstSheet(benchmark::State& State) {
  TScene& S = Scene();
  double Best = 1e9;
  int64_t Texts = 0;
  for (auto _ : State) {
    std::unique_ptr<TTextPrintPreview> P = S.MakePreview();
    Best = std::min(Best, Seconds([&] {
      P->Show();
      PaintCounting(*P->PreviewForm()->Page, true);
      Texts = PaintCounting(*P->PreviewForm()->PageImage, true).TextOuts;
    }));
  }
  State.counters["rows_drawn"] = static_cast<double>(Texts);
  State.counters["vs_screen_repaint_ratio"] = Best / S.ScreenRepaint;
}

// Drawing page N right after page N − 1 was drawn, as paging forward does: N = 2 and N = 10,000.
void Preview_NextPage(benchmark::State& State) {
  TScene& S = Scene();
  int32_t Sheet = static_cast<int32_t>(State.range(0));
  std::unique_ptr<TTextPrintPreview> P = S.MakePreview();
  P->Show();
  TCustomControl& Area = *P->PreviewForm()->PageImage;
  auto Draw = [&](int32_t Page) {
    TCountingCanvas Device({0, 0, Area.Width(), Area.Height()});
    TCanvasPaint Attached(Area.Canvas(), Device);
    TCanvasCanvas Surface(Area.Canvas(), 100, 100);
    P->DoShowPreview(P->PreviewForm(), Surface, 0, 0, Area.Width(), Area.Height(), Page, false);
    return Device.TextOuts;
  };
  for (int32_t Page = 1; Page < Sheet; ++Page) Draw(Page);
  double Total = 0;
  int64_t Texts = 0;
  for (auto _ : State) Total += Seconds([&] { Texts = Draw(Sheet); });
  double Mean = Total / static_cast<double>(State.iterations());
  if (Sheet == 2)
    S.NextPageNear = Mean;
  else
    State.counters["vs_sheet_2_ratio"] = Mean / S.NextPageNear;
  State.counters["rows_drawn"] = static_cast<double>(Texts);
}

}  // namespace

BENCHMARK(Reference_ScreenRepaint)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(Preview_FirstSheet)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(Preview_NextPage)->Arg(2)->Arg(FarSheet)->Iterations(20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
