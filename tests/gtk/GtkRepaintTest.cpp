// What the text control repaints on the GTK widget set once it is on screen: at rest only the
// blinking caret, after a keystroke only the line that changed; and the controls around it
// change state without a fade.
#include "GtkTest.h"
#include "editing/EditLog.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/ToolBar.h"
#include "platform/gtk/GtkControls.h"
#include "gtk/support/GtkTestInput.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

class TRecordingEditLog : public TEditLog {
public:
  using TEditLog::TEditLog;
  std::vector<TRect> Paints;  // the area of each paint

protected:
  void Paint() override {
    Paints.push_back(Canvas().ClipRect());
    TEditLog::Paint();
  }
};

// A focused editor with more lines than it shows, so that its vertical bar is up.
class GtkRepaint : public GtkTest {
protected:
  GtkRepaint() {
    Form = App.CreateForm<TCustomForm>();
    Form->SetBounds(0, 0, 400, 300);
    Log = new TRecordingEditLog(Form);
    Log->SetAlign(alClient);
    Log->SetParent(Form);
    std::string Text;
    for (int I = 1; I <= 200; ++I) Text += std::to_string(I) + "\n";
    Log->Lines().SetText(Text);
    Form->Show();
    Log->SetFocus();
    GtkSendWindowFocus(*Form, true);
  }
  ~GtkRepaint() override { delete Form; }

  // The caret at the line's start reaches one pixel into the margin.
  TRect FirstLine() const {
    const TRect& P = Log->PaintRect();
    return {P.Left - 1, P.Top, P.Right, P.Top + Log->CharSize().Y};
  }
  static bool Inside(const TRect& A, const TRect& Outer) {
    return A.Left >= Outer.Left && A.Top >= Outer.Top && A.Right <= Outer.Right && A.Bottom <= Outer.Bottom;
  }
  // The caret's cell on the first line, the only area a blink repaints.
  bool IsCaretBlink(const TRect& A) const { return Inside(A, FirstLine()) && A.Width() <= Log->CharSize().X; }
  int CaretBlinks() const {
    return static_cast<int>(
        std::count_if(Log->Paints.begin(), Log->Paints.end(), [&](const TRect& A) { return IsCaretBlink(A); }));
  }
  // A caret phase is 600 ms; 800 rounds leave room for several.
  bool PumpUntilBlinks(int Count) { return PumpUntil([&] { return CaretBlinks() >= Count; }, 800); }

  TCustomForm* Form;
  TRecordingEditLog* Log;
};

TEST_F(GtkRepaint, AtRestOnlyTheCaretIsRepaintedAndAKeystrokeRepaintsOnlyItsLine) {
  ASSERT_TRUE(PumpUntil([&] { return Log->Focused() && Log->VertScrollBar().Visible() && !Log->Paints.empty(); }));
  // The window's first paints are over once the caret blinks on its own.
  ASSERT_TRUE(PumpUntilBlinks(1)) << Log->Paints.size() << " paints, none of the caret alone";
  Log->Paints.clear();
  ASSERT_TRUE(PumpUntilBlinks(4));
  EXPECT_EQ(Log->Paints.size(), 4u) << "paints at rest besides the caret's";

  Log->Paints.clear();
  GtkSendKey(*Form, U'x');
  ASSERT_TRUE(PumpUntil([&] { return Log->Lines().Get(0) == "x1" && !Log->Paints.empty(); }));
  ASSERT_TRUE(PumpUntilBlinks(1));
  const TRect Line = FirstLine();
  for (const TRect& A : Log->Paints)
    EXPECT_TRUE(Inside(A, Line)) << A.Left << "," << A.Top << " " << A.Width() << "x" << A.Height();
  EXPECT_TRUE(std::any_of(Log->Paints.begin(), Log->Paints.end(), [&](const TRect& A) {
    return A.Left <= Log->PaintRect().Left && A.Right >= Log->PaintRect().Left + 2 * Log->CharSize().X;
  })) << "the new text is drawn";
}

// Input is turned off and on around every load. The tool buttons and the scroll bars take their
// new look at once: a fade of the theme's draws frame after frame for a fifth of a second, and
// in the main window each of them lays out and repaints the text as well.
TEST_F(GtkRepaint, ToolButtonsAndScrollBarsChangeStateInAFrameOrTwoWithoutFading) {
  auto* Bar = new TToolBar(Form);
  Bar->SetAlign(alTop);
  Bar->SetFlat(false);
  auto* Images = new TImageList(Form);
  Bar->SetImages(Images);
  for (const char* Icon : {"document-open", "document-save", "edit-undo"}) {
    auto* Button = new TToolButton(Form);
    Button->SetImageIndex(Images->AddIconName(Icon));
    Button->SetParent(Bar);
  }
  Bar->SetParent(Form);
  GtkWidget* Window = gtk_widget_get_toplevel(GtkCore(Form->Handle()).Outer());
  GdkFrameClock* Clock = gdk_window_get_frame_clock(gtk_widget_get_window(Window));
  int Frames = 0;
  gulong Counting = g_signal_connect_swapped(Clock, "after-paint", G_CALLBACK(+[](int* N) { ++*N; }), &Frames);
  // About half a second: longer than any of the theme's fades.
  auto PumpAWhile = [&] { PumpUntil([] { return false; }, 100); };
  // The text's scroll bars are turned off and on with it.
  for (TWinControl* Control : std::initializer_list<TWinControl*>{Bar, Log})
    for (bool Enabled : {false, true}) {
      SCOPED_TRACE(std::string(Control == Bar ? "tool bar" : "text") + (Enabled ? " on" : " off"));
      PumpAWhile();
      Frames = 0;
      Control->SetEnabled(Enabled);
      PumpAWhile();
      // The change's frame, and one where the caret blinks.
      EXPECT_LE(Frames, 3);
    }
  g_signal_handler_disconnect(Clock, Counting);
}

}  // namespace
