// The GTK side of edits, memos and combo boxes: a GtkEntry, a GtkTextView or a GtkComboBoxText with an entry, that reports typing.
#include "platform/FlagScope.h"
#include "platform/StdCtrls.h"
#include "platform/gtk/GtkControls.h"
#include "platform/gtk/GtkFont.h"
#include "platform/gtk/GtkWidgetSet.h"

#include <cstdio>

namespace {

// Gives Widget's Node (and what it holds) the background Color through a style provider of its
// own; clWindow takes the provider away, so that the theme's colour shows again.
void SetBackground(GtkWidget* Widget, TGObjectPtr<GtkCssProvider>& Provider, const char* Node, TColor Color) {
  GtkStyleContext* Style = gtk_widget_get_style_context(Widget);
  if (Provider) gtk_style_context_remove_provider(Style, GTK_STYLE_PROVIDER(Provider.get()));
  Provider.reset();
  if (Color == clWindow) return;
  TColor C = ColorToRGB(Color);
  char Css[128];
  std::snprintf(Css, sizeof Css, "%s { background-color: #%02x%02x%02x; background-image: none; }", Node, Red(C),
                Green(C), Blue(C));
  Provider.reset(gtk_css_provider_new());
  gtk_css_provider_load_from_data(Provider.get(), Css, -1, nullptr);
  gtk_style_context_add_provider(Style, GTK_STYLE_PROVIDER(Provider.get()), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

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
    // A combo box keeps its own wheel, which picks the next item.
    if (GTK_IS_ENTRY(Outer)) RouteWheel(FEntry);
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
  void SetAlignment(TAlignment Alignment) override {
    gtk_entry_set_alignment(GTK_ENTRY(FEntry), Alignment == taRightJustify ? 1.0f : Alignment == taCenter ? 0.5f : 0.0f);
  }
  void SetColor(TColor Color) override { SetBackground(FEntry, FBackground, "entry", Color); }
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
  TGObjectPtr<GtkCssProvider> FBackground;
  bool FShowing = false;
};

// A text view in a scrolled window. Positions are character offsets, as GTK's text iterators
// count them.
class TGtkMemo : public TGtkNative<TWSTextEntry> {
public:
  TGtkMemo(TCustomMemo& Control, GtkWidget* PlaceIn)
      : TGtkNative(Control, gtk_scrolled_window_new(nullptr, nullptr), nullptr, PlaceIn),
        FControl(Control),
        FView(gtk_text_view_new()) {
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(Outer()), GTK_SHADOW_IN);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(Outer()), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    gtk_text_view_set_accepts_tab(GTK_TEXT_VIEW(FView), FALSE);
    gtk_container_add(GTK_CONTAINER(Outer()), FView);
    gtk_widget_show(FView);
    gtk_widget_add_events(FView, GDK_FOCUS_CHANGE_MASK | GDK_BUTTON_PRESS_MASK);
    Connect(FView, "focus-in-event", G_CALLBACK(Focus));
    Connect(FView, "focus-out-event", G_CALLBACK(Focus));
    Connect(FView, "button-press-event", G_CALLBACK(ButtonPress));
    g_signal_connect(Buffer(), "changed", G_CALLBACK(Changed), static_cast<TGtkControlCore*>(this));
    g_signal_connect(Buffer(), "mark-set", G_CALLBACK(MarkSet), static_cast<TGtkControlCore*>(this));
  }
  ~TGtkMemo() override { g_signal_handlers_disconnect_by_data(Buffer(), static_cast<TGtkControlCore*>(this)); }

  void SetFocus() override {
    if (!gtk_widget_is_focus(FView)) gtk_widget_grab_focus(FView);
  }
  void SetTabStop(bool TabStop) override { gtk_widget_set_can_focus(FView, TabStop); }

  // The view shows text that is not UTF-8 with stand-ins; the component keeps the bytes.
  void SetText(const std::string& Text) override {
    TFlagScope Showing(FShowing);
    if (g_utf8_validate(Text.data(), static_cast<gssize>(Text.size()), nullptr)) {
      gtk_text_buffer_set_text(Buffer(), Text.data(), static_cast<gint>(Text.size()));
    } else {
      TGCharPtr Valid(g_utf8_make_valid(Text.data(), static_cast<gssize>(Text.size())));
      gtk_text_buffer_set_text(Buffer(), Valid.get(), -1);
    }
    ApplyFont();
  }
  void SetSelection(int32_t Start, int32_t Length) override {
    TFlagScope Showing(FShowing);
    GtkTextIter Caret, Bound;
    gtk_text_buffer_get_iter_at_offset(Buffer(), &Bound, Start);
    gtk_text_buffer_get_iter_at_offset(Buffer(), &Caret, Start + Length);
    gtk_text_buffer_select_range(Buffer(), &Caret, &Bound);
    gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(FView), gtk_text_buffer_get_insert(Buffer()));
  }
  // A text view has no font of its own: a tag over the whole text carries it.
  void SetFont(const TWSFont& Font) override {
    const auto& F = dynamic_cast<const TGtkFont&>(Font);
    if (!FFontTag) FFontTag = gtk_text_buffer_create_tag(Buffer(), nullptr, nullptr);
    g_object_set(FFontTag, "font-desc", F.Description(), nullptr);
    ApplyFont();
  }
  void SetAlignment(TAlignment Alignment) override {
    gtk_text_view_set_justification(GTK_TEXT_VIEW(FView), Alignment == taRightJustify ? GTK_JUSTIFY_RIGHT
                                                          : Alignment == taCenter    ? GTK_JUSTIFY_CENTER
                                                                                     : GTK_JUSTIFY_LEFT);
  }
  void SetColor(TColor Color) override { SetBackground(FView, FBackground, "textview text", Color); }

private:
  GtkTextBuffer* Buffer() const { return gtk_text_view_get_buffer(GTK_TEXT_VIEW(FView)); }
  void ApplyFont() {
    if (!FFontTag) return;
    GtkTextIter Start, End;
    gtk_text_buffer_get_bounds(Buffer(), &Start, &End);
    gtk_text_buffer_apply_tag(Buffer(), FFontTag, &Start, &End);
  }
  void ReportSelection() {
    GtkTextIter Start, End;
    gtk_text_buffer_get_selection_bounds(Buffer(), &Start, &End);
    const gint From = gtk_text_iter_get_offset(&Start);
    FControl.WSSelectionChanged(From, gtk_text_iter_get_offset(&End) - From);
  }
  static void Changed(GtkTextBuffer* B, gpointer Data) {
    auto* Self = CoreData<TGtkMemo>(Data);
    if (Self->FShowing) return;
    Self->ApplyFont();
    GtkTextIter Start, End;
    gtk_text_buffer_get_bounds(B, &Start, &End);
    TGCharPtr Text(gtk_text_buffer_get_text(B, &Start, &End, FALSE));
    Self->FControl.WSTextChanged(Text.get());
    Self->ReportSelection();
  }
  static void MarkSet(GtkTextBuffer* B, GtkTextIter*, GtkTextMark* Mark, gpointer Data) {
    auto* Self = CoreData<TGtkMemo>(Data);
    if (Self->FShowing) return;
    if (Mark == gtk_text_buffer_get_insert(B) || Mark == gtk_text_buffer_get_selection_bound(B))
      Self->ReportSelection();
  }
  static gboolean Focus(GtkWidget*, GdkEventFocus* E, gpointer Data) {
    CoreData<TGtkMemo>(Data)->Control.WSFocusChanged(E->in != 0);
    return FALSE;
  }
  // The control's own pop-up menu instead of GTK's.
  static gboolean ButtonPress(GtkWidget* W, GdkEventButton* E, gpointer Data) {
    if (E->button != 3 || E->type != GDK_BUTTON_PRESS) return FALSE;
    auto& C = CoreData<TGtkMemo>(Data)->Control;
    if (!C.GetPopupMenu()) return FALSE;
    if (!gtk_widget_is_focus(W)) gtk_widget_grab_focus(W);
    TPoint P = GtkWidgetPoint(W, E->x_root, E->y_root);
    C.WSMouseDown(mbRight, GtkShiftState(E->state), P.X, P.Y, false);
    C.WSMouseUp(mbRight, GtkShiftState(E->state), P.X, P.Y);
    return TRUE;
  }

  TCustomMemo& FControl;
  GtkWidget* FView;
  GtkTextTag* FFontTag = nullptr;  // owned by the buffer's tag table
  TGObjectPtr<GtkCssProvider> FBackground;
  bool FShowing = false;
};

}  // namespace

std::unique_ptr<TWSTextEntry> TGtkWidgetSet::CreateEdit(TCustomEdit& Edit, TWSWinControl& Parent) {
  return std::make_unique<TGtkEntry>(Edit, gtk_entry_new(), GtkChildPlacer(Parent));
}

std::unique_ptr<TWSTextEntry> TGtkWidgetSet::CreateMemo(TCustomMemo& Memo, TWSWinControl& Parent) {
  return std::make_unique<TGtkMemo>(Memo, GtkChildPlacer(Parent));
}

std::unique_ptr<TWSComboBox> TGtkWidgetSet::CreateComboBox(TCustomComboBox& Combo, TWSWinControl& Parent) {
  return std::make_unique<TGtkEntry>(Combo, gtk_combo_box_text_new_with_entry(), GtkChildPlacer(Parent));
}
