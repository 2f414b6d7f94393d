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

}  // namespace
