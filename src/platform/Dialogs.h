// Message boxes (MessageDlg) with their dialog types, buttons and results.
#pragma once

#include "base/Types.h"

#include <string>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
// Buttons appear in this order.
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbClose };
constexpr TMsgDlgBtn LastMsgDlgBtn = mbClose;
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// What the widget set is asked to show.
struct TMsgDlgParams {
  std::string Caption;
  std::string Msg;
  TMsgDlgType DlgType = mtInformation;
  TMsgDlgButtons Buttons;
};

// A modal message box captioned after its type ("Warning", "Error", "Information", "Confirm");
// returns the modal result of the button chosen. An empty button set shows OK.
TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
TModalResult MessageDlg(const std::string& Caption, const std::string& Msg, TMsgDlgType DlgType,
                        TMsgDlgButtons Buttons);

std::string MsgDlgCaption(TMsgDlgType DlgType);
// With "&" before the mnemonic character.
std::string MsgDlgButtonCaption(TMsgDlgBtn Button);
TModalResult MsgDlgButtonResult(TMsgDlgBtn Button);
// The result when the box is closed without a button: the most cautious button offered.
TModalResult MsgDlgCloseResult(TMsgDlgButtons Buttons);
