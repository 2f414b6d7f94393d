// Tests of forms and controls on the GTK widget set: layout of a realized window, painting, keys, tabs.
#include "GtkTest.h"
#include "base/SysUtils.h"
#include "gtk/support/GtkTestInput.h"
#include "platform/Application.h"
#include "platform/ComCtrls.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "platform/gtk/GtkControls.h"
#include "platform/gtk/GtkWidgetSet.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs a real GTK window, with two tabbed pages above a status bar, and compares what the
// components report with what GTK shows. The custom control on each page counts its paints and
// logs its key events, which gives the tests something to wait for. GTK lays out and paints from
// its event loop, so the tests pump events until a condition holds before they measure. Each test
// gets a newly built window, deleted afterwards.
class TLogControl : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  std::vector<std::string> Log;
  int Paints = 0;

protected:
  void Paint() override {
    ++Paints;
    Canvas().FillRect(Canvas().ClipRect());
    Canvas().TextOut(2, 2, "painted");
  }
  // Only Ctrl is noted, so Shift+K is logged as "down 75", the same as a plain k.
  void KeyDown(uint16_t& Key, TShiftState Shift) override {
    Log.push_back(Format("down %d%s", Key, Shift.Contains(ssCtrl) ? " ctrl" : ""));
  }
  void UTF8KeyPress(std::string& Key) override { Log.push_back("text " + Key); }
};

// The form's title as another client of the display (a window manager, a task bar) reads it,
// asked for several times over about a second while this program handles no events.
std::string TitleSeenElsewhere(TCustomForm& Form, const std::string& Awaited) {
  const Window Id = gdk_x11_window_get_xid(gtk_widget_get_window(GtkCore(Form.Handle()).Outer()));
  Display* D = XOpenDisplay(nullptr);
  if (!D) return "(no display)";
  const Atom Name = XInternAtom(D, "_NET_WM_NAME", False), Utf8 = XInternAtom(D, "UTF8_STRING", False);
  std::string Seen;
  for (int Round = 0; Round < 100 && Seen != Awaited; ++Round) {
    if (Round > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Atom Type;
    int Format;
    unsigned long Count, After;
    unsigned char* Data = nullptr;
    if (XGetWindowProperty(D, Id, Name, 0, 256, False, Utf8, &Type, &Format, &Count, &After, &Data) == Success && Data)
      Seen.assign(reinterpret_cast<char*>(Data), Count);
    if (Data) XFree(Data);
  }
  XCloseDisplay(D);
  return Seen;
}

// A main window as the editor has it: pages of custom controls above a status bar.
class GtkControls : public GtkTest {
protected:
  GtkControls() {
    Form = App.CreateForm<TCustomForm>();
    Form->SetBounds(0, 0, 400, 300);
    Bar = new TStatusBar(Form);
    Bar->SetParent(Form);
    Bar->Panels().Add().SetWidth(60);
    Bar->Panels().Add().SetText("ready");
    Pages = new TPageControl(Form);
    Pages->SetAlign(alClient);
    Pages->SetTabStop(false);
    Pages->SetOptions({nboShowCloseButtons});
    Pages->SetParent(Form);
    for (const char* Caption : {"first.txt", "second.txt"}) {
      auto* Sheet = new TTabSheet(Form);
      Sheet->SetCaption(Caption);
      Sheet->SetPageControl(Pages);
      // The sheet owns its control, so deleting a page also frees the control and leaves its
      // pointer in Memos dangling.
      auto* Memo = new TLogControl(Sheet);
      Memo->SetAlign(alClient);
      Memo->SetTabStop(true);
      Memo->SetColor(clWhite);
      Memo->SetParent(Sheet);
      Memos.push_back(Memo);
    }
    Form->Show();
  }
  ~GtkControls() override {
    // Bar, Pages and the sheets were created with Form as their owner and go with it.
    delete Form;
  }

  TCustomForm* Form;
  TStatusBar* Bar;
  TPageControl* Pages;
  std::vector<TLogControl*> Memos;
};

TEST_F(GtkControls, AWindowWithPagesAndAStatusBarIsLaidOutWhereTheComponentsSay) {
  // Being realized is not enough: page and control get their widths from GTK's layout, and the
  // checks below would compare zeros without them.
  ASSERT_TRUE(
      PumpUntil([&] { return GtkRealized(*Memos[0]) && Pages->Pages(0)->Width() > 0 && Memos[0]->Width() > 0; }));
  EXPECT_EQ(GtkBoundsOf(*Bar).Height(), 20);
  // The window is 300 high and the bar takes 20, which leaves 280 for the pages.
  EXPECT_EQ(GtkBoundsOf(*Bar).Top - GtkBoundsOf(*Pages).Top, 280);
  EXPECT_EQ(GtkBoundsOf(*Pages).Width(), 400);
  // The notebook gave the page its area; the document fills it.
  EXPECT_EQ(Memos[0]->Width(), Pages->Pages(0)->Width());
  EXPECT_EQ(GtkBoundsOf(*Memos[0]).Width(), Memos[0]->Width());
  EXPECT_EQ(GtkBoundsOf(*Memos[0]).Height(), Memos[0]->Height());
  TRect Tab = Pages->TabRect(1);
  ASSERT_FALSE(Tab.IsEmpty());
  // The middle of the tab's rectangle must lead back to the same index, so TabRect and
  // IndexOfTabAt have to share one coordinate system.
  EXPECT_EQ(Pages->IndexOfTabAt((Tab.Left + Tab.Right) / 2, (Tab.Top + Tab.Bottom) / 2), 1);
  // The page lies below the tabs, where GTK put it.
  EXPECT_LE(Tab.Bottom, Pages->Pages(0)->Top());
  // Subtracting the top of Pages makes the GTK position relative to it, as the page's Top is.
  EXPECT_EQ(Pages->Pages(0)->Top(), GtkBoundsOf(*Pages->Pages(0)).Top - GtkBoundsOf(*Pages).Top);
}

// GTK's own text (here the tab labels) and the program's default-sized fonts follow the text size.
TEST_F(GtkControls, TextScaleEnlargesTabLabelsAndDefaultSizedFonts) {
  ASSERT_TRUE(PumpUntil([&] { return !Pages->TabRect(0).IsEmpty(); }));
  // The tabs are as wide as their labels (and a close button of fixed size).
  const int32_t TabWidth = Pages->TabRect(0).Width();
  const int32_t FontHeight = TFont().GetHandle()->GetTextMetrics().tmHeight;
  Gtk.SetTextScale(200);
  // The label doubles but the close button does not, so the test asks for 30 pixels more rather
  // than twice the width.
  EXPECT_TRUE(PumpUntil([&] { return Pages->TabRect(0).Width() >= TabWidth + 30; }))
      << TabWidth << " -> " << Pages->TabRect(0).Width();
  // Rounding of the font size may cost a pixel or two at double scale; back at 100 the height must
  // match exactly.
  EXPECT_NEAR(TFont().GetHandle()->GetTextMetrics().tmHeight, 2 * FontHeight, 2);
  Gtk.SetTextScale(100);
  EXPECT_TRUE(PumpUntil([&] { return Pages->TabRect(0).Width() == TabWidth; }));
  EXPECT_EQ(TFont().GetHandle()->GetTextMetrics().tmHeight, FontHeight);
}

TEST_F(GtkControls, ACustomControlPaintsAndTakesKeysWithTheirText) {
  ASSERT_TRUE(PumpUntil([&] { return Memos[0]->Paints > 0; }));
  // The number of paints so far is not fixed, so the test waits for the count to rise above it.
  int Before = Memos[0]->Paints;
  Memos[0]->InvalidateRect({0, 0, 10, 10});
  EXPECT_TRUE(PumpUntil([&] { return Memos[0]->Paints > Before; }));

  // Ctrl+B is taken by the form, so neither its key nor its text may reach the control's log.
  Form->OnShortCut = [](uint16_t Key, TShiftState Shift, bool& Handled) {
    Handled = Key == VK_B && Shift.Contains(ssCtrl);
  };
  Memos[0]->SetFocus();
  // SetFocus picks the control inside the form, and the window's own focus makes it count: once
  // the window loses it below, Focused turns false.
  GtkSendWindowFocus(*Form, true);
  ASSERT_TRUE(PumpUntil([&] { return Memos[0]->Focused(); }));
  EXPECT_TRUE(Form->Active());
  GtkSendKey(*Form, U'a');
  GtkSendKey(*Form, U'b', {ssCtrl});
  GtkSendKey(*Form, U'K', {ssShift});
  GtkSendKey(*Form, U'c', {ssCtrl});
  // Three of the four keys arrive, each with a key and a text entry, which makes six. The result
  // is ignored because the comparison below shows the log if some are missing.
  PumpUntil([&] { return Memos[0]->Log.size() >= 6; });
  // Key codes are those of the capital letters, so "a" gives 65. Ctrl+C carries the control
  // character 3 as its text.
  EXPECT_EQ(Memos[0]->Log,
            (std::vector<std::string>{"down 65", "text a", "down 75", "text K", "down 67 ctrl", "text \x03"}));
  GtkSendWindowFocus(*Form, false);
  EXPECT_FALSE(Memos[0]->Focused());
  EXPECT_FALSE(Form->Active());
}

TEST_F(GtkControls, TabsSwitchAndTheirCloseButtonsReachTheHandler) {
  ASSERT_TRUE(PumpUntil([&] { return GtkRealized(*Pages); }));
  int Changes = 0;
  TObject* Closing = nullptr;
  Pages->OnChange = [&](TObject*) { ++Changes; };
  Pages->OnCloseTabClicked = [&](TObject* Sender) { Closing = Sender; };
  // A switch made through GTK raises OnChange; the one made by the program below does not, so the
  // count stays at 1.
  GtkSwitchTab(*Pages, 1);
  EXPECT_EQ(Pages->ActivePageIndex(), 1);
  EXPECT_EQ(Changes, 1);
  Pages->SetActivePageIndex(0);
  EXPECT_EQ(Changes, 1);
  // The click only tells the handler which page is meant. The page stays until the test deletes
  // it, and as page 0 is active then, OnChange is not raised.
  GtkClickTabClose(*Pages, 1);
  EXPECT_EQ(Closing, Pages->Pages(1));
  delete Pages->Pages(1);
  EXPECT_EQ(Pages->PageCount(), 1);
  EXPECT_EQ(Changes, 1);
}

// What follows a new title may be a long load that handles no events until its first lines are
// in; the title is on the display all the same.
TEST_F(GtkControls, ANewCaptionReachesTheDisplayWithoutTheEventLoop) {
  ASSERT_TRUE(PumpUntil([&] { return GtkRealized(*Pages); }));
  for (const char* Caption : {"notes.txt - Quillpad", "Quillpad"}) {
    Form->SetCaption(Caption);
    EXPECT_EQ(TitleSeenElsewhere(*Form, Caption), Caption);
  }
}

// Dropped files reach a form that takes them: the display knows the window as a drop target
// of file lists.
TEST_F(GtkControls, AFormThatTakesDroppedFilesIsADropTargetOfFileLists) {
  Form->SetAllowDropFiles(true);
  ASSERT_TRUE(PumpUntil([&] { return GtkRealized(*Pages); }));
  GtkWidget* Window = GtkCore(Form->Handle()).Outer();
  GtkTargetList* Targets = gtk_drag_dest_get_target_list(Window);
  ASSERT_NE(Targets, nullptr);
  guint Info = 0;
  EXPECT_TRUE(gtk_target_list_find(Targets, gdk_atom_intern_static_string("text/uri-list"), &Info));
  GdkDisplay* Display = gtk_widget_get_display(Window);
  Atom Type = None;
  int Format = 0;
  unsigned long Count = 0, After = 0;
  unsigned char* Data = nullptr;
  XGetWindowProperty(GDK_DISPLAY_XDISPLAY(Display), gdk_x11_window_get_xid(gtk_widget_get_window(Window)),
                     gdk_x11_get_xatom_by_name_for_display(Display, "XdndAware"), 0, 1, False, AnyPropertyType, &Type,
                     &Format, &Count, &After, &Data);
  EXPECT_EQ(Count, 1u) << "no XdndAware on the window";
  if (Data) XFree(Data);
  Form->SetAllowDropFiles(false);
  EXPECT_EQ(gtk_drag_dest_get_target_list(Window), nullptr);
}

}  // namespace
