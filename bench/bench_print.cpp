// Printing text: ten pages of a 1 MB and of a 1 GB text (the cost must not follow the text's
// size), the wait until the print dialog opens on each, and whole texts of 12,500 and 125,000 lines (the cost per page must stay the same).
//
// The lines are made on demand (bench/run.sh's 80-byte lines with their tabs expanded) so
// that the 1 GB text takes no memory; pages go to the headless widget set's recording printer.
#include "headless/HeadlessWidgetSet.h"
#include "platform/Application.h"
#include "platform/Printers.h"
#include "platform/WidgetSet.h"
#include "printing/TextPrintPreview.h"
#include "text/ReadOnlyStrings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

namespace {

class TGeneratedLines : public TReadOnlyStrings {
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

private:
  int32_t FCount;
};

// Runs Use on LineCount generated lines laid out in two columns on A4, with the recording printer.
template <class TUse>
void WithLayout(int32_t LineCount, bool Wrap, const TUse& Use) {
  THeadlessWidgetSet WS;
  WidgetSet = &WS;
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
    Use(Preview, WS.PrinterDevice());
    Application = nullptr;
  }
  WidgetSet = nullptr;
}

// Prints pages From to To; the pages printed.
int64_t PrintRange(int32_t LineCount, bool Wrap, int32_t From, int32_t To) {
  int64_t Printed = 0;
  WithLayout(LineCount, Wrap, [&](TTextPrintPreview& Preview, THeadlessPrinter& Device) {
    TPrintDialogParams Choice;
    Choice.PrintRange = prPageNums;
    Choice.FromPage = From;
    Choice.ToPage = To;
    Preview.PrintPages(Choice);
    Printed = static_cast<int64_t>(Device.Pages.size());
  });
  return Printed;
}

// This thread's CPU time: on a shared machine wall time would count the others' work too.
double CpuSeconds() {
  timespec T{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) / 1e9;
}

// From File > Print's call until its print dialog opens (then cancelled), wrap on.
double SecondsToDialog(int32_t LineCount) {
  double Seconds = 0;
  WithLayout(LineCount, true, [&](TTextPrintPreview& Preview, THeadlessPrinter& Device) {
    double Start = CpuSeconds();
    Device.PrintDialogAnswers.push_back([&](TPrintDialogParams&) {
      Seconds = CpuSeconds() - Start;
      return false;
    });
    Preview.Print();
  });
  return Seconds;
}

// Seconds(Lines) on the 1 GB text against the 1 MB text, each the quickest of the runs as the
// machine may be busy.
template <class TSeconds>
void SizeRatio(benchmark::State& State, const TSeconds& Seconds) {
  double Small = 1e9, Large = 1e9;
  for (auto _ : State) {
    Small = std::min(Small, Seconds(12500));
    Large = std::min(Large, Seconds(12500000));
  }
  State.counters["ms_1MB"] = Small * 1000;
  State.counters["ms_1GB"] = Large * 1000;
  State.counters["1GB_per_1MB"] = Large / Small;
}

// Ten pages: the ratio must stay near 1 whatever the size; the argument is wrap.
void TenPagesRatio(benchmark::State& State) {
  bool Wrap = State.range(0) != 0;
  SizeRatio(State, [&](int32_t Lines) {
    double Start = CpuSeconds();
    benchmark::DoNotOptimize(PrintRange(Lines, Wrap, 1, 10));
    return CpuSeconds() - Start;
  });
}

// The wait for the print dialog: near 1, as no page past those the preview shows is counted
// before the dialog.
void DialogWaitRatio(benchmark::State& State) { SizeRatio(State, SecondsToDialog); }

void WholeText(benchmark::State& State) {
  int64_t Pages = 0;
  for (auto _ : State) Pages = PrintRange(static_cast<int32_t>(State.range(0)), true, 1, 1 << 30);
  State.counters["pages"] = static_cast<double>(Pages);
  State.counters["per_page"] = benchmark::Counter(static_cast<double>(Pages), benchmark::Counter::kIsIterationInvariantRate |
                                                                              benchmark::Counter::kInvert);
}

}  // namespace

// 12,500 lines are 1 MB, 12,500,000 lines 1 GB.
BENCHMARK(TenPagesRatio)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(DialogWaitRatio)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeText)->Arg(12500)->Arg(125000)->Iterations(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
