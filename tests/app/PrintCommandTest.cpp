// File > Print: the active document's tab-expanded lines on the printer, named after its file.
#include "MainWindowFixture.h"

#include "platform/Printers.h"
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
  std::string Big;
  for (int I = 0; I < 20000; ++I) Big += "row " + std::to_string(I) + "\n";
  Write("big.txt", Big);
  Open("big.txt");
  Form->UpdateActions();
  Form->LoadProgressDelay = 0;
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

}  // namespace
