// The native window of a form: a GtkWindow holding a fixed-position container for its controls.
#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/gtk/GtkWidgetSet.h"
#include "platform/gtk/GtkWrappers.h"

namespace {

class TGtkForm : public TWSForm {
public:
  explicit TGtkForm(TCustomForm& Form) : FForm(Form), FWindow(gtk_window_new(GTK_WINDOW_TOPLEVEL)) {
    gtk_container_add(GTK_CONTAINER(FWindow.get()), gtk_fixed_new());
    g_signal_connect(FWindow.get(), "delete-event", G_CALLBACK(DeleteEvent), this);
  }
  TGtkForm(const TGtkForm&) = delete;
  TGtkForm& operator=(const TGtkForm&) = delete;

  void SetCaption(const std::string& Caption) override {
    gtk_window_set_title(GTK_WINDOW(FWindow.get()), Caption.c_str());
  }
  // The window manager places the window; only its size is set.
  void SetBounds(const TRect& Bounds) override {
    gtk_window_resize(GTK_WINDOW(FWindow.get()), std::max(1, Bounds.Width()), std::max(1, Bounds.Height()));
  }
  void SetVisible(bool Visible) override {
    if (Visible)
      gtk_widget_show_all(FWindow.get());
    else
      gtk_widget_hide(FWindow.get());
  }

private:
  // The close button asks the form, which decides whether and how it closes.
  static gboolean DeleteEvent(GtkWidget*, GdkEvent*, gpointer Data) {
    auto* Self = static_cast<TGtkForm*>(Data);
    CallGuarded(&Self->FForm, [Self] { Self->FForm.Close(); });
    return TRUE;
  }

  TCustomForm& FForm;
  TGtkWindowPtr FWindow;
};

}  // namespace

std::unique_ptr<TWSForm> TGtkWidgetSet::CreateForm(TCustomForm& Form) { return std::make_unique<TGtkForm>(Form); }
