// Message boxes of the GTK widget set.
#include "platform/Application.h"
#include "platform/gtk/GtkWidgetSet.h"
#include "platform/gtk/GtkWrappers.h"

namespace {

// Shows a modal message box and turns the user's choice into a TModalResult. PromptUser maps the
// dialog type to a GTK icon, adds the requested buttons with their modal results as response ids,
// and waits in gtk_dialog_run. When DialogAnswerer is set, showing the dialog queues AnswerDialog,
// which calls the answerer from inside that loop and ends it with its result. The queued callback
// points into PromptUser's stack frame, so it relies on that call still waiting.
GtkMessageType MessageType(TMsgDlgType DlgType) {
  switch (DlgType) {
    case mtWarning: return GTK_MESSAGE_WARNING;
    case mtError: return GTK_MESSAGE_ERROR;
    case mtInformation: return GTK_MESSAGE_INFO;
    case mtConfirmation: return GTK_MESSAGE_QUESTION;
  }
  return GTK_MESSAGE_OTHER;
}

// "&Yes" becomes "_Yes".
std::string Mnemonic(std::string Caption) {
  for (char& C : Caption)
    if (C == '&') C = '_';
  return Caption;
}

// The test seam's answer, given from inside the dialog's own loop.
struct TPendingAnswer {
  GtkDialog* Dialog;
  const std::function<TModalResult(const TMsgDlgParams&)>* Answerer;
  const TMsgDlgParams* Params;
};

gboolean AnswerDialog(gpointer Data) {
  auto* A = static_cast<TPendingAnswer*>(Data);
  TModalResult Result = mrCancel;
  CallGuarded(nullptr, [&] { Result = (*A->Answerer)(*A->Params); });
  gtk_dialog_response(A->Dialog, Result);
  return G_SOURCE_REMOVE;
}

// Queued rather than answered at once: the window is mapped before gtk_dialog_run listens for a
// response, so an immediate one would be lost.
void DialogMapped(GtkWidget*, gpointer Data) { g_idle_add(AnswerDialog, Data); }

}  // namespace

TModalResult TGtkWidgetSet::PromptUser(const TMsgDlgParams& Params) {
  TGtkWindowPtr Dialog(gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageType(Params.DlgType), GTK_BUTTONS_NONE,
                                              "%s", Params.Msg.c_str()));
  gtk_window_set_title(GTK_WINDOW(Dialog.get()), Params.Caption.c_str());
  bool First = true;
  for (int B = 0; B <= LastMsgDlgBtn; ++B) {
    auto Button = static_cast<TMsgDlgBtn>(B);
    if (!Params.Buttons.Contains(Button)) continue;
    gtk_dialog_add_button(GTK_DIALOG(Dialog.get()), Mnemonic(MsgDlgButtonCaption(Button)).c_str(),
                          MsgDlgButtonResult(Button));
    if (First) gtk_dialog_set_default_response(GTK_DIALOG(Dialog.get()), MsgDlgButtonResult(Button));
    First = false;
  }
  TPendingAnswer Pending{GTK_DIALOG(Dialog.get()), &DialogAnswerer, &Params};
  if (DialogAnswerer) g_signal_connect(Dialog.get(), "map", G_CALLBACK(DialogMapped), &Pending);
  gint Response = gtk_dialog_run(GTK_DIALOG(Dialog.get()));
  // GTK's own responses are negative, such as GTK_RESPONSE_DELETE_EVENT when the window is closed,
  // so they fall back to a result chosen from the offered buttons.
  return Response > 0 ? Response : MsgDlgCloseResult(Params.Buttons);
}
