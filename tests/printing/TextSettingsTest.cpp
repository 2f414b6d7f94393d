// Tests of the "Printing" settings dialog and the layout's Settings handler that runs it.
#include "printing/TextSettingsDlg.h"

#include "headless/HeadlessTest.h"
#include "platform/CheckCtrls.h"
#include "platform/Printers.h"
#include "platform/StaticCtrls.h"
#include "printing/SpinEdit.h"
#include "printing/TextPrintPreview.h"

#include <functional>
#include <string>

namespace {

// Checks the dialog first on its own, then through the preview's handler. The Settings helper
// queues a call that edits the active dialog, then runs the handler; the values are read back from
// Preview once it returns. Each test gets its own Preview, so the values start at one column,
// wrapping on and a gap of 5. The last test takes the handler from the preview window instead, and
// checks that the page count follows.
class TextSettings : public HeadlessTest {
protected:
  TTextPrintPreview Preview{nullptr};

  // Runs the Settings handler, where Act works in the dialog shown.
  void Settings(const std::function<void(TTextSettingsDlg&)>& Act) {
    // Queued before the handler starts, because the dialog has closed by the time SettingsClick
    // returns. The captures by reference hold only while the call runs within this function.
    App.QueueAsyncCall([&] {
      auto* D = dynamic_cast<TTextSettingsDlg*>(WS.ControlSide.ActiveForm ? &WS.ControlSide.ActiveForm->Control : nullptr);
      // A failure leaves just this lambda, so Act never gets a null dialog.
      ASSERT_NE(D, nullptr);
      Act(*D);
    });
    Preview.SettingsClick(&Preview);
  }
};

TEST_F(TextSettings, TheDialogHoldsWrapColumnsAndGapWithOkAndCancel) {
  TTextSettingsDlg D(nullptr);
  EXPECT_EQ(D.Caption(), "Printing");
  EXPECT_EQ(D.MinSize().cx, D.MaxSize().cx);
  EXPECT_EQ(D.Left(), (1280 - D.Width()) / 2);
  EXPECT_EQ(D.Wrap->Caption(), "&Wrap");
  EXPECT_EQ(D.ActiveControl(), D.Wrap);
  ASSERT_NE(D.Columns->EditLabel(), nullptr);
  EXPECT_EQ(D.Columns->EditLabel()->Caption(), "&Columns:");
  EXPECT_EQ(D.Columns->MinValue(), 1);
  EXPECT_EQ(D.Columns->MaxValue(), 10);
  EXPECT_EQ(D.Columns->Text(), "1");
  EXPECT_EQ(D.Columns->Alignment(), taRightJustify);
  EXPECT_EQ(D.Separation->EditLabel()->Caption(), "&Gap / mm:");
  EXPECT_EQ(D.Separation->MinValue(), 0);
  // Equal bounds set no limit here: a gap of 8 is accepted in OkTakesTheValuesAndCancelNone.
  EXPECT_EQ(D.Separation->MaxValue(), 0);
  EXPECT_TRUE(D.OKBtn->Default());
  EXPECT_EQ(D.OKBtn->ModalResult(), mrOK);
  EXPECT_TRUE(D.CancelBtn->Cancel());
  EXPECT_EQ(D.CancelBtn->ModalResult(), mrCancel);
  for (TControl* C : {static_cast<TControl*>(D.Wrap), static_cast<TControl*>(D.Columns), static_cast<TControl*>(D.Separation)})
    EXPECT_EQ(C->Parent(), D.Bevel);
}

// At a larger text size the fixed-size dialog grows with its controls, and each spin edit's
// caption and buttons stay beside it.
TEST_F(TextSettings, TheDialogGrowsWithTheTextSize) {
  // Restores the global scale even when an assertion or exception ends the test early; otherwise
  // later tests would lay out at 150.
  struct TScaleReset {
    ~TScaleReset() { ApplicationScale = 100; }
  } Reset;
  ApplicationScale = 150;
  TTextSettingsDlg D(nullptr);
  D.Show();
  EXPECT_EQ(D.Width(), 375);
  EXPECT_EQ(D.MinSize().cx, 375);
  EXPECT_EQ(D.MaxSize().cy, D.Height());
  for (TSpinBox* E : {D.Columns, D.Separation}) {
    SCOPED_TRACE(E->EditLabel()->Caption());
    EXPECT_EQ(E->EditLabel()->Left() + E->EditLabel()->Width() + E->LabelSpacing(), E->Left());
    EXPECT_EQ(E->ExtraControl()->Left(), E->Left() + E->Width());
    EXPECT_EQ(E->ExtraControl()->Height(), E->Height());
    EXPECT_LE(E->ExtraControl()->Left() + E->ExtraControl()->Width(), D.Bevel->Width());
  }
  EXPECT_LE(D.CancelBtn->Left() + D.CancelBtn->Width(), D.ClientWidth());
  D.Hide();
}

TEST_F(TextSettings, OkTakesTheValuesAndCancelNone) {
  Settings([&](TTextSettingsDlg& D) {
    EXPECT_EQ(D.Columns->Text(), "1");
    EXPECT_TRUE(D.Wrap->Checked());
    EXPECT_EQ(D.Separation->Text(), "5");
    D.Columns->SetText("3");
    D.Separation->SetText("8");
    D.Wrap->SetChecked(false);
    // Escape must discard all three edits made above, so Preview keeps 1, true and 5.
    WS.PressKey(D, VK_ESCAPE);
  });
  EXPECT_EQ(Preview.Columns(), 1);
  EXPECT_TRUE(Preview.Wrap());
  EXPECT_EQ(Preview.ColumnSeparation(), 5);

  Settings([&](TTextSettingsDlg& D) {
    D.Columns->SetText("3");
    D.Separation->SetText("8");
    D.Wrap->SetChecked(false);
    D.OKBtn->Click();
  });
  EXPECT_EQ(Preview.Columns(), 3);
  EXPECT_FALSE(Preview.Wrap());
  EXPECT_EQ(Preview.ColumnSeparation(), 8);
}

TEST_F(TextSettings, TooManyColumnsAreReportedAndClamped) {
  Settings([&](TTextSettingsDlg& D) {
    D.Columns->SetText("12");
    D.Separation->SetText("x");
    D.OKBtn->Click();
    // One answer for each message: the columns are reported first, then the gap. 12 is clamped to
    // the maximum of 10, while "x" is no number and becomes 0.
    WS.AnswerDialog(mrOK);
    WS.AnswerDialog(mrOK);
  });
  ASSERT_EQ(WS.Dialogs().size(), 2u);
  EXPECT_EQ(WS.Dialogs()[0].Msg, "12 out of range (1 to 10)");
  EXPECT_EQ(WS.Dialogs()[1].Msg, "Bad Number: x");
  EXPECT_EQ(Preview.Columns(), 10);
  EXPECT_EQ(Preview.ColumnSeparation(), 0);
}

TEST_F(TextSettings, ThePreviewWindowGetsTheSettingsHandlerAndItsChangesRelayOut) {
  TStringList Lines;
  // Enough lines to fill several pages, so that a second column visibly lowers the page count.
  for (int32_t I = 0; I < 500; ++I) Lines.Add("line");
  Preview.SetOrientation(poPortrait);
  Preview.Font().SetHeight(-16);
  Preview.SetLines(&Lines);
  // The print dialog is answered with a refusal, yet the preview form must exist after Print.
  WS.PrinterDevice().PrintDialogAnswers.push_back([](TPrintDialogParams&) { return false; });
  Preview.Print();
  ASSERT_NE(Preview.PreviewForm(), nullptr);
  ASSERT_TRUE(static_cast<bool>(Preview.PreviewForm()->OnSettingsClick()));
  int32_t OneColumn = Preview.MaxPages();
  App.QueueAsyncCall([&] {
    auto& D = dynamic_cast<TTextSettingsDlg&>(WS.ControlSide.ActiveForm->Control);
    D.Columns->SetText("2");
    D.OKBtn->Click();
  });
  Preview.PreviewForm()->OnSettingsClick()(Preview.PreviewForm());
  // Two columns halve the pages, rounded up: 7 pages would become 4.
  EXPECT_EQ(Preview.MaxPages(), (OneColumn + 1) / 2);
}

}  // namespace
