// Text printed on the recording printer: rows, columns, pages, page ranges and bad settings.
#include "base/Exceptions.h"
#include "headless/HeadlessTest.h"
#include "platform/Printers.h"
#include "platform/StaticCtrls.h"
#include "platform/Strings.h"
#include "printing/SpinEdit.h"
#include "printing/TextPrintPreview.h"
#include "text/ReadOnlyStrings.h"

#include <algorithm>
#include <climits>

#include <string>
#include <vector>

namespace {

// What each printed page says: its texts in order, and where each was put.
struct TPrintedText {
  std::string Where;
  std::string Text;
};

std::vector<TPrintedText> TextsOf(const std::vector<std::string>& Page) {
  std::vector<TPrintedText> Result;
  for (const std::string& R : Page) {
    if (R.rfind("TextOut ", 0) != 0) continue;
    size_t Quote = R.find('"'), End = R.rfind('"');
    Result.push_back({R.substr(8, Quote - 9), R.substr(Quote + 1, End - Quote - 1)});
  }
  return Result;
}

class TextPrint : public HeadlessTest {
protected:
  THeadlessPrinter& Device = WS.PrinterDevice();
  TStringList Lines;
  TTextPrintPreview Preview{nullptr};

  TextPrint() {
    // The main window's settings; a 16-pixel line 8 pixels wide on the 96 dpi screen.
    Preview.SetOrientation(poPortrait);
    Preview.SetMargins(-1, -1, -2000000, -2000000);
    Preview.Font().SetHeight(-16);
  }

  void Fill(int32_t Count, const std::string& Prefix = "line ") {
    for (int32_t I = 0; I < Count; ++I) Lines.Add(Prefix + std::to_string(I));
  }

  void PrintAll() {
    Device.PrintDialogAnswers.push_back([](TPrintDialogParams&) { return true; });
    Preview.SetLines(&Lines);
    Preview.Print();
  }

  std::string AllPrinted() const {
    std::string S;
    for (const auto& Page : Device.Pages)
      for (const TPrintedText& T : TextsOf(Page)) S += T.Text;
    return S;
  }

  std::string AllLines() const {
    std::string S;
    for (int32_t I = 0; I < Lines.Count(); ++I) S += Lines.Get(I);
    return S;
  }
};

TEST_F(TextPrint, TwoColumnsOnA4FillTopToBottomThenLeftToRight) {
  Fill(250);
  Preview.SetColumns(2);
  PrintAll();
  // 60 rows a column, 40 characters a row; 120 lines a page.
  EXPECT_EQ(Preview.LinesPerCol, 60);
  EXPECT_EQ(Preview.CharsPerCol, 40);
  EXPECT_EQ(Preview.MaxPages(), 3);
  EXPECT_EQ(Device.Log, (std::vector<std::string>{"PrintDialog", "BeginDoc Quillpad", "NewPage", "NewPage", "EndDoc"}));
  ASSERT_EQ(Device.Pages.size(), 3u);
  std::vector<TPrintedText> Page1 = TextsOf(Device.Pages[0]);
  ASSERT_EQ(Page1.size(), 120u);
  // The area starts 233, 336 dots into the printable part; rows 6044 / 60 dots apart; the
  // second column 2038 + 118 dots to the right.
  EXPECT_EQ(Page1[0].Where, "233,336");
  EXPECT_EQ(Page1[1].Where, "233,437");
  EXPECT_EQ(Page1[59].Where, "233,6279");
  EXPECT_EQ(Page1[60].Where, "2389,336");
  EXPECT_EQ(Page1[60].Text, "line 60");
  EXPECT_EQ(TextsOf(Device.Pages[2]).front().Text, "line 240");
  EXPECT_EQ(TextsOf(Device.Pages[2]).size(), 10u);
  EXPECT_EQ(AllPrinted(), AllLines());
  // The surface's font: rows of 100 dots.
  EXPECT_NE(Device.Pages[0][1].find(" default 100 "), std::string::npos) << Device.Pages[0][1];
}

TEST_F(TextPrint, WrapContinuesALongLineOnTheNextRows) {
  Lines.Add(std::string(100, 'a') + "&b");
  Lines.Add("next");
  Preview.SetColumns(2);
  PrintAll();
  ASSERT_EQ(Device.Pages.size(), 1u);
  std::vector<TPrintedText> T = TextsOf(Device.Pages[0]);
  ASSERT_EQ(T.size(), 4u);
  EXPECT_EQ(T[0].Text, std::string(40, 'a'));
  EXPECT_EQ(T[2].Text, std::string(20, 'a') + "&b");
  EXPECT_EQ(T[3].Text, "next");
  EXPECT_EQ(T[3].Where, "233,638");
}

TEST_F(TextPrint, WithoutWrapALongLineIsCutAtTheColumn) {
  Lines.Add(std::string(1000000, 'z'));
  Preview.SetColumns(2);
  Preview.SetWrap(false);
  PrintAll();
  std::vector<TPrintedText> T = TextsOf(Device.Pages.at(0));
  ASSERT_EQ(T.size(), 1u);
  // Only what the column shows, plus the character its edge cuts.
  EXPECT_EQ(T[0].Text, std::string(41, 'z'));
}

TEST_F(TextPrint, PrintsOnlyTheChosenPagesEachOnce) {
  Fill(130);
  Device.PrintDialogAnswers.push_back([](TPrintDialogParams& P) {
    EXPECT_EQ(P.MaxPage, 3);
    EXPECT_TRUE(P.AllowPageNumbers);
    P.PrintRange = prPageNums;
    P.PageRanges = {{3, 9}, {2, 2}, {2, 3}};
    return true;
  });
  Preview.SetLines(&Lines);
  Preview.Print();
  ASSERT_EQ(Device.Pages.size(), 2u);
  EXPECT_EQ(TextsOf(Device.Pages[0]).front().Text, "line 60");
  EXPECT_EQ(TextsOf(Device.Pages[1]).front().Text, "line 120");
}

// "line N" for as many lines as asked, made when read; remembers the furthest line read.
class TMadeLines : public TReadOnlyStrings {
public:
  explicit TMadeLines(int32_t Count) : FCount(Count) {}
  int32_t GetCount() const override { return FCount; }
  std::string Get(int32_t Index) const override {
    Furthest = std::max(Furthest, Index);
    return "line " + std::to_string(Index);
  }
  mutable int32_t Furthest = -1;

private:
  int32_t FCount;
};

// A wrapped text's pages are found only as printing reaches them: the print dialog of a huge text
// opens having read no more than the preview shows, and named pages cost what they cost in a
// small text.
TEST_F(TextPrint, PagesAreFoundOnlyAsFarAsPrintingNeedsThem) {
  TMadeLines Huge(2000000000);
  Preview.SetColumns(2);
  Preview.SetLines(&Huge);
  int32_t ReadBeforeDialog = -1;
  Device.PrintDialogAnswers.push_back([&](TPrintDialogParams& P) {
    ReadBeforeDialog = Huge.Furthest;
    EXPECT_EQ(P.MaxPage, INT32_MAX) << "not counted";
    EXPECT_TRUE(P.AllowPageNumbers);
    P.PrintRange = prPageNums;
    P.PageRanges = {{300, 300}, {200, 200}};
    return true;
  });
  Preview.Print();
  // 120 lines a page; the preview counts its 99 sheets and the dialog asks for one more.
  EXPECT_LT(ReadBeforeDialog, 101 * 120);
  ASSERT_EQ(Device.Pages.size(), 2u);
  EXPECT_EQ(TextsOf(Device.Pages[0]).front().Text, "line 23880");
  EXPECT_EQ(TextsOf(Device.Pages[1]).front().Text, "line 35880");
  EXPECT_LT(Huge.Furthest, 300 * 120);

  // A range past the text's end prints up to its last page.
  TMadeLines Short(20000);
  Preview.SetLines(&Short);
  Device.Pages.clear();
  TPrintDialogParams Choice;
  Choice.PrintRange = prPageNums;
  Choice.PageRanges = {{160, 170}};
  Preview.PrintPages(Choice);
  EXPECT_EQ(Device.Pages.size(), 8u) << "the text ends on page 167";
  EXPECT_EQ(TextsOf(Device.Pages.back()).back().Text, "line 19999");
}

// A print reports each page: in pages of those chosen when the last one is named, else in lines
// of the text, whose pages are not counted. Stopped, its job is dropped whole.
TEST_F(TextPrint, ProgressIsReportedAfterEachPageAndStoppingDropsTheJob) {
  Fill(250);
  Preview.SetColumns(2);
  Preview.SetLines(&Lines);
  std::vector<std::string> Heard;
  Preview.OnPrintProgress = [&](int64_t Done, int64_t Total) {
    Heard.push_back(std::to_string(Done) + "/" + std::to_string(Total));
    return false;
  };
  Preview.PrintPages(TPrintDialogParams{});
  EXPECT_EQ(Heard, (std::vector<std::string>{"120/250", "240/250", "250/250"}));

  Heard.clear();
  TPrintDialogParams Choice;
  Choice.PrintRange = prPageNums;
  Choice.PageRanges = {{2, 3}, {9, 9}};
  Preview.PrintPages(Choice);
  EXPECT_EQ(Heard, (std::vector<std::string>{"1/3", "2/3"})) << "page 9 is chosen, but the text ends on page 3";

  Device.Log.clear();
  Preview.OnPrintProgress = [](int64_t Done, int64_t) { return Done >= 240; };
  Preview.PrintPages(TPrintDialogParams{});
  EXPECT_EQ(Device.Log, (std::vector<std::string>{"BeginDoc Quillpad", "NewPage", "Abort"}));
}

// A page far into a wrapped text is found by reading every line before it: that walk reports its
// progress in lines of the text and can be stopped, and the job is then dropped (none begun when
// the walk was to the first page). The pages found before the stop stay right.
TEST_F(TextPrint, TheWalkToAFarPageReportsProgressAndCanBeStopped) {
  TMadeLines Huge(2000000000);
  Preview.SetColumns(2);
  Preview.SetLines(&Huge);
  std::vector<std::pair<int64_t, int64_t>> Heard;
  Preview.OnPrintProgress = [&](int64_t Done, int64_t Total) {
    Heard.emplace_back(Done, Total);
    return false;
  };
  auto Pages = [](std::vector<std::pair<int32_t, int32_t>> Ranges) {
    TPrintDialogParams Choice;
    Choice.PrintRange = prPageNums;
    Choice.PageRanges = std::move(Ranges);
    return Choice;
  };
  Preview.PrintPages(Pages({{3000, 3000}}));
  ASSERT_EQ(Device.Pages.size(), 1u);
  EXPECT_EQ(TextsOf(Device.Pages[0]).front().Text, "line 359880");
  // 359,880 rows before the page, heard every 547 pages of 120 rows; then the page printed.
  ASSERT_EQ(Heard.size(), 6u);
  for (size_t I = 0; I < 5; ++I) {
    EXPECT_EQ(Heard[I].first, int64_t(I + 1) * 547 * 120);
    EXPECT_EQ(Heard[I].second, 2000000000);
  }
  EXPECT_EQ(Heard.back(), (std::pair<int64_t, int64_t>{1, 1}));

  struct TCase {
    std::vector<std::pair<int32_t, int32_t>> Ranges;
    std::vector<std::string> Log;
  };
  const TCase Cases[] = {
      {{{6000, 6000}}, {}},
      {{{1, 1}, {9000, 9000}}, {"BeginDoc Quillpad", "Abort"}},
  };
  for (const TCase& C : Cases) {
    Device.Log.clear();
    // Only the walk reports in lines of the whole text.
    Preview.OnPrintProgress = [](int64_t, int64_t Total) { return Total == 2000000000; };
    EXPECT_THROW(Preview.PrintPages(Pages(C.Ranges)), EAbort);
    EXPECT_EQ(Device.Log, C.Log) << C.Ranges.back().first;
  }
  Preview.OnPrintProgress = nullptr;
  Device.Pages.clear();
  Preview.PrintPages(Pages({{6000, 6000}, {9000, 9000}}));
  ASSERT_EQ(Device.Pages.size(), 2u);
  EXPECT_EQ(TextsOf(Device.Pages[0]).front().Text, "line 719880");
  EXPECT_EQ(TextsOf(Device.Pages[1]).front().Text, "line 1079880");
}

// The preview shows at most 99 sheets; its Print button still prints every page.
TEST_F(TextPrint, PreviewPrintButtonPrintsPagesPastTheSheetsShown) {
  Fill(101 * 120);
  Preview.SetColumns(2);
  Preview.SetLines(&Lines);
  Preview.Show();
  EXPECT_EQ(Preview.MaxPages(), 99);
  Device.PrintDialogAnswers.push_back([](TPrintDialogParams&) { return true; });
  Preview.PreviewForm()->PrintBtn->Click();
  EXPECT_EQ(Device.Pages.size(), 101u);
  EXPECT_EQ(AllPrinted(), AllLines());
}

TEST_F(TextPrint, NothingToPrintIsSaidAndStartsNoJob) {
  Fill(10);
  Device.PrintDialogAnswers.push_back([](TPrintDialogParams& P) {
    P.PrintRange = prPageNums;
    P.PageRanges = {{5, 7}};
    return true;
  });
  Preview.SetLines(&Lines);
  EXPECT_THROW(Preview.Print(), EReportException);
  Lines.Clear();
  Preview.SetLines(&Lines);
  EXPECT_EQ(Preview.MaxPages(), 0);
  EXPECT_THROW(Preview.Print(), EReportException);
  EXPECT_EQ(Device.Log, std::vector<std::string>{"PrintDialog"});
}

TEST_F(TextPrint, CancelledDialogPrintsNothing) {
  Fill(10);
  Device.PrintDialogAnswers.push_back([](TPrintDialogParams&) { return false; });
  Preview.SetLines(&Lines);
  Preview.Print();
  EXPECT_EQ(Device.Log, std::vector<std::string>{"PrintDialog"});
}

struct TBadSettings {
  const char* Name;
  int32_t Columns, Gap;
  double XSize, YSize;
  int32_t FontHeight;
};

class BadSettings : public TextPrint, public ::testing::WithParamInterface<TBadSettings> {};

TEST_P(BadSettings, PrintEveryCharacterInOrderWithoutFailing) {
  const TBadSettings& C = GetParam();
  Fill(50, "\xFF\xC3\xA9 row ");
  Preview.SetColumns(C.Columns);
  Preview.SetColumnSeparation(C.Gap);
  Preview.SetMargins(C.XSize, C.YSize, -2000000, -2000000);
  Preview.Font().SetHeight(C.FontHeight);
  PrintAll();
  EXPECT_GE(Preview.LinesPerCol, 1);
  EXPECT_GE(Preview.CharsPerCol, 1);
  std::string Expected;
  for (int32_t I = 0; I < 50; ++I) Expected += "\xEF\xBF\xBD\xC3\xA9 row " + std::to_string(I);
  EXPECT_EQ(AllPrinted(), Expected);
}

const TBadSettings BadSettingsCases[] = {
    {"ZeroColumns", 0, 5, -1, -1, -16},
    {"NegativeColumns", -4, 5, -1, -1, -16},
    {"HugeColumns", 1000000, 5, -1, -1, -16},
    {"NegativeGap", 3, -50, -1, -1, -16},
    {"HugeGap", 2, 1000000, -1, -1, -16},
    {"AreaLargerThanThePaper", 2, 5, 5000, 9000, -16},
    {"TinyArea", 2, 5, 0.01, 0.01, -16},
    {"FontTallerThanThePage", 1, 5, -1, -1, -5000},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadSettings, ::testing::ValuesIn(BadSettingsCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Lines read, so that a test sees how far the layout looked.
class TCountedLines : public TStringList {
public:
  std::string Get(int32_t Index) const override {
    ++Reads;
    return TStringList::Get(Index);
  }
  mutable int64_t Reads = 0;
};

// The window's first sheet reads no line past it: the Pages spin's range starts as the pages the
// line count proves and grows to the wrapped text's count once the program is idle.
TEST_F(TextPrint, PreviewCountsItsRangeWhenIdleAndNotBeforeTheFirstSheet) {
  TCountedLines Long;
  // Three rows a line: 200 lines fill 600 rows, five pages of 120.
  for (int32_t I = 0; I < 200; ++I) Long.Add(std::string(100, 'a'));
  Preview.SetColumns(2);
  Preview.SetLines(&Long);
  Preview.Show();
  EXPECT_EQ(Long.Reads, 0);
  EXPECT_EQ(Preview.MaxPages(), 2) << "200 lines fill two pages at least";
  App.Idle(false);
  EXPECT_EQ(Preview.MaxPages(), 5);
  EXPECT_EQ(Preview.PreviewForm()->SpinPages->MaxValue(), 5);
  // More sheets ask for more counting at once, and the idle count walks nothing twice.
  Preview.SetPages(9);
  EXPECT_EQ(Preview.Pages(), 1) << "only five pages";
  Preview.SetPages(5);
  EXPECT_EQ(Preview.Pages(), 5);
  EXPECT_EQ(Long.Reads, 200);
}

}  // namespace
