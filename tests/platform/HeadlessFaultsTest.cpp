// Tests that the headless widget set holds a test to its script: every way of leaving it is a
// fault, and the test environment fails the test for it.
#include "headless/HeadlessTest.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/WSMenus.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs a table of small misuses against the headless widget set and checks the fault each one
// leaves. A misuse asks a question with no answer queued, queues an answer nobody takes, or gives
// an answer or a key that does not fit. Do receives the widget set and the application of a new
// environment, and Fault is searched for in the message. TakeFaults hands over the faults, those
// for unused answers included, and empties the list. The last test lets the environment report the
// fault by itself.
struct TMisuse {
  const char* Name;
  std::function<void(THeadlessWidgetSet&, TApplication&)> Do;
  const char* Fault;  // part of the fault's text
};

const std::vector<TMisuse> Misuses = {
    {"a dialog without an answer", [](THeadlessWidgetSet&, TApplication&) { MessageDlg("Save?", mtConfirmation, {mbYes, mbNo}); },
     "Unscripted dialog"},
    {"an answer left over", [](THeadlessWidgetSet& WS, TApplication&) { WS.AnswerDialog(mrYes); },
     "1 scripted dialog answer(s) were not used"},
    {"an answer that is not a button",
     [](THeadlessWidgetSet& WS, TApplication&) {
       // The unfitting answer still counts as used, so this gives one fault and not a second one
       // for an answer left over.
       WS.AnswerDialog(mrCancel);
       MessageDlg("Save?", mtConfirmation, {mbYes, mbNo});
     },
     "is not a button of dialog"},
    {"a file dialog without an answer",
     [](THeadlessWidgetSet& WS, TApplication&) {
       TFileDialogParams P;
       P.Title = "Open";
       TFileDialogResult R;
       WS.ExecuteFileDialog(P, R);
     },
     "Unscripted file dialog \"Open\""},
    {"a file answer left over", [](THeadlessWidgetSet& WS, TApplication&) { WS.MenuSide.AnswerFileDialog({"a.txt"}); },
     "1 scripted file dialog answer(s) were not used"},
    {"two files where one is asked for",
     [](THeadlessWidgetSet& WS, TApplication&) {
       // The parameters below keep their default options, without ofAllowMultiSelect, so the
       // second file is one too many.
       WS.MenuSide.AnswerFileDialog({"a.txt", "b.txt"});
       TFileDialogParams P;
       TFileDialogResult R;
       WS.ExecuteFileDialog(P, R);
     },
     "2 files chosen in a dialog without multiple selection"},
    {"a question without an answer", [](THeadlessWidgetSet& WS, TApplication&) { WS.InputQuery("Go to", "Line:", ""); },
     "Unscripted input query \"Go to\": \"Line:\""},
    {"an input answer left over", [](THeadlessWidgetSet& WS, TApplication&) { WS.MenuSide.AnswerInputQuery("12"); },
     "1 scripted input answer(s) were not used"},
    {"keys to a window that is not active",
     [](THeadlessWidgetSet& WS, TApplication& App) { WS.KeyDown(*App.CreateForm<TCustomForm>(), 'A'); },
     "keys go to the active window"},
};

TEST(HeadlessFaults, EveryWayOfLeavingTheScriptIsAFaultAndIsReportedOnce) {
  for (const TMisuse& M : Misuses) {
    SCOPED_TRACE(M.Name);
    // Each row gets its own environment, so answers left in one queue cannot reach the next row.
    // The environment is built here and not by a fixture because the test has to collect the
    // faults itself.
    THeadlessEnvironment Env;
    M.Do(Env.WS, *Env.App);
    // Taken while Env is alive; faults still there at its end would fail this test.
    std::vector<std::string> Faults = Env.WS.TakeFaults();
    ASSERT_EQ(Faults.size(), 1u);
    EXPECT_NE(Faults[0].find(M.Fault), std::string::npos) << Faults[0];
    EXPECT_TRUE(Env.WS.TakeFaults().empty());
  }
}

TEST(HeadlessFaults, TheEnvironmentFailsTheTestForAnAnswerLeftOver) {
  // Env is declared inside the block so that it is destroyed there, while the macro is catching
  // failures. Declared outside, it would report the unused answer too late and fail the test for
  // real.
  EXPECT_NONFATAL_FAILURE(
      {
        THeadlessEnvironment Env;
        Env.WS.AnswerDialog(mrYes);
      },
      "1 scripted dialog answer(s) were not used");
}

}  // namespace
