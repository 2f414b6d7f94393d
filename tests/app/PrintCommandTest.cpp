// File > Print: the active document's tab-expanded lines on the printer, named after its file.
#include "MainWindowFixture.h"

#include "platform/Printers.h"
#include "platform/StaticCtrls.h"
#include "printing/PrintPreviewForm.h"
#include "printing/SpinEdit.h"
#include "printing/TextPrintPreview.h"

#include <string>
#include <vector>

namespace {

class PrintCommand : public MainWindowTest {
protected:
  THeadlessPrinter& Device = WS.PrinterDevice();

  std::vector<std::string> PrintedTexts() const {
    std::vector<std::string> Texts;
    for (const auto& Page : Device.Pages)
      for (const std::string& R : Page)
        if (R.rfind("TextOut ", 0) == 0) Texts.push_back(R.substr(R.find('"') + 1, R.rfind('"') - R.find('"') - 1));
    return Texts;
  }

  // Opens Name holding Count rows "<Prefix><n>", ready for a long print.
  void OpenRows(const std::string& Name, int Count, const std::string& Prefix) {
    std::string Text;
    for (int I = 0; I < Count; ++I) Text += Prefix + std::to_string(I) + "\n";
    Write(Name, Text);
    Open(Name);
    Form->UpdateActions();
    Form->LoadProgressDelay = 0;
  }
};

TEST_F(PrintCommand, CtrlPPrintsTheActiveDocumentWithItsTabsExpanded) {
  Write("table.tsv", "a\tb\n\tc\n");
  Open("table.tsv");
  Device.PrintDialogAnswers.push_back([](TPrintDialogParams& P) {
    EXPECT_EQ(P.MaxPage, 1);
    return true;
  });
  WS.PressKey(*Form, VK_A + ('P' - 'A'), {ssCtrl});
  EXPECT_EQ(Device.Log, (std::vector<std::string>{"PrintDialog", "BeginDoc table.tsv", "EndDoc"}));
  EXPECT_EQ(PrintedTexts(), (std::vector<std::string>{"a       b", "        c"}));
  // Afterwards the layout reads no document, so closing this one leaves nothing to read.
  EXPECT_EQ(Form->TextPrintPreview->Lines()->Count(), 0);
}

// A long print shows its progress and holds the window's controls; Escape stops it, its job is
// dropped, and the status bar says so.
TEST_F(PrintCommand, LongPrintShowsProgressAndStopsOnEscape) {
  OpenRows("big.txt", 20000, "row ");
  Device.PrintDialogAnswers.push_back([](TPrintDialogParams&) { return true; });
  TBusyView Busy;
  EscapeWhenBusy(Busy);
  Item("Print").Click();
  EXPECT_EQ(Busy.Status.rfind("Printing big.txt: ", 0), 0u) << Busy.Status;
  EXPECT_FALSE(Busy.ControlsEnabled);
  EXPECT_TRUE(Form->PageControl->Enabled() && Item("FileItem").Enabled());
  EXPECT_EQ(Device.Log.back(), "Abort");
  EXPECT_LT(Device.Pages.size(), 10u);
  EXPECT_EQ(Message(), "Printing stopped: nothing was sent to the printer");

  // The next print is not stopped by the Escape of this one.
  Device.Log.clear();
  Device.PrintDialogAnswers.push_back([](TPrintDialogParams& P) {
    P.PrintRange = prPageNums;
    P.PageRanges = {{2, 3}};
    return true;
  });
  Item("Print").Click();
  EXPECT_EQ(Device.Log, (std::vector<std::string>{"PrintDialog", "BeginDoc big.txt", "NewPage", "EndDoc"}));
}

// The preview's own Print button prints as File > Print does, its progress shown in the preview the
// user looks at. Meanwhile the preview takes no input and Escape stops the print, not the window:
// the preview stays open, says so, and prints again.
TEST_F(PrintCommand, PreviewPrintButtonShowsProgressAndEscapeStopsOnlyThePrint) {
  OpenRows("big.txt", 20000, "row ");
  struct {
    std::string Status, MainStatus;
    bool Held = false;
  } Busy;
  App.QueueAsyncCall([&] {
    TPrintPreviewForm& P = *Form->TextPrintPreview->PreviewForm();
    Device.PrintDialogAnswers.push_back([](TPrintDialogParams&) { return true; });
    App.QueueAsyncCall([&] {
      Busy.Status = P.PrintStatus->Caption();
      Busy.MainStatus = Message();
      Busy.Held = !P.SpeedBar->Enabled() && !P.ScrollBox->Enabled() && !P.PageWidth->Visible();
      EXPECT_TRUE(WS.KeyDown(P, VK_ESCAPE));
    });
    P.PrintBtn->Click();
    EXPECT_EQ(Busy.Status.rfind("Printing big.txt: ", 0), 0u) << Busy.Status;
    EXPECT_EQ(Busy.MainStatus, Busy.Status);
    EXPECT_TRUE(Busy.Held);
    EXPECT_EQ(Device.Log.back(), "Abort");
    EXPECT_TRUE(P.Visible());
    EXPECT_TRUE(P.SpeedBar->Enabled() && P.PageWidth->Visible());
    EXPECT_EQ(P.PrintStatus->Caption(), "Printing stopped: nothing was sent to the printer");

    Device.Log.clear();
    Device.PrintDialogAnswers.push_back([](TPrintDialogParams& Params) {
      Params.PrintRange = prPageNums;
      Params.PageRanges = {{2, 3}};
      return true;
    });
    P.PrintBtn->Click();
    EXPECT_EQ(Device.Log, (std::vector<std::string>{"PrintDialog", "BeginDoc big.txt", "NewPage", "EndDoc"}));
    EXPECT_EQ(P.PrintStatus->Caption(), "");
    P.CloseBtn->Click();
  });
  Item("PrintPreview").Click();
  EXPECT_EQ(Form->TextPrintPreview->PreviewForm(), nullptr);
}

// The walk to a first page far into a wrapped text shows progress too; Escape stops it before a
// job begins.
TEST_F(PrintCommand, EscapeStopsTheWalkToAFarFirstPage) {
  OpenRows("far.txt", 150000, "r");
  Device.PrintDialogAnswers.push_back([](TPrintDialogParams& P) {
    P.PrintRange = prPageNums;
    P.PageRanges = {{2000, 2000}};
    return true;
  });
  TBusyView Busy;
  EscapeWhenBusy(Busy);
  Item("Print").Click();
  EXPECT_EQ(Busy.Status.rfind("Printing far.txt: ", 0), 0u) << Busy.Status;
  EXPECT_EQ(Device.Log, (std::vector<std::string>{"PrintDialog"}));
  EXPECT_EQ(Message(), "Printing stopped: nothing was sent to the printer");
}

}  // namespace
