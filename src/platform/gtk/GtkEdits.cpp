// The GTK side of edits and combo boxes: a GtkEntry, or a GtkComboBoxText with an entry, that reports typing.
#include "platform/FlagScope.h"
#include "platform/StdCtrls.h"
#include "platform/gtk/GtkControls.h"
#include "platform/gtk/GtkFont.h"
#include "platform/gtk/GtkWidgetSet.h"

namespace {

// Outer is what is placed: the entry itself, or the combo box around it. Keys reach the entry
// from the form's window once its shortcuts have passed them on.
class TGtkEntry : public TGtkNative<TWSComboBox> {
public:
  TGtkEntry(TCustomTextEntry& Control, GtkWidget* Outer, GtkWidget* PlaceIn)
      : TGtkNative(Control, Outer, nullptr, PlaceIn), FControl(Control) {
    FEntry = GTK_IS_ENTRY(Outer) ? Outer : gtk_bin_get_child(GTK_BIN(Outer));
    // The component lays the entry out; GTK's wish for room for 20 characters would overrule it.
    gtk_entry_set_width_chars(GTK_ENTRY(FEntry), 1);
    gtk_widget_show(FEntry);
    gtk_widget_add_events(FEntry, GDK_FOCUS_CHANGE_MASK);
    Connect(FEntry, "changed", G_CALLBACK(Changed));
    Connect(FEntry, "notify::cursor-position", G_CALLBACK(SelectionMoved));
    Connect(FEntry, "notify::selection-bound", G_CALLBACK(SelectionMoved));
    Connect(FEntry, "focus-in-event", G_CALLBACK(Focus));
    Connect(FEntry, "focus-out-event", G_CALLBACK(Focus));
  }

  // Grabbing the focus selects the whole text (GTK's habit): not again while the entry has it.
  void SetFocus() override {
    if (!gtk_widget_is_focus(FEntry)) gtk_widget_grab_focus(FEntry);
  }
  void SetTabStop(bool TabStop) override { gtk_widget_set_can_focus(FEntry, TabStop); }

  void SetText(const std::string& Text) override {
    TFlagScope Showing(FShowing);
    gtk_entry_set_text(GTK_ENTRY(FEntry), Text.c_str());
  }
  void SetSelection(int32_t Start, int32_t Length) override {
    TFlagScope Showing(FShowing);
    gtk_editable_select_region(GTK_EDITABLE(FEntry), Start, Start + Length);
  }
  // Attributes rather than CSS: the description is taken as it is, with nothing to parse.
  void SetFont(const TWSFont& Font) override {
    const auto& F = dynamic_cast<const TGtkFont&>(Font);
    TPangoAttrListPtr Attributes(pango_attr_list_new());
    pango_attr_list_insert(Attributes.get(), pango_attr_font_desc_new(F.Description()));
    gtk_entry_set_attributes(GTK_ENTRY(FEntry), Attributes.get());
  }
  bool DroppedDown() override {
    gboolean Shown = FALSE;
    if (GTK_IS_COMBO_BOX(Outer())) g_object_get(Outer(), "popup-shown", &Shown, nullptr);
    return Shown;
  }
  void SetItems(const std::vector<std::string>& Items) override {
    TFlagScope Showing(FShowing);
    GtkComboBoxText* Combo = GTK_COMBO_BOX_TEXT(Outer());
    gtk_combo_box_text_remove_all(Combo);
    for (const std::string& Item : Items) gtk_combo_box_text_append_text(Combo, Item.c_str());
  }

private:
  void ReportSelection() {
    gint Start = 0, End = 0;
    gtk_editable_get_selection_bounds(GTK_EDITABLE(FEntry), &Start, &End);
    FControl.WSSelectionChanged(Start, End - Start);
  }
  static void Changed(GtkEditable*, gpointer Data) {
    auto* Self = CoreData<TGtkEntry>(Data);
    if (Self->FShowing) return;
    Self->FControl.WSTextChanged(gtk_entry_get_text(GTK_ENTRY(Self->FEntry)));
    Self->ReportSelection();
  }
  static void SelectionMoved(GObject*, GParamSpec*, gpointer Data) {
    auto* Self = CoreData<TGtkEntry>(Data);
    if (!Self->FShowing) Self->ReportSelection();
  }
  static gboolean Focus(GtkWidget*, GdkEventFocus* E, gpointer Data) {
    CoreData<TGtkEntry>(Data)->Control.WSFocusChanged(E->in != 0);
    return FALSE;
  }

  TCustomTextEntry& FControl;
  GtkWidget* FEntry;
  bool FShowing = false;
};

}  // namespace

std::unique_ptr<TWSTextEntry> TGtkWidgetSet::CreateEdit(TCustomEdit& Edit, TWSWinControl& Parent) {
  return std::make_unique<TGtkEntry>(Edit, gtk_entry_new(), GtkChildPlacer(Parent));
}

std::unique_ptr<TWSComboBox> TGtkWidgetSet::CreateComboBox(TCustomComboBox& Combo, TWSWinControl& Parent) {
  return std::make_unique<TGtkEntry>(Combo, gtk_combo_box_text_new_with_entry(), GtkChildPlacer(Parent));
}
