// Paste Special at scale, in the main window on the headless widget set:
// - a 100 MB plain-text format pasted through Paste Special against a normal Paste of the same
//   text in the same run;
// - a ZIP archive of 100 deflated members totalling 100 MB pasted as its listing, against
//   `unzip -p ARCHIVE > /dev/null` plus the paste of a text of the listing's size.
// The machine is shared, so ratios compare processor time (user and system, of this process
// and of the unzip it waits for), best round of each side; the Time column is the mean wall time.
#include "MainWindowSession.h"
#include "app/ZipBytes.h"
#include "platform/Menus.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t TextSize = 100u << 20;
constexpr int Members = 100;

// Tabular lines of 80 bytes, as the editor's large files are.
std::string TabularText(size_t Size, int Seed) {
  std::string S;
  S.reserve(Size + 128);
  char Line[128];
  for (int I = 0; S.size() < Size; ++I) {
    int N = std::snprintf(Line, sizeof Line, "%09d\t%-12s\t%10.3f\t%8d\t%-24s\t%11d\n", I, ("item" + std::to_string((I + Seed) % 9973)).c_str(),
                          (I % 100000) / 7.0, I % 65536, "ABCDEFGHIJKLMNOPQRST", I * 7 % 99999989);
    S.append(Line, static_cast<size_t>(N));
  }
  S.resize(Size);
  return S;
}

double CpuSecondsSoFar() {
  double S = 0;
  for (int Who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage U{};
    getrusage(Who, &U);
    S += static_cast<double>(U.ru_utime.tv_sec + U.ru_stime.tv_sec) + (U.ru_utime.tv_usec + U.ru_stime.tv_usec) / 1e6;
  }
  return S;
}

struct TTimes {
  double Wall;
  double Cpu;
};

template <class F>
TTimes Measure(F&& Work) {
  auto Start = std::chrono::steady_clock::now();
  double Cpu = CpuSecondsSoFar();
  Work();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(), CpuSecondsSoFar() - Cpu};
}

struct TSession : TMainWindowSession {
  // An empty document without history, so that every round starts alike.
  void EmptyDocument() {
    Memo().Lines().Clear();
    Memo().Lines().ClearUndo();
  }
  // Paste Special of the clipboard's only format, as the sub-menu gives it.
  void PasteSpecial() {
    auto& Menu = dynamic_cast<TMenuItem&>(*Form->FindComponent("PasteSpecialItem"));
    Menu.Click();
    Menu.Items(0)->Click();
  }
};

TSession& Session() {
  static TSession S;
  return S;
}

// Times Work on an empty document: the best processor time of the rounds.
template <class F>
double BestOf(benchmark::State& State, F&& Work) {
  double Best = std::numeric_limits<double>::infinity();
  for (auto _ : State) {
    Session().EmptyDocument();
    TTimes T = Measure(Work);
    State.SetIterationTime(T.Wall);
    Best = std::min(Best, T.Cpu);
  }
  State.counters["cpu_ms"] = Best * 1e3;
  State.counters["lines"] = Session().Memo().Lines().Count();
  return Best;
}

double PasteSeconds = 0;

void Reference_Paste100MB(benchmark::State& State) {
  Session().WS.OfferClipboard(ctClipboard, {{CF_PREFTEXT, TabularText(TextSize, 0)}});
  PasteSeconds = BestOf(State, [] { Session().Memo().PasteFromClipboard(); });
}

void PasteSpecial_PlainText100MB(benchmark::State& State) {
  Session().WS.OfferClipboard(ctClipboard, {{"text/plain", TabularText(TextSize, 0)}});
  double Best = BestOf(State, [] { Session().PasteSpecial(); });
  if (Session().Memo().Lines().Count() == 0) State.SkipWithError("nothing pasted");
  State.counters["vs_paste_ratio"] = Best / PasteSeconds;
}

std::string ArchiveFile() { return (std::filesystem::temp_directory_path() / ("qp-bench-" + std::to_string(getpid()) + ".zip")).string(); }

// The archive and the size of its listing.
struct TArchive {
  std::string Bytes;
  size_t ListingSize = 0;
};

const TArchive& Archive() {
  static const TArchive A = [] {
    std::vector<TZipMember> List;
    TArchive R;
    R.ListingSize = std::string("Zip Format\n").size();
    for (int I = 0; I < Members; ++I) {
      List.push_back({"member-" + std::to_string(I) + ".txt", TabularText(TextSize / Members, I), true});
      R.ListingSize += std::string("File: ").size() + List.back().Name.size() + List.back().Content.size() + 1;
    }
    R.Bytes = MakeZip(List).Bytes;
    std::ofstream(ArchiveFile(), std::ios::binary) << R.Bytes;
    return R;
  }();
  return A;
}

double UnzipPlusPasteSeconds = 0;

void Reference_UnzipThenPasteListingSize(benchmark::State& State) {
  const TArchive& A = Archive();
  std::string Command = "unzip -p '" + ArchiveFile() + "' > /dev/null";
  double Unzip = std::numeric_limits<double>::infinity();
  for (int I = 0; I < 3; ++I) {
    TTimes T = Measure([&] {
      if (std::system(Command.c_str()) != 0) State.SkipWithError("unzip failed");
    });
    Unzip = std::min(Unzip, T.Cpu);
  }
  Session().WS.OfferClipboard(ctClipboard, {{CF_PREFTEXT, TabularText(A.ListingSize, 0)}});
  double Paste = BestOf(State, [] { Session().Memo().PasteFromClipboard(); });
  UnzipPlusPasteSeconds = Unzip + Paste;
  State.counters["unzip_ms"] = Unzip * 1e3;
  State.counters["archive_mb"] = static_cast<double>(A.Bytes.size()) / (1 << 20);
}

void PasteSpecial_Zip100Members100MB(benchmark::State& State) {
  Session().WS.OfferClipboard(ctClipboard, {{"application/zip", Archive().Bytes}});
  double Best = BestOf(State, [] { Session().PasteSpecial(); });
  if (Session().Memo().Lines().Count() < 1000000) State.SkipWithError("the listing is short");
  State.counters["vs_unzip_plus_paste_ratio"] = Best / UnzipPlusPasteSeconds;
  std::filesystem::remove(ArchiveFile());
}

// Registered in this order on purpose: each ratio needs its reference measured before it.
BENCHMARK(Reference_Paste100MB)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PasteSpecial_PlainText100MB)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Reference_UnzipThenPasteListingSize)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PasteSpecial_Zip100Members100MB)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
