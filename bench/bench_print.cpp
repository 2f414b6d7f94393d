// Printing text: ten pages of a 1 MB and of a 1 GB text (the cost must not follow the text's
// size), and whole texts of 12,500 and 125,000 lines (the cost per page must stay the same).
//
// The lines are made on demand (bench/run.sh's 80-byte lines with their tabs expanded) so
// that the 1 GB text takes no memory; pages go to the headless widget set's recording printer.
#include "headless/HeadlessWidgetSet.h"
#include "platform/Application.h"
#include "platform/Printers.h"
#include "platform/Strings.h"
#include "platform/WidgetSet.h"
#include "printing/TextPrintPreview.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

class TGeneratedLines : public TStrings {
public:
  explicit TGeneratedLines(int32_t Count) : FCount(Count) {}
  int32_t GetCount() const override { return FCount; }
  std::string Get(int32_t I) const override {
    char Line[160];
    int N = std::snprintf(Line, sizeof Line, "%09d   %-12s    %10.3f      %8d        %-24s        %11d", I,
                          ("item" + std::to_string(I % 9973)).c_str(), (I % 100000) / 7.0, I % 65536,
                          "ABCDEFGHIJKLMNOPQRST", static_cast<int>(int64_t(I) * 7 % 99999989));
    return std::string(Line, static_cast<size_t>(std::max(0, std::min(N, int(sizeof Line) - 1))));
  }
  void Put(int32_t, std::string) override {}
  void Insert(int32_t, std::string) override {}
  void Delete(int32_t) override {}
  void Exchange(int32_t, int32_t) override {}
  void Clear() override {}

private:
  int32_t FCount;
};

// Lays Lines out in two columns on A4 and prints pages From to To; the pages printed.
int64_t PrintRange(int32_t LineCount, bool Wrap, int32_t From, int32_t To) {
  THeadlessWidgetSet WS;
  WidgetSet = &WS;
  int64_t Printed = 0;
  {
    TApplication App(nullptr);
    Application = &App;
    TGeneratedLines Lines(LineCount);
    TTextPrintPreview Preview(nullptr);
    Preview.SetOrientation(poPortrait);
    Preview.SetMargins(-1, -1, -2000000, -2000000);
    Preview.Font().SetHeight(-16);
    Preview.SetColumns(2);
    Preview.SetWrap(Wrap);
    Preview.SetLines(&Lines);
    TPrintDialogParams Choice;
    Choice.PrintRange = prPageNums;
    Choice.FromPage = From;
    Choice.ToPage = To;
    Preview.PrintPages(Choice);
    Printed = static_cast<int64_t>(WS.PrinterDevice().Pages.size());
    Application = nullptr;
  }
  WidgetSet = nullptr;
  return Printed;
}

void TenPages(benchmark::State& State) {
  int64_t Pages = 0;
  for (auto _ : State) Pages = PrintRange(static_cast<int32_t>(State.range(0)), State.range(1) != 0, 1, 10);
  State.counters["pages"] = static_cast<double>(Pages);
}

void WholeText(benchmark::State& State) {
  int64_t Pages = 0;
  for (auto _ : State) Pages = PrintRange(static_cast<int32_t>(State.range(0)), true, 1, 1 << 30);
  State.counters["pages"] = static_cast<double>(Pages);
  State.counters["per_page"] = benchmark::Counter(static_cast<double>(Pages), benchmark::Counter::kIsIterationInvariantRate |
                                                                              benchmark::Counter::kInvert);
}

}  // namespace

// 12,500 lines are 1 MB, 12,500,000 lines 1 GB; the second argument is wrap.
BENCHMARK(TenPages)->Args({12500, 0})->Args({12500000, 0})->Args({12500, 1})->Args({12500000, 1})
    ->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeText)->Arg(12500)->Arg(125000)->Iterations(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
