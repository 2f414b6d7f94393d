// Message boxes (MessageDlg) with their dialog types, buttons and results.
#include "platform/Dialogs.h"

#include "platform/WidgetSet.h"

namespace {

// Turns a message-box request into a call on the widget set. Captions and results come from one
// table indexed by TMsgDlgBtn, so its rows stand in the order of that enum. The shorter MessageDlg
// derives a caption from the type and passes on to the longer one, which hands the bundled request
// to PromptUser and returns its answer.
struct TButtonInfo {
  const char* Caption;
  TModalResult Result;
};

constexpr TButtonInfo ButtonInfo[] = {
    {"&Yes", mrYes},       {"&No", mrNo},         {"&OK", mrOK},
    {"&Cancel", mrCancel}, {"&Abort", mrAbort},   {"&Retry", mrRetry},
    {"&Ignore", mrIgnore}, {"&All", mrAll},       {"N&o to All", mrNoToAll},
    {"Yes to &All", mrYesToAll}, {"&Close", mrClose},
};
static_assert(sizeof(ButtonInfo) / sizeof(ButtonInfo[0]) == LastMsgDlgBtn + 1);

}  // namespace

std::string MsgDlgCaption(TMsgDlgType DlgType) {
  switch (DlgType) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
  }
  return {};
}

std::string MsgDlgButtonCaption(TMsgDlgBtn Button) { return ButtonInfo[Button].Caption; }

TModalResult MsgDlgButtonResult(TMsgDlgBtn Button) { return ButtonInfo[Button].Result; }

// The list runs in order of preference, not enum order: {mbYes, mbNo} gives mrNo, while {mbYes,
// mbRetry} matches nothing and falls back to mrCancel.
TModalResult MsgDlgCloseResult(TMsgDlgButtons Buttons) {
  for (TMsgDlgBtn B : {mbCancel, mbNo, mbAbort, mbClose, mbOK})
    if (Buttons.Contains(B)) return MsgDlgButtonResult(B);
  return mrCancel;
}

TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  return MessageDlg(MsgDlgCaption(DlgType), Msg, DlgType, Buttons);
}

TModalResult MessageDlg(const std::string& Caption, const std::string& Msg, TMsgDlgType DlgType,
                        TMsgDlgButtons Buttons) {
  if (Buttons.Empty()) Buttons = {mbOK};
  return RequireWidgetSet().PromptUser({Caption, Msg, DlgType, Buttons});
}
