// The native window of a form: a GtkWindow with a menu-bar slot above its controls; keys, activation, drops.
#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/gtk/GtkControls.h"
#include "platform/gtk/GtkDesktop.h"
#include "platform/gtk/GtkPlacer.h"
#include "platform/gtk/GtkWidgetSet.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Hosts a form in a top-level GtkWindow, where a vertical box stacks the menu bar over the placer
// that holds the controls. The form's calls go to GTK through the overrides; GTK's signals come
// back through static handlers that find the object in their user data and call the form's WS
// methods. Key presses meet the form's shortcuts first and then, if a custom-drawn control has the
// focus, the window's input method context. Sizes are those of the client area, so the menu bar's
// height is added where GTK wants the whole window's.
class TGtkForm : public TGtkNative<TWSForm> {
public:
  explicit TGtkForm(TCustomForm& Form)
      : TGtkNative(Form, gtk_window_new(GTK_WINDOW_TOPLEVEL), qp_placer_new(FALSE), nullptr),
        FForm(Form),
        FBox(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)),
        FInput(gtk_im_multicontext_new()) {
    gtk_container_add(GTK_CONTAINER(Outer()), FBox);
    // Packed from the end and expanding, so the client area takes whatever height the menu bar,
    // packed from the start, leaves.
    gtk_box_pack_end(GTK_BOX(FBox), Inner(), TRUE, TRUE, 0);
    gtk_widget_show(FBox);
    gtk_widget_show(Inner());
    RouteSize(Inner());
    Connect(Outer(), "delete-event", G_CALLBACK(DeleteEvent));
    Connect(Outer(), "focus-in-event", G_CALLBACK(FocusIn));
    Connect(Outer(), "focus-out-event", G_CALLBACK(FocusOut), true);
    Connect(Outer(), "key-press-event", G_CALLBACK(Key));
    Connect(Outer(), "key-release-event", G_CALLBACK(Key));
    Connect(Outer(), "realize", G_CALLBACK(Realize));
    Connect(Outer(), "drag-data-received", G_CALLBACK(DragDataReceived));
    Connect(Outer(), "window-state-event", G_CALLBACK(WindowStateEvent));
    // The data must be the same TGtkControlCore pointer as in the destructor: disconnecting
    // matches by address, and a base can lie at another address than the whole object.
    g_signal_connect(FInput.get(), "commit", G_CALLBACK(Commit), static_cast<TGtkControlCore*>(this));
  }
  ~TGtkForm() override {
    // GTK may hold the context longer than this object lives; a later commit must not reach it.
    g_signal_handlers_disconnect_by_data(FInput.get(), static_cast<TGtkControlCore*>(this));
    gtk_im_context_set_client_window(FInput.get(), nullptr);
  }

  // Sent at once: a file's load that follows handles no events until its first lines are in.
  void SetCaption(const std::string& Caption) override {
    gtk_window_set_title(GTK_WINDOW(Outer()), Caption.c_str());
    gdk_display_flush(gtk_widget_get_display(Outer()));
  }
  // The size asked for is that of the client area; the window manager places the window unless
  // the program does.
  void SetBounds(const TRect& Bounds) override {
    // With a menu bar 25 high, a client area of 400 x 300 asks for a window of 400 x 325. GTK
    // refuses sizes below 1, hence the lower bound for empty bounds.
    gtk_window_resize(GTK_WINDOW(Outer()), std::max(1, Bounds.Width()), std::max(1, Bounds.Height() + MenuHeight()));
    if (FPlacedByProgram) gtk_window_move(GTK_WINDOW(Outer()), Bounds.Left, Bounds.Top);
  }
  void SetVisible(bool Visible) override {
    // Presenting also raises a window that is already shown and asks for the focus.
    if (Visible)
      gtk_window_present(GTK_WINDOW(Outer()));
    else
      gtk_widget_hide(Outer());
  }
  void SetFocus() override {}
  void SetTabStop(bool) override {}
  // The client area starts below the menu bar, not at the window's corner.
  TPoint ClientOrigin() override {
    const TPoint Corner = CoreClientOrigin();
    return {Corner.X, Corner.Y + MenuHeight()};
  }
  void SetIconName(const std::string& Name) override {
    // Null takes the window's own icon name away, and GTK falls back to the program's default
    // icon.
    gtk_window_set_icon_name(GTK_WINDOW(Outer()), Name.empty() ? nullptr : Name.c_str());
  }
  void SetAcceptFiles(bool Accept) override {
    if (Accept) {
      // With the default handling GTK checks the targets and finishes the drop itself, so
      // DragDataReceived only reads the data. The target list starts empty; the next call adds the
      // URI types.
      gtk_drag_dest_set(Outer(), GTK_DEST_DEFAULT_ALL, nullptr, 0, GDK_ACTION_COPY);
      gtk_drag_dest_add_uri_targets(Outer());
    } else {
      gtk_drag_dest_unset(Outer());
    }
  }

  void SetModal(bool Modal) override {
    gtk_window_set_modal(GTK_WINDOW(Outer()), Modal);
    // A stay-on-top form keeps its tie to the main window when its modal state ends; for others
    // the null clears it.
    GtkWindow* Over = Modal || FStayOnTop ? MainWindow() : nullptr;
    gtk_window_set_transient_for(GTK_WINDOW(Outer()), Over);
    // Needs the transient parent set just before. GTK applies the position when the window is
    // shown, so this has to come ahead of SetVisible.
    if (Over && Modal) gtk_window_set_position(GTK_WINDOW(Outer()), GTK_WIN_POS_CENTER_ON_PARENT);
  }
  // A window that belongs to the main one stays above it and has no entry in the task bar.
  void SetStayOnTop(bool StayOnTop) override {
    FStayOnTop = StayOnTop;
    gtk_window_set_transient_for(GTK_WINDOW(Outer()), StayOnTop ? MainWindow() : nullptr);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(Outer()), StayOnTop);
  }
  // Only remembered: the next SetBounds acts on it.
  void SetPlacedByProgram(bool Placed) override { FPlacedByProgram = Placed; }
  void SetSizeLimits(TSize Min, TSize Max) override {
    GdkGeometry Hints{};
    Hints.min_width = Min.cx;
    // The menu bar is added to a real limit only, so 0 stays "no minimum". A minimum client height
    // of 100 under a bar of 25 becomes 125.
    Hints.min_height = Min.cy > 0 ? Min.cy + MenuHeight() : 0;
    // Both hints are always announced, so a maximum of 0, meaning none, needs a number: the
    // largest short.
    Hints.max_width = Max.cx > 0 ? Max.cx : G_MAXSHORT;
    Hints.max_height = Max.cy > 0 ? Max.cy + MenuHeight() : G_MAXSHORT;
    gtk_window_set_geometry_hints(GTK_WINDOW(Outer()), nullptr, &Hints,
                                  GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  }

  void SetBorderIcons(TBorderIcons Icons) override {
    // Kept because the window may not be realized yet; Realize applies it then.
    FBorderIcons = Icons;
    ApplyBorderIcons();
  }
  void SetWindowState(TWindowState State) override {
    GtkWindow* W = GTK_WINDOW(Outer());
    if (State == wsMaximized) {
      gtk_window_maximize(W);
    } else if (State == wsMinimized) {
      gtk_window_iconify(W);
    } else {
      // A window can be maximized and minimized at once, so going back to normal undoes both.
      gtk_window_unmaximize(W);
      gtk_window_deiconify(W);
    }
  }
  void ReassertDecorations() override {
    GdkWindow* W = gtk_widget_get_window(Outer());
    GdkWMDecoration Decorations{};
    // Writes back the very hints it reads, which sets the window property anew. Nothing happens
    // before the window is realized or while no hints are set.
    if (W && gdk_window_get_decorations(W, &Decorations)) gdk_window_set_decorations(W, Decorations);
  }

  std::optional<std::vector<int64_t>> CardinalProperty(const std::string& Name, int32_t Count) override {
    // Before the window is realized its GdkWindow is null, and the answer is none.
    return GtkCardinalProperty(gtk_widget_get_window(Outer()), Name, Count);
  }

  void SetMenuBar(GtkWidget* MenuBar) {
    gtk_box_pack_start(GTK_BOX(FBox), MenuBar, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(FBox), MenuBar, 0);
  }

private:
  // The program's main window, when this is another one and it exists.
  GtkWindow* MainWindow() {
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    // A window cannot be transient for itself. Callers hand the null on to GTK, which clears the
    // tie.
    if (!Main || Main == &FForm || !Main->HandleAllocated()) return nullptr;
    return GTK_WINDOW(dynamic_cast<TGtkForm&>(Main->Handle()).Outer());
  }

  // Only a window that lacks a button says so: with all of them the window manager's defaults stay.
  void ApplyBorderIcons() {
    GdkWindow* W = gtk_widget_get_window(Outer());
    if (!W || (FBorderIcons.Contains(biMinimize) && FBorderIcons.Contains(biMaximize))) return;
    // ALL together with other bits means all but those.
    int Decorations = GDK_DECOR_ALL, Functions = GDK_FUNC_ALL;
    if (!FBorderIcons.Contains(biMinimize)) Decorations |= GDK_DECOR_MINIMIZE, Functions |= GDK_FUNC_MINIMIZE;
    if (!FBorderIcons.Contains(biMaximize)) Decorations |= GDK_DECOR_MAXIMIZE, Functions |= GDK_FUNC_MAXIMIZE;
    // Decorations are what the frame shows, functions what the window manager lets the user do;
    // both are needed to withdraw the action along with its button.
    gdk_window_set_decorations(W, GdkWMDecoration(Decorations));
    gdk_window_set_functions(W, GdkWMFunction(Functions));
  }

  // Height of what sits above the client area.
  int32_t MenuHeight() {
    // Sums the natural heights of the box's visible children other than the client area. Asking
    // for the preferred height, not the allocated one, gives an answer before the first layout
    // too.
    int32_t H = 0;
    std::vector<GtkWidget*> Children;
    gtk_container_foreach(
        GTK_CONTAINER(FBox),
        [](GtkWidget* W, gpointer Data) { static_cast<std::vector<GtkWidget*>*>(Data)->push_back(W); }, &Children);
    for (GtkWidget* W : Children) {
      if (W == Inner() || !gtk_widget_get_visible(W)) continue;
      gint Minimum = 0, Natural = 0;
      gtk_widget_get_preferred_height(W, &Minimum, &Natural);
      H += Natural;
    }
    return H;
  }

  // The focused widget is one of the custom-drawn controls, whose text comes from the input method.
  bool CustomFocused() {
    GtkWidget* Focus = gtk_window_get_focus(GTK_WINDOW(Outer()));
    // A GtkEntry or GtkTextView runs an input method of its own, so its keys must not pass through
    // FInput as well.
    return Focus && g_object_get_data(G_OBJECT(Focus), "qp-custom");
  }

  static gboolean DeleteEvent(GtkWidget*, GdkEvent*, gpointer Data) {
    CoreData<TGtkForm>(Data)->FForm.WSClose();
    // TRUE keeps GTK from destroying the window; what closing means is left to the form.
    return TRUE;
  }
  static gboolean FocusIn(GtkWidget*, GdkEventFocus*, gpointer Data) {
    auto* Self = CoreData<TGtkForm>(Data);
    Self->FForm.WSActivate();
    gtk_im_context_focus_in(Self->FInput.get());
    return FALSE;
  }
  static gboolean FocusOut(GtkWidget*, GdkEventFocus*, gpointer Data) {
    auto* Self = CoreData<TGtkForm>(Data);
    // Before the form is told, so that text committed on losing the focus arrives ahead of
    // WSDeactivate.
    gtk_im_context_focus_out(Self->FInput.get());
    Self->FForm.WSDeactivate();
    return FALSE;
  }
  // Shortcuts first, then the focused control; text typed into a custom control comes through
  // the input method (Commit), or is the key's control character. Anything not taken goes on to
  // GTK (focus moves, native widgets).
  static gboolean Key(GtkWidget*, GdkEventKey* E, gpointer Data) {
    auto* Self = CoreData<TGtkForm>(Data);
    uint16_t Code = GtkKeyCode(*E);
    TShiftState Shift = GtkShiftState(E->state);
    if (E->type == GDK_KEY_RELEASE) {
      if (Code != 0) Self->FForm.WSKeyUp(Code, Shift);
      // Input methods may follow releases as well as presses, so they get both.
      return Self->CustomFocused() && gtk_im_context_filter_keypress(Self->FInput.get(), E);
    }
    // A key without a code cannot be a shortcut, but still goes on to the input method, which may
    // make text of it.
    if (Code != 0 && Self->FForm.WSKeyDown(Code, Shift)) return TRUE;
    if (!Self->CustomFocused()) return FALSE;
    // Taken by the input method: any text follows through Commit, perhaps only after further keys.
    if (gtk_im_context_filter_keypress(Self->FInput.get(), E)) return TRUE;
    char Control = KeyControlChar(Code, Shift);
    if (Control == 0) return FALSE;
    Self->FForm.WSKeyPress(std::string(1, Control));
    return TRUE;
  }
  // The text is UTF-8 and can hold several characters, such as a composed word, and is passed on
  // in one piece.
  static void Commit(GtkIMContext*, gchar* Text, gpointer Data) { CoreData<TGtkForm>(Data)->FForm.WSKeyPress(Text); }
  static void Realize(GtkWidget* W, gpointer Data) {
    auto* Self = CoreData<TGtkForm>(Data);
    // The widget's own realize handler runs before this one, so its GdkWindow exists by now.
    gtk_im_context_set_client_window(Self->FInput.get(), gtk_widget_get_window(W));
    Self->ApplyBorderIcons();
  }
  static gboolean WindowStateEvent(GtkWidget*, GdkEventWindowState* E, gpointer Data) {
    GdkWindowState S = E->new_window_state;
    // Minimized is tested first: a maximized window that is minimized carries both bits and counts
    // as minimized.
    CoreData<TGtkForm>(Data)->FForm.WSWindowStateChanged((S & GDK_WINDOW_STATE_ICONIFIED)   ? wsMinimized
                                                         : (S & GDK_WINDOW_STATE_MAXIMIZED) ? wsMaximized
                                                                                            : wsNormal);
    return FALSE;
  }
  static void DragDataReceived(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* Selection, guint, guint,
                               gpointer Data) {
    std::unique_ptr<gchar*, TReleaser<g_strfreev>> Uris(gtk_selection_data_get_uris(Selection));
    if (!Uris) return;
    std::vector<std::string> Names;
    for (gchar** U = Uris.get(); *U; ++U) {
      TGCharPtr Name(g_filename_from_uri(*U, nullptr, nullptr));
      if (Name) Names.emplace_back(Name.get());
    }
    if (!Names.empty()) CoreData<TGtkForm>(Data)->FForm.WSDropFiles(Names);
  }

  TCustomForm& FForm;
  bool FStayOnTop = false;
  // The full set, with which ApplyBorderIcons leaves the window manager's defaults alone.
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  bool FPlacedByProgram = false;
  GtkWidget* FBox;
  TGObjectPtr<GtkIMContext> FInput;
};

}  // namespace

std::unique_ptr<TWSForm> TGtkWidgetSet::CreateForm(TCustomForm& Form) { return std::make_unique<TGtkForm>(Form); }

// The form must be one made by CreateForm; the cast throws std::bad_cast for another kind.
void GtkSetFormMenuBar(TWSForm& Form, GtkWidget* MenuBar) { dynamic_cast<TGtkForm&>(Form).SetMenuBar(MenuBar); }
