// File choosers and the one-line text question of the GTK widget set.
#include "base/SysUtils.h"
#include "platform/WSMenus.h"
#include "platform/gtk/GtkActiveWindow.h"
#include "platform/gtk/GtkWidgetSet.h"
#include "platform/gtk/GtkWrappers.h"

#include <cctype>
#include <vector>

namespace {

// "*.txt" as "*.[tT][xX][tT]": file types match whatever the case of the name.
std::string CaseInsensitive(const std::string& Pattern) {
  std::string Result;
  for (char C : Pattern) {
    // std::isalpha is undefined for negative values, which bytes of UTF-8 names are where char is
    // signed.
    auto U = static_cast<unsigned char>(C);
    if (std::isalpha(U))
      Result += std::string("[") + static_cast<char>(std::tolower(U)) + static_cast<char>(std::toupper(U)) + "]";
    else
      Result += C;
  }
  return Result;
}

}  // namespace

// Walks this program's toplevels and returns the one GTK marks active, or null when none is.
// Freeing the list releases its nodes, not the windows.
GtkWindow* ActiveWindow() {
  GList* Windows = gtk_window_list_toplevels();
  GtkWindow* Active = nullptr;
  for (GList* W = Windows; W; W = W->next)
    if (gtk_window_is_active(GTK_WINDOW(W->data))) Active = GTK_WINDOW(W->data);
  g_list_free(Windows);
  return Active;
}

namespace {

// GTK hands over both the list and each name in it, so every name is copied and freed before the
// list itself goes.
std::vector<std::string> ChosenFiles(GtkFileChooser* Chooser) {
  std::vector<std::string> Files;
  GSList* Names = gtk_file_chooser_get_filenames(Chooser);
  for (GSList* N = Names; N; N = N->next) {
    Files.emplace_back(static_cast<char*>(N->data));
    g_free(N->data);
  }
  g_slist_free(Names);
  return Files;
}

}  // namespace

bool TGtkWidgetSet::ExecuteFileDialog(const TFileDialogParams& Params, TFileDialogResult& Result) {
  bool Open = Params.Kind == fdOpen;
  TGtkWindowPtr Dialog(gtk_file_chooser_dialog_new(
      Params.Title.c_str(), ActiveWindow(), Open ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE,
      "_Cancel", GTK_RESPONSE_CANCEL, Open ? "_Open" : "_Save", GTK_RESPONSE_ACCEPT, nullptr));
  auto* Chooser = GTK_FILE_CHOOSER(Dialog.get());
  gtk_dialog_set_default_response(GTK_DIALOG(Dialog.get()), GTK_RESPONSE_ACCEPT);
  // Limits the choice to local files, which is what lets ChosenFiles read plain file names instead
  // of URIs.
  gtk_file_chooser_set_local_only(Chooser, TRUE);
  gtk_file_chooser_set_select_multiple(Chooser, Open && Params.Options.Contains(ofAllowMultiSelect));
  gtk_file_chooser_set_do_overwrite_confirmation(Chooser, !Open && Params.Options.Contains(ofOverwritePrompt));

  // Kept in the order of Params.Filters, so that a filter pointer can be turned back into its
  // index after the dialog closes.
  std::vector<GtkFileFilter*> Filters;
  for (const TFileFilter& F : Params.Filters) {
    GtkFileFilter* Filter = gtk_file_filter_new();
    gtk_file_filter_set_name(Filter, F.Name.c_str());
    for (const std::string& P : F.Patterns) gtk_file_filter_add_pattern(Filter, CaseInsensitive(P).c_str());
    gtk_file_chooser_add_filter(Chooser, Filter);  // the chooser owns it
    Filters.push_back(Filter);
  }
  // FilterIndex counts from 1: with three filters, 2 selects Filters[1], while 0 or 4 selects
  // nothing here. The lower bound is tested first because a negative index would become huge in
  // the cast to size_t.
  if (Params.FilterIndex >= 1 && static_cast<size_t>(Params.FilterIndex) <= Filters.size())
    gtk_file_chooser_set_filter(Chooser, Filters[static_cast<size_t>(Params.FilterIndex - 1)]);

  if (!Params.InitialDir.empty()) gtk_file_chooser_set_current_folder(Chooser, Params.InitialDir.c_str());
  // A directory in FileName is set after InitialDir and so takes its place; a bare name leaves
  // InitialDir in force.
  if (!Params.FileName.empty()) {
    std::string Dir = ExtractFilePath(Params.FileName);
    if (!Dir.empty()) gtk_file_chooser_set_current_folder(Chooser, Dir.c_str());
    // Opening selects a file by its full path. Saving fills in the name field, which takes a name
    // without a directory: "/tmp/a.txt" sets the folder to "/tmp/" above and the name to "a.txt"
    // here.
    if (Open)
      gtk_file_chooser_select_filename(Chooser, ExpandFileName(Params.FileName).c_str());
    else
      gtk_file_chooser_set_current_name(Chooser, ExtractFileName(Params.FileName).c_str());
  }

  // On cancel or close, Result is left as the caller passed it.
  if (gtk_dialog_run(GTK_DIALOG(Dialog.get())) != GTK_RESPONSE_ACCEPT) return false;
  Result.Files = ChosenFiles(Chooser);
  GtkFileFilter* Chosen = gtk_file_chooser_get_filter(Chooser);
  // Back to the index that counts from 1. If the chooser reports none of these filters,
  // Result.FilterIndex keeps its earlier value.
  for (size_t I = 0; I < Filters.size(); ++I)
    if (Filters[I] == Chosen) Result.FilterIndex = static_cast<int32_t>(I + 1);
  // An accepted dialog that yields no file name counts as not carried out.
  return !Result.Files.empty();
}

// Builds a small dialog with a label above an entry. Cancelling or closing gives nullopt, which
// keeps it apart from an empty text confirmed with OK.
std::optional<std::string> TGtkWidgetSet::InputQuery(const std::string& Caption, const std::string& Prompt,
                                                     const std::string& Value) {
  TGtkWindowPtr Dialog(gtk_dialog_new_with_buttons(Caption.c_str(), ActiveWindow(), GTK_DIALOG_MODAL, "_Cancel",
                                                   GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_OK, nullptr));
  gtk_dialog_set_default_response(GTK_DIALOG(Dialog.get()), GTK_RESPONSE_OK);
  GtkWidget* Area = gtk_dialog_get_content_area(GTK_DIALOG(Dialog.get()));
  gtk_container_set_border_width(GTK_CONTAINER(Area), 8);
  gtk_box_set_spacing(GTK_BOX(Area), 6);
  GtkWidget* Label = gtk_label_new(Prompt.c_str());
  gtk_label_set_xalign(GTK_LABEL(Label), 0);
  GtkWidget* Entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(Entry), Value.c_str());
  // Enter in the field triggers the default response, which was set to OK above.
  gtk_entry_set_activates_default(GTK_ENTRY(Entry), TRUE);
  gtk_box_pack_start(GTK_BOX(Area), Label, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(Area), Entry, FALSE, FALSE, 0);
  gtk_widget_show_all(Area);
  if (gtk_dialog_run(GTK_DIALOG(Dialog.get())) != GTK_RESPONSE_OK) return std::nullopt;
  // The text belongs to the entry, so it is copied before the dialog goes away.
  return std::string(gtk_entry_get_text(GTK_ENTRY(Entry)));
}
