// Tests of the GTK widget set on a real X display: fonts, the loop across threads, message boxes
// (timers and the clipboard: tests/contract).
#include "GtkTest.h"
#include "platform/gtk/GtkWidgetSet.h"

#include "base/Exceptions.h"
#include "platform/Application.h"
#include "platform/Timers.h"
#include "text/FixFnt.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks fonts, the absence of OpenGL, calls queued from another thread and message boxes on a
// real display. Tests that enter App.Run leave it through a queued call to Terminate; if that
// never comes, the fixture's timer records a failure after 20 seconds and terminates the
// application itself. Message boxes are answered through DialogAnswerer, so none waits for a user.
class GtkWidgetSet : public GtkTest {
protected:
  GtkWidgetSet() {
    // Ends a loop that would otherwise wait for ever.
    Watchdog = std::make_unique<TTimer>(nullptr);
    Watchdog->SetInterval(20000);
    Watchdog->OnTimer = [this](TObject*) {
      ADD_FAILURE() << "the loop did not end";
      App.Terminate();
    };
  }
  ~GtkWidgetSet() override {
    Watchdog.reset();
  }

  std::unique_ptr<TTimer> Watchdog;
};

TEST_F(GtkWidgetSet, FixedFontsAndXLFDNamesBecomePangoFontsOfTheRightFamilySizeAndWeight) {
  TFixedFont F;
  EXPECT_EQ(F.GetHandle(96)->Describe(), "monospace 12px");
  F.SetBold(true);
  // The scale is a global percentage: 12 pixels at 150 give 18. It is set back to 100 below, or
  // the sizes that follow would grow too.
  ApplicationScale = 150;
  EXPECT_EQ(F.GetHandle(96)->Describe(), "monospace Bold 18px");
  ApplicationScale = 100;
  // The pixel size field, 13, wins over the point size field, 120 tenths of a point, which would
  // give 16 pixels at 96 dpi.
  F.SetName("-misc-fixed-medium-o-normal--13-120-75-75-c-70-iso10646-1");
  EXPECT_EQ(F.GetHandle(96)->Describe(), "fixed Italic 13px");
  // With no pixel size the point size counts: 140 tenths are 14 points, and 14 * 96 / 72 = 18.67
  // rounds to 19.
  F.SetName("-adobe-courier-bold-r-normal--*-140-75-75-m-90-iso8859-1");
  EXPECT_EQ(F.GetHandle(96)->Describe(), "courier Bold 19px");

  F.SetName("monospace");
  F.SetSize(" 8 x 16");
  TTextMetric Cell = F.GetHandle(96)->GetTextMetrics();
  EXPECT_NEAR(Cell.tmHeight, 16, 1);
  TFontHandle Small = TFixedFont().GetHandle(96);
  EXPECT_GT(Small->GetTextMetrics().tmAveCharWidth, 0);
  // In a fixed-pitch font ten digits are exactly ten average widths wide.
  EXPECT_EQ(Small->TextExtent("0123456789").cx, 10 * Small->GetTextMetrics().tmAveCharWidth);
  ASSERT_TRUE(Small->GetTypographicMetrics());
  EXPECT_GT(Small->GetTypographicMetrics()->Ascent, 0);
}

// The program never loads a GL driver, and leaves no trace of that in the environment that
// the programs it starts inherit.
TEST_F(GtkWidgetSet, StartsWithoutOpenGLAndLeavesTheEnvironmentAlone) {
  EXPECT_EQ(std::getenv("GDK_GL"), nullptr);
  GdkWindow* Root = gdk_get_default_root_window();
  GError* Error = nullptr;
  GdkGLContext* Context = gdk_window_create_gl_context(Root, &Error);
  EXPECT_EQ(Context, nullptr);
  if (Context) g_object_unref(Context);
  if (Error) g_error_free(Error);
}

TEST_F(GtkWidgetSet, CallsQueuedFromAnotherThreadRunOnTheMainThreadInOrder) {
  constexpr int N = 500;
  std::vector<int> Order;
  bool AllOnMain = true;
  std::thread::id Main = std::this_thread::get_id();
  std::thread Sender([&] {
    for (int I = 0; I < N; ++I) {
      App.QueueAsyncCall([&, I] {
        Order.push_back(I);
        AllOnMain = AllOnMain && std::this_thread::get_id() == Main;
        // The last call ends the loop, so a call overtaken by it would be missing from Order.
        if (I == N - 1) App.Terminate();
      });
      if (I % 50 == 0) std::this_thread::yield();
    }
  });
  App.Run();
  // The thread uses locals of this test by reference and must end before they go.
  Sender.join();
  ASSERT_EQ(Order.size(), size_t(N));
  for (int I = 0; I < N; ++I) ASSERT_EQ(Order[I], I);
  EXPECT_TRUE(AllOnMain);
}

TEST_F(GtkWidgetSet, ExceptionInAHandlerIsShownInAMessageBoxAndTheLoopGoesOn) {
  std::vector<TMsgDlgParams> Shown;
  Gtk.DialogAnswerer = [&](const TMsgDlgParams& P) {
    Shown.push_back(P);
    return mrOK;
  };
  bool After = false;
  // Queued ahead of the second call, which can set After and end the loop only if the exception
  // did not stop it.
  App.QueueAsyncCall([] { throw EReportException("Cannot write file"); });
  App.QueueAsyncCall([&] {
    After = true;
    App.Terminate();
  });
  App.Run();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].Msg, "Cannot write file");
  EXPECT_EQ(Shown[0].Caption, "Error");
  EXPECT_EQ(Shown[0].Buttons, TMsgDlgButtons{mbOK});
  EXPECT_TRUE(After);
}

TEST_F(GtkWidgetSet, MessageBoxReturnsTheButtonChosen) {
  for (TModalResult Answer : {mrYes, mrNo, mrCancel}) {
    Gtk.DialogAnswerer = [Answer](const TMsgDlgParams&) { return Answer; };
    EXPECT_EQ(MessageDlg("Save file?", mtWarning, {mbYes, mbNo, mbCancel}), Answer);
  }
}

}  // namespace
