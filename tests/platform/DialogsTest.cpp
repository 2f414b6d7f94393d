// Tests of message boxes and clipboard text as the component layer hands them to the widget set.
#include "platform/Dialogs.h"

#include "headless/HeadlessTest.h"
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

namespace {

using Dialogs = HeadlessTest;

// Each answer is queued before the call that takes it, and the mr code given to AnswerDialog comes
// back as the result of MessageDlg. The first call passes no caption and is recorded with
// "Warning", which follows from mtWarning; the second passes its own.
TEST_F(Dialogs, MessageBoxCarriesTextTypeButtonsAndCaptionAndReturnsTheAnswer) {
  WS.AnswerDialog(mrNo);
  EXPECT_EQ(MessageDlg("File x has been modified. Save file?", mtWarning, {mbYes, mbNo, mbCancel}), mrNo);
  WS.AnswerDialog(mrOK);
  EXPECT_EQ(MessageDlg("Error", "Can't open file a - gone", mtError, {mbOK}), mrOK);
  WS.AnswerDialog(mrOK);
  // An empty button set is recorded as {mbOK}, so mrOK is the answer that fits it.
  MessageDlg("Nothing to press", mtInformation, {});
  ASSERT_EQ(WS.Dialogs().size(), 3u);
  EXPECT_EQ(WS.Dialogs()[0].Caption, "Warning");
  EXPECT_EQ(WS.Dialogs()[0].Msg, "File x has been modified. Save file?");
  EXPECT_EQ(WS.Dialogs()[0].DlgType, mtWarning);
  // The outer parentheses keep the macro from splitting the braced list at its commas; the single
  // button two checks below needs none.
  EXPECT_EQ(WS.Dialogs()[0].Buttons, (TMsgDlgButtons{mbYes, mbNo, mbCancel}));
  EXPECT_EQ(WS.Dialogs()[1].Caption, "Error");
  EXPECT_EQ(WS.Dialogs()[2].Buttons, TMsgDlgButtons{mbOK});
}

TEST(MsgDlg, ClosingWithoutAButtonGivesTheMostCautiousAnswerOffered) {
  struct TCase {
    TMsgDlgButtons Buttons;
    TModalResult Result;
  };
  // The third row's neighbour {mbRetry, mbIgnore} gives mrCancel although no cancel button is
  // offered.
  const TCase Cases[] = {
      {{mbYes, mbNo, mbCancel}, mrCancel}, {{mbYes, mbNo}, mrNo},   {{mbOK}, mrOK},
      {{mbYes, mbAbort, mbNoToAll, mbYesToAll}, mrAbort},          {{mbRetry, mbIgnore}, mrCancel},
      {{mbOK, mbClose}, mrClose},
  };
  for (const auto& C : Cases) EXPECT_EQ(MsgDlgCloseResult(C.Buttons), C.Result) << C.Buttons.Bits();
}

TEST_F(Dialogs, ClipboardAndPrimarySelectionHoldTheirOwnText) {
  EXPECT_EQ(Clipboard().GetAsText(), "");
  // Both texts are written before either is read, so a store shared by the two would give
  // "selected" twice.
  Clipboard().SetAsText("copied");
  PrimarySelection().SetAsText("selected");
  EXPECT_EQ(Clipboard().GetAsText(), "copied");
  EXPECT_EQ(PrimarySelection().GetAsText(), "selected");
}

}  // namespace
