// Tool buttons of the GTK widget set: image buttons and separator lines placed at the tool bar's bounds.
#include "platform/ToolBar.h"
#include "platform/gtk/GtkControls.h"
#include "platform/gtk/GtkMenus.h"
#include "platform/gtk/GtkWidgetSet.h"

namespace {

// A tight frame around the image, so that the button keeps the size the tool bar gives it. No
// fading between states: each step of a fade lays the window out again and repaints all of it,
// text included, for a fifth of a second after every start, load and hover.
constexpr char ButtonStyle[] = "button { padding: 2px; min-width: 0; min-height: 0; transition: none; }";

// The outer widget is a slot the button or the separator line sits in, so that either can
// take the other's place.
class TGtkToolButton : public TGtkNative<TWSToolButton> {
public:
  TGtkToolButton(TToolButton& Button, GtkWidget* PlaceIn)
      : TGtkNative(Button, gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0), nullptr, PlaceIn), FButton(Button) {
    gtk_widget_set_no_show_all(Outer(), TRUE);
    Update();
  }
  ~TGtkToolButton() override {
    if (FContent) g_signal_handlers_disconnect_by_data(FContent, this);
  }

  void Update() override {
    if (FContent) {
      g_signal_handlers_disconnect_by_data(FContent, this);
      gtk_widget_destroy(FContent);
    }
    FContent = FButton.Style() == tbsSeparator ? MakeSeparator() : MakeButton();
    gtk_box_pack_start(GTK_BOX(Outer()), FContent, TRUE, TRUE, 0);
    gtk_widget_show_all(FContent);
  }

private:
  static GtkWidget* MakeSeparator() {
    GtkWidget* Line = gtk_separator_new(GTK_ORIENTATION_VERTICAL);
    gtk_widget_set_halign(Line, GTK_ALIGN_CENTER);
    return Line;
  }

  GtkWidget* MakeButton() {
    GtkWidget* B = gtk_button_new();
    TToolBar* Bar = FButton.ToolBar();
    if (GtkWidget* Image = GtkImageOf(Bar ? Bar->Images() : nullptr, FButton.ImageIndex()))
      gtk_container_add(GTK_CONTAINER(B), Image);
    gtk_button_set_relief(GTK_BUTTON(B), Bar && Bar->Flat() ? GTK_RELIEF_NONE : GTK_RELIEF_NORMAL);
    gtk_widget_set_focus_on_click(B, FALSE);
    gtk_widget_set_can_focus(B, FALSE);
    TGObjectPtr<GtkCssProvider> Css(gtk_css_provider_new());
    gtk_css_provider_load_from_data(Css.get(), ButtonStyle, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(B), GTK_STYLE_PROVIDER(Css.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_signal_connect(B, "clicked", G_CALLBACK(Clicked), this);
    g_signal_connect(B, "enter-notify-event", G_CALLBACK(Entered), this);
    g_signal_connect(B, "leave-notify-event", G_CALLBACK(Left), this);
    return B;
  }

  static void Clicked(GtkButton*, gpointer Data) { static_cast<TGtkToolButton*>(Data)->FButton.WSClick(); }
  // The application's hint follows the mouse over the button.
  static gboolean Entered(GtkWidget*, GdkEventCrossing*, gpointer Data) {
    static_cast<TGtkToolButton*>(Data)->FButton.WSMouseEnter();
    return FALSE;
  }
  static gboolean Left(GtkWidget*, GdkEventCrossing*, gpointer Data) {
    static_cast<TGtkToolButton*>(Data)->FButton.WSMouseLeave();
    return FALSE;
  }

  TToolButton& FButton;
  GtkWidget* FContent = nullptr;  // held by the slot
};

}  // namespace

std::unique_ptr<TWSToolButton> TGtkWidgetSet::CreateToolButton(TToolButton& Button, TWSWinControl& Parent) {
  return std::make_unique<TGtkToolButton>(Button, GtkChildPlacer(Parent));
}
