// The native page control: a GtkNotebook whose tabs carry a label and a close button, and its pages.
#include "platform/ComCtrls.h"
#include "platform/gtk/GtkControls.h"
#include "platform/gtk/GtkPlacer.h"
#include "platform/gtk/GtkWidgetSet.h"

#include <algorithm>

namespace {

class TGtkPageControl : public TGtkNative<TWSPageControl> {
public:
  TGtkPageControl(TPageControl& Control, GtkWidget* PlaceIn)
      : TGtkNative(Control, gtk_notebook_new(), nullptr, PlaceIn), FPageControl(Control) {
    gtk_notebook_set_scrollable(Notebook(), TRUE);
    RouteMouse(Outer());
    Connect(Outer(), "switch-page", G_CALLBACK(SwitchPage), true);
  }

  GtkNotebook* Notebook() const { return GTK_NOTEBOOK(Outer()); }
  bool CloseButtons() const { return FCloseButtons; }
  int32_t TabWidth() const { return FTabWidth; }
  // While set, page changes are the program's own, not the user's.
  bool Quiet = false;

  void SetActivePage(int32_t Index) override {
    if (Index < 0) return;
    Quiet = true;
    gtk_notebook_set_current_page(Notebook(), Index);
    Quiet = false;
  }
  void SetPageCaption(int32_t Index, const std::string& Caption) override {
    if (GtkWidget* Label = TabPart(Index, "qp-label")) gtk_label_set_text(GTK_LABEL(Label), Caption.c_str());
  }
  void SetPageVisible(int32_t Index, bool Visible) override {
    if (GtkWidget* Page = gtk_notebook_get_nth_page(Notebook(), Index)) gtk_widget_set_visible(Page, Visible);
  }
  void SetShowCloseButtons(bool Show) override {
    FCloseButtons = Show;
    for (int32_t I = 0; I < gtk_notebook_get_n_pages(Notebook()); ++I)
      if (GtkWidget* Button = TabPart(I, "qp-close")) gtk_widget_set_visible(Button, Show);
  }
  void SetTabWidth(int32_t Width) override {
    FTabWidth = Width;
    for (int32_t I = 0; I < gtk_notebook_get_n_pages(Notebook()); ++I) SizeTab(I);
  }
  TRect TabRect(int32_t Index) override {
    GtkWidget* Page = gtk_notebook_get_nth_page(Notebook(), Index);
    GtkWidget* Tab = Page ? gtk_notebook_get_tab_label(Notebook(), Page) : nullptr;
    if (!Tab || !gtk_widget_get_mapped(Tab) || !Allocated(Tab)) return {};
    return RectIn(Tab);
  }
  TRect PageArea() override {
    gint Current = gtk_notebook_get_current_page(Notebook());
    GtkWidget* Page = Current >= 0 ? gtk_notebook_get_nth_page(Notebook(), Current) : nullptr;
    if (Page && Allocated(Page)) return RectIn(Page);
    // Not laid out yet: below a tab row as high as a label with the theme's padding.
    GtkAllocation A;
    gtk_widget_get_allocation(Outer(), &A);
    return {0, std::clamp(30, 0, A.height), std::max(A.width, 0), std::max(A.height, 0)};
  }

  void SizeTab(int32_t Index) {
    if (GtkWidget* Box = TabPart(Index, nullptr)) gtk_widget_set_size_request(Box, FTabWidth > 0 ? FTabWidth : -1, -1);
    // An ellipsizing label asks only for room for "...", and the notebook gives no more: only a
    // tab of fixed width may cut its caption short.
    if (GtkWidget* Label = TabPart(Index, "qp-label"))
      gtk_label_set_ellipsize(GTK_LABEL(Label), FTabWidth > 0 ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
  }

private:
  // The tab label box of page Index, or the part of it stored under Key.
  GtkWidget* TabPart(int32_t Index, const char* Key) {
    GtkWidget* Page = gtk_notebook_get_nth_page(Notebook(), Index);
    GtkWidget* Box = Page ? gtk_notebook_get_tab_label(Notebook(), Page) : nullptr;
    if (!Box || !Key) return Box;
    return static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(Box), Key));
  }
  // GTK starts every widget with a one-pixel allocation at -1, -1.
  static bool Allocated(GtkWidget* Widget) {
    GtkAllocation A;
    gtk_widget_get_allocation(Widget, &A);
    return A.x >= 0 && A.y >= 0;
  }
  // Widget's allocation in the notebook's pixels. Neither the notebook nor its pages and tabs
  // have windows of their own, so their allocations share one origin.
  TRect RectIn(GtkWidget* Widget) {
    GtkAllocation N, A;
    gtk_widget_get_allocation(Outer(), &N);
    gtk_widget_get_allocation(Widget, &A);
    return {A.x - N.x, A.y - N.y, A.x - N.x + A.width, A.y - N.y + A.height};
  }

  static void SwitchPage(GtkNotebook*, GtkWidget*, guint Index, gpointer Data) {
    auto* Self = CoreData<TGtkPageControl>(Data);
    if (!Self->Quiet) Self->FPageControl.WSPageChanged(static_cast<int32_t>(Index));
  }

  TPageControl& FPageControl;
  bool FCloseButtons = false;
  int32_t FTabWidth = 0;
};

// A page: a placer inside the notebook, with its tab (label and close button).
class TGtkTabSheet : public TGtkNative<TWSWinControl> {
public:
  TGtkTabSheet(TTabSheet& Sheet, TGtkPageControl& PageControl, GtkWidget* Placer, int32_t Index)
      : TGtkNative(Sheet, Placer, Placer, nullptr), FPageControl(PageControl) {
    GtkWidget* Box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    GtkWidget* Label = gtk_label_new("");
    gtk_box_pack_start(GTK_BOX(Box), Label, TRUE, TRUE, 0);
    GtkWidget* Close = gtk_button_new_from_icon_name("window-close-symbolic", GTK_ICON_SIZE_MENU);
    gtk_button_set_relief(GTK_BUTTON(Close), GTK_RELIEF_NONE);
    gtk_widget_set_focus_on_click(Close, FALSE);
    gtk_box_pack_end(GTK_BOX(Box), Close, FALSE, FALSE, 0);
    g_object_set_data(G_OBJECT(Box), "qp-label", Label);
    g_object_set_data(G_OBJECT(Box), "qp-close", Close);
    gtk_widget_show(Label);
    gtk_widget_set_visible(Close, PageControl.CloseButtons());
    gtk_widget_show(Box);
    Connect(Close, "clicked", G_CALLBACK(CloseClicked));
    RouteSize(Placer);
    gtk_widget_show(Placer);
    FPageControl.Quiet = true;
    gtk_notebook_insert_page(FPageControl.Notebook(), Placer, Box, Index);
    FPageControl.Quiet = false;
    FPageControl.SizeTab(Index);
  }
  // Leaving the notebook may make GTK show another page: the page control has already chosen.
  ~TGtkTabSheet() override {
    DisconnectAll();
    FPageControl.Quiet = true;
    gtk_container_remove(GTK_CONTAINER(FPageControl.Notebook()), Outer());
    FPageControl.Quiet = false;
  }

  // The notebook places and shows its pages itself.
  void SetBounds(const TRect&) override {}
  void SetVisible(bool) override {}

private:
  static void CloseClicked(GtkButton*, gpointer Data) {
    auto* Self = CoreData<TGtkTabSheet>(Data);
    gint Index = gtk_notebook_page_num(Self->FPageControl.Notebook(), Self->Outer());
    if (Index >= 0) static_cast<TPageControl&>(Self->FPageControl.Control).WSCloseTabClicked(Index);
  }

  TGtkPageControl& FPageControl;
};

}  // namespace

std::unique_ptr<TWSPageControl> TGtkWidgetSet::CreatePageControl(TPageControl& Control, TWSWinControl& Parent) {
  return std::make_unique<TGtkPageControl>(Control, GtkChildPlacer(Parent));
}

std::unique_ptr<TWSWinControl> TGtkWidgetSet::CreateTabSheet(TTabSheet& Sheet, TWSPageControl& PageControl,
                                                             int32_t Index) {
  return std::make_unique<TGtkTabSheet>(Sheet, dynamic_cast<TGtkPageControl&>(PageControl), qp_placer_new(FALSE),
                                        Index);
}
