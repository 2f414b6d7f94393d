// What the text control repaints on the GTK widget set once it is on screen: at rest only the
// blinking caret, after a keystroke only the line that changed.
#include "GtkTest.h"
#include "editing/EditLog.h"
#include "platform/Forms.h"
#include "gtk/support/GtkTestInput.h"

#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
