// Desktop services on a scripted desktop: wheel lines, frame extents, work area, monitors and the
// xfwm4 decoration repair.
#include "headless/HeadlessTest.h"
#include "platform/Forms.h"
#include "platform/WCompat.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Some desktop readings are kept between calls, so the caches are reset before and after each test
// to keep one scripted desktop from showing in the next.
class WCompatTest : public HeadlessTest {
protected:
  WCompatTest() { ResetDesktopCaches(); }
  ~WCompatTest() override { ResetDesktopCaches(); }

  // A form on screen at Bounds whose window carries Properties.
  TCustomForm& FormAt(const TRect& Bounds, std::map<std::string, std::vector<int64_t>> Properties = {}) {
    // Held through unique_ptr so that the references handed out stay valid when the vector grows.
    // The vector belongs to the derived class, so the forms are destroyed before the base fixture.
    Forms.push_back(std::make_unique<TCustomForm>(&App));
    TCustomForm& F = *Forms.back();
    F.SetBoundsRect(Bounds);
    // The properties are put on the native form, so the handle is requested before it is looked
    // up.
    F.HandleNeeded();
    dynamic_cast<THeadlessForm&>(THeadlessWidgetSet::NativeOf(F)).Properties = std::move(Properties);
    return F;
  }
  std::vector<std::unique_ptr<TCustomForm>> Forms;
};

TEST_F(WCompatTest, WheelLinesComeFromTheDesktopAndThreeWhenItSetsNone) {
  EXPECT_EQ(WheelScrollLines(), 3);
  WS.DesktopWheelLines = 5;
  EXPECT_EQ(WheelScrollLines(), 5);
}

TEST_F(WCompatTest, FrameExtentsFallBackToTheLastOnesReadAndZeroAtFirst) {
  TCustomForm Unshown(&App);
  EXPECT_EQ(ReadNetFrame(Unshown), (TRect{0, 0, 0, 0}));
  // Left, right, top, bottom as the window manager gives them.
  TCustomForm& Framed = FormAt({10, 20, 110, 220}, {{"_NET_FRAME_EXTENTS", {1, 2, 30, 4}}});
  // The property's order of left, right, top, bottom is rearranged into TRect's left, top, right,
  // bottom.
  EXPECT_EQ(ReadNetFrame(Framed), (TRect{1, 30, 2, 4}));
  // The frame widens the form but leaves its corner in place: 110 + 1 + 2 = 113 and 220 + 30 + 4 =
  // 254.
  EXPECT_EQ(ScreenBounds(Framed), (TRect{10, 20, 113, 254}));
  EXPECT_EQ(ReadNetFrame(Unshown), (TRect{1, 30, 2, 4}));
  // Two values instead of four are ignored, and they do not replace the remembered extents either.
  TCustomForm& Short = FormAt({0, 0, 10, 10}, {{"_NET_FRAME_EXTENTS", {5, 5}}});
  EXPECT_EQ(ReadNetFrame(Short), (TRect{1, 30, 2, 4}));
}

TEST_F(WCompatTest, WorkAreaOfTheFormsDesktop) {
  WS.SetScreenSize({1920, 1080});
  // Four numbers for each desktop: left, top, width, height. The first, 0, 32, 1920, 1048, becomes
  // the rectangle 0, 32, 1920, 1080, and the third starts at 100 and is 1820 wide, so it ends at
  // 1920.
  const std::vector<int64_t> Areas = {0, 32, 1920, 1048, 0, 0, 1920, 1000, 100, 0, 1820, 1080};
  struct Case {
    const char* What;
    std::map<std::string, std::vector<int64_t>> Root;
    std::vector<int64_t> Desktop;  // empty: the form's window says nothing
    TRect Expected;
  };
  // A desktop number past the end takes the last one counted: 0xFFFFFFFF of 3 gives the third
  // area, and 7 of 2 gives the second although Areas holds three. A list that is too short, or a
  // count of zero, gives the whole screen.
  const Case Cases[] = {
      {"no window manager", {}, {}, {0, 0, 1920, 1080}},
      {"first desktop", {{"_NET_NUMBER_OF_DESKTOPS", {3}}, {"_NET_WORKAREA", Areas}}, {}, {0, 32, 1920, 1080}},
      {"second desktop", {{"_NET_NUMBER_OF_DESKTOPS", {3}}, {"_NET_WORKAREA", Areas}}, {1}, {0, 0, 1920, 1000}},
      {"on all desktops", {{"_NET_NUMBER_OF_DESKTOPS", {3}}, {"_NET_WORKAREA", Areas}}, {0xFFFFFFFF},
       {100, 0, 1920, 1080}},
      {"desktop beyond the count", {{"_NET_NUMBER_OF_DESKTOPS", {2}}, {"_NET_WORKAREA", Areas}}, {7},
       {0, 0, 1920, 1000}},
      {"work area too short", {{"_NET_NUMBER_OF_DESKTOPS", {3}}, {"_NET_WORKAREA", {0, 32, 1920}}}, {},
       {0, 0, 1920, 1080}},
      {"zero desktops", {{"_NET_NUMBER_OF_DESKTOPS", {0}}, {"_NET_WORKAREA", Areas}}, {}, {0, 0, 1920, 1080}},
  };
  for (const Case& C : Cases) {
    // The caches are not reset between cases, so the work area has to be read from the root window
    // anew on each call.
    WS.RootProperties = C.Root;
    std::map<std::string, std::vector<int64_t>> Own;
    if (!C.Desktop.empty()) Own["_NET_WM_DESKTOP"] = C.Desktop;
    EXPECT_EQ(ReadWorkArea(&FormAt({0, 0, 10, 10}, Own)), C.Expected) << C.What;
  }
  // The root properties of the last case, with zero desktops, still apply here, hence the whole
  // screen.
  EXPECT_EQ(ReadWorkArea(nullptr), (TRect{0, 0, 1920, 1080}));
}

TEST_F(WCompatTest, MonitorShowingMostOfTheFormAndTheAreaCutToIt) {
  WS.SetScreenSize({3840, 1080});
  WS.Monitors = {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
  WS.RootProperties = {{"_NET_NUMBER_OF_DESKTOPS", {1}}, {"_NET_WORKAREA", {0, 32, 3840, 1048}}};
  struct Case {
    TRect Bounds;
    int32_t Monitor;
  };
  // The second form has 400 pixels on the left monitor and 500 on the right, so the right one
  // wins. The third has 500 on each. The last touches neither and falls back to monitor 0.
  for (Case C : {Case{{1320, 100, 2320, 500}, 0},  // 600 pixels on the left one, 400 on the right
                 {{1520, 100, 2420, 500}, 1},
                 {{1420, 100, 2420, 500}, 0},  // equal overlap: the lower index
                 {{5000, 0, 5100, 100}, 0}}) {
    EXPECT_EQ(MonitorFromWindow(FormAt(C.Bounds)), C.Monitor) << C.Bounds.Left;
  }
  EXPECT_TRUE(LoadMonitors());
  // The work area 0, 32, 3840, 1080 is cut to the right monitor, so its left edge moves to 1920
  // while the top stays at 32. Without a form there is no monitor to cut to.
  EXPECT_EQ(ScreenAreaFor(&FormAt({2000, 100, 2100, 200})), (TRect{1920, 32, 3840, 1080}));
  EXPECT_EQ(ScreenAreaFor(nullptr), (TRect{0, 32, 3840, 1080}));
  // Read once per run: a monitor added later is not seen.
  WS.Monitors.push_back({3840, 0, 5760, 1080});
  // The form lies wholly on the added monitor, which the two remembered ones do not overlap, so
  // the answer is the fallback 0.
  EXPECT_EQ(MonitorFromWindow(FormAt({4000, 0, 4100, 100})), 0);
}

TEST_F(WCompatTest, WithoutMonitorsTheWorkAreaStandsUncut) {
  WS.SetScreenSize({800, 600});
  EXPECT_FALSE(LoadMonitors());
  EXPECT_EQ(ScreenAreaFor(&FormAt({0, 0, 100, 100})), (TRect{0, 0, 800, 600}));
}

}  // namespace

namespace {

class XFWM4FixerTest : public HeadlessTest {
protected:
  int32_t Fixers() {
    int32_t N = 0;
    // The cast gives null for other components, so each comparison adds 0 or 1.
    for (int32_t I = 0; I < App.ComponentCount(); ++I) N += dynamic_cast<TXFWM4Fixer*>(App.Components(I)) != nullptr;
    return N;
  }
  // A modal window that closes as soon as it is shown.
  void RunModal() {
    TCustomForm Dialog(&App);
    // Setting the result while the window is being shown is what lets ShowModal return, as nothing
    // else in the test would close it.
    Dialog.OnShow = [&](TObject*) { Dialog.SetModalResult(mrOK); };
    Dialog.ShowModal();
  }
};

TEST_F(XFWM4FixerTest, OnlyXfwm4GetsTheRepairOncePerRunAfterEveryModalWindow) {
  // The name must match exactly, including case and trailing space. These calls must not use up
  // the one installation either, since the right name below still has to get its fixer.
  for (const char* Name : {"XFWM4", "xfwm4 ", "xfwm", "Xfwm4", "metacity", ""}) {
    WS.WindowManager = Name;
    AdjustMainMenu(nullptr, nullptr);
    EXPECT_EQ(Fixers(), 0) << Name;
  }
  WS.WindowManager = "xfwm4";
  AdjustMainMenu(nullptr, nullptr);
  AdjustMainMenu(nullptr, nullptr);
  EXPECT_EQ(Fixers(), 1);

  auto* Main = App.CreateForm<TCustomForm>();
  Main->Show();
  auto& Native = dynamic_cast<THeadlessForm&>(THeadlessWidgetSet::NativeOf(*Main));
  RunModal();
  RunModal();
  // One repair for each of the two modal windows.
  EXPECT_EQ(Native.DecorationsReasserted, 2);
  // Not while the main window is hidden.
  Main->Hide();
  RunModal();
  EXPECT_EQ(Native.DecorationsReasserted, 2);
}

}  // namespace
