// Tests of the status bar (panels, painting, repaints, mouse) and the page control (switching, closing, tabs, hints).
#include "base/SysUtils.h"
#include "headless/HeadlessTest.h"
#include "platform/ComCtrls.h"
#include "platform/Forms.h"
#include "platform/Menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Drives a status bar and a page control on a headless window system and compares rectangles,
// paint records and event logs as text. Each fixture builds a 400x300 form whose sizes fix the
// coordinates the tests expect. The page control's sheets and its change handler write to one
// shared log, so the order of events can be checked across them. Tests act either through WS, as
// the user would, or through the control's own methods, and the two may be expected to log
// differently.
std::string Str(const TRect& R) { return Format("%d,%d,%d,%d", R.Left, R.Top, R.Right, R.Bottom); }

class StatusBar : public HeadlessTest {
protected:
  StatusBar() {
    Form = App.CreateForm<TCustomForm>();
    Form->SetBounds(0, 0, 400, 300);
    Bar = new TStatusBar(Form);
    Bar->SetParent(Form);
    struct TPanelSpec {
      int32_t Width;
      TAlignment Alignment;
      const char* Text;
    };
    // The widths put the panels' left edges at 0, 40, 70, 130 and 180; the last panel's own width
    // of 10 gives way to the rest of the bar. Changing a width moves the numbers in every test of
    // this fixture.
    for (TPanelSpec P : {TPanelSpec{40, taRightJustify, "12 "},
                         {30, taRightJustify, "3 "},
                         {60, taLeftJustify, "Modified"},
                         {50, taCenter, "Rec"},
                         {10, taLeftJustify, "Hint"}}) {
      TStatusPanel& Panel = Bar->Panels().Add();
      Panel.SetWidth(P.Width);
      Panel.SetAlignment(P.Alignment);
      Panel.SetText(P.Text);
    }
    Form->Show();
  }
  TCustomForm* Form;
  TStatusBar* Bar;
};

TEST_F(StatusBar, PanelsLieSideBySideAndTheLastReachesTheRightEdge) {
  EXPECT_EQ(Str(Bar->BoundsRect()), "0,280,400,300");
  struct TCase {
    int32_t X, Y, Panel;
  };
  // A panel owns its left edge but not its right one: x 39 is still panel 0 and x 40 is panel 1.
  // On a 400x20 bar x 400 and y 20 are already outside, which gives -1.
  for (TCase C : {TCase{0, 5, 0},
                  {39, 5, 0},
                  {40, 5, 1},
                  {129, 19, 2},
                  {130, 0, 3},
                  {399, 5, 4},
                  {400, 5, -1},
                  {10, 20, -1},
                  {10, -1, -1}})
    EXPECT_EQ(Bar->GetPanelIndexAt(C.X, C.Y), C.Panel) << C.X << "," << C.Y;
  EXPECT_EQ(Str(Bar->PanelRect(4)), "180,0,400,20");
  // At width 150 the fourth panel, from 130 to 180, is cut off at 150, and the fifth, which would
  // start at 180, is left empty.
  Bar->SetWidth(150);
  Form->SetBounds(0, 0, 150, 300);
  EXPECT_EQ(Str(Bar->PanelRect(3)), "130,0,150,20");
  EXPECT_TRUE(Bar->PanelRect(4).IsEmpty());
}

TEST_F(StatusBar, PanelsPaintInSunkenFramesWithTheirTextAligned) {
  std::vector<std::string> Records = WS.PaintRect(*Bar, {0, 0, 400, 20});
  ASSERT_FALSE(Records.empty());
  EXPECT_EQ(Records[0], "FillRect 0,0,400,20 clBtnFace");
  std::vector<std::string> Texts;
  for (const std::string& R : Records)
    if (R.starts_with("TextOut")) Texts.push_back(R);
  // The positions fit characters 8 pixels wide and text kept 3 pixels inside the panel's edges.
  // "12 " is 24 wide and must end at 37, so it starts at 13; "Rec" is centred between 133 and 177,
  // so it starts at 143.
  EXPECT_EQ(Texts, (std::vector<std::string>{
                       "TextOut 13,2 \"12 \" default 0 clBtnText",
                       "TextOut 51,2 \"3 \" default 0 clBtnText",
                       "TextOut 73,2 \"Modified\" default 0 clBtnText",
                       "TextOut 143,2 \"Rec\" default 0 clBtnText",
                       "TextOut 183,2 \"Hint\" default 0 clBtnText",
                   }));
  // Shadow above and left, light below and right; text stays inside its frame.
  for (const char* Line :
       {"FillRect 70,0,129,1 clBtnShadow", "FillRect 70,0,71,19 clBtnShadow", "FillRect 70,19,130,20 clBtnHighlight",
        "FillRect 129,0,130,20 clBtnHighlight", "Clip 73,1,127,19"})
    EXPECT_NE(std::find(Records.begin(), Records.end(), Line), Records.end()) << Line;
}

TEST_F(StatusBar, ANewPanelTextRepaintsOnlyThatPanel) {
  THeadlessRecord& N = WS.NativeOf(*Bar);
  // Painting first leaves nothing pending, so whatever Invalid holds later comes from SetText
  // alone.
  WS.Paint(*Bar);
  // The panel already has this text, so no repaint may be asked for.
  Bar->Panels()[2].SetText("Modified");
  EXPECT_TRUE(N.Invalid.empty());
  Bar->Panels()[2].SetText("");
  ASSERT_EQ(N.Invalid.size(), 1u);
  EXPECT_EQ(Str(N.Invalid[0]), "70,0,130,20");
}

TEST_F(StatusBar, ADoubleClickComesAfterThePressesThatTellWhere) {
  std::vector<std::string> Log;
  Bar->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t X, int32_t) {
    Log.push_back(Format("down %d", X));
  };
  Bar->OnDblClick = [&](TObject*) { Log.push_back("double"); };
  WS.DoubleClick(*Bar, 75, 5);
  // OnDblClick carries no position, so a handler has to remember the one from the press before it.
  // Both presses must therefore be told before the double click.
  EXPECT_EQ(Log, (std::vector<std::string>{"down 75", "down 75", "double"}));
}

class PageControl : public HeadlessTest {
protected:
  PageControl() {
    Form = App.CreateForm<TCustomForm>();
    Form->SetBounds(0, 0, 400, 300);
    Pages = new TPageControl(Form);
    Pages->SetAlign(alClient);
    Pages->SetParent(Form);
    Pages->SetOptions({nboShowCloseButtons});
    Form->Show();
    for (const char* Caption : {"a", "b", "c"}) AddSheet(Caption);
    // Set only after the three sheets are in, so that building the fixture logs no change.
    Pages->OnChange = [this](TObject*) { Log.push_back("change"); };
  }
  // Joins the sheet to the control before hooking OnShow and OnHide, so a sheet shown by the
  // joining itself is not logged. The content panel is owned by its sheet and goes with it, while
  // the sheet is owned by the form.
  TTabSheet* AddSheet(const std::string& Caption) {
    auto* Sheet = new TTabSheet(Form);
    Sheet->SetCaption(Caption);
    Sheet->SetPageControl(Pages);
    Sheet->OnShow = [this](TObject* S) { Log.push_back("show " + static_cast<TTabSheet*>(S)->Caption()); };
    Sheet->OnHide = [this](TObject* S) { Log.push_back("hide " + static_cast<TTabSheet*>(S)->Caption()); };
    auto* Content = new TPanel(Sheet);
    Content->SetAlign(alClient);
    Content->SetParent(Sheet);
    return Sheet;
  }
  // Reads the captions from the native tabs instead of the sheets, which shows whether a change
  // has reached the window system. The cast to a reference throws if the native is of another
  // kind.
  std::vector<std::string> NativeCaptions() {
    std::vector<std::string> Out;
    for (const auto& T : dynamic_cast<THeadlessPageControl&>(WS.NativeOf(*Pages)).Tabs) Out.push_back(T.Caption);
    return Out;
  }
  TCustomForm* Form;
  TPageControl* Pages;
  std::vector<std::string> Log;
};

TEST_F(PageControl, TheFirstPageShowsAndItsContentFillsThePageArea) {
  EXPECT_EQ(Pages->PageCount(), 3);
  EXPECT_EQ(Pages->ActivePageIndex(), 0);
  EXPECT_EQ(NativeCaptions(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Pages->Pages(2)->PageIndex(), 2);
  // The tab row takes the top 24 pixels, leaving 276 for the page. The content's bounds are
  // relative to its sheet, so they start at 0,0.
  EXPECT_EQ(Str(Pages->Pages(0)->BoundsRect()), "0,24,400,300");
  EXPECT_EQ(Str(Pages->Pages(0)->Controls(0)->BoundsRect()), "0,0,400,276");
  EXPECT_TRUE(Pages->Pages(0)->Visible());
  EXPECT_FALSE(Pages->Pages(1)->Visible());
  WS.ResizeForm(*Form, 300, 200);
  // The second page is hidden, yet its content must follow the resize as well: 200 - 24 = 176.
  EXPECT_EQ(Str(Pages->Pages(1)->Controls(0)->BoundsRect()), "0,0,300,176");
}

TEST_F(PageControl, OnlyTheUsersChoiceOfATabIsAChange) {
  WS.ClickTab(*Pages, 2);
  WS.ClickTab(*Pages, 2);
  Pages->SetActivePageIndex(1);
  // The second click on the same tab logs nothing, and the switch made by code hides and shows
  // pages without a "change".
  EXPECT_EQ(Log, (std::vector<std::string>{"hide a", "show c", "change", "hide c", "show b"}));
  EXPECT_EQ(dynamic_cast<THeadlessPageControl&>(WS.NativeOf(*Pages)).ActivePage, 1);
  Pages->Pages(2)->SetCaption("c2");
  EXPECT_EQ(NativeCaptions(), (std::vector<std::string>{"a", "b", "c2"}));
}

TEST_F(PageControl, ClosingAPageActivatesItsLeftNeighbourOrElseTheNewFirst) {
  struct TCase {
    int32_t Active, Closed;
    const char* Then;
  };
  // Closing the active b falls back to a; closing the active a has no left neighbour and takes b;
  // closing a while c is active leaves c active.
  for (TCase C : {TCase{1, 1, "a"}, {0, 0, "b"}, {2, 0, "c"}, {2, 2, "b"}}) {
    while (Pages->PageCount() > 0) delete Pages->Pages(0);
    EXPECT_EQ(Pages->ActivePage(), nullptr);
    for (const char* Caption : {"a", "b", "c"}) AddSheet(Caption);
    Pages->SetActivePageIndex(C.Active);
    delete Pages->Pages(C.Closed);
    EXPECT_EQ(Pages->ActivePage()->Caption(), C.Then) << C.Active << " " << C.Closed;
    EXPECT_TRUE(Pages->ActivePage()->Visible());
    EXPECT_EQ(NativeCaptions().size(), 2u);
  }
}

TEST_F(PageControl, AClosingWindowShowsNoPageWhileItFreesThem) {
  Pages->SetActivePageIndex(2);
  // Drops what the switch to the third page logged, so only the form's destruction can add
  // entries. Form and Pages must not be used after it.
  Log.clear();
  delete Form;
  EXPECT_EQ(Log, std::vector<std::string>{});
}

TEST_F(PageControl, TheCloseButtonNamesItsSheet) {
  TObject* Sender = nullptr;
  // The handler frees the very sheet it is called for, so the control must not touch that sheet
  // once the handler returns.
  Pages->OnCloseTabClicked = [&](TObject* S) {
    Sender = S;
    delete S;
  };
  // Fetched before the click and compared by address only, because the sheet no longer exists
  // afterwards.
  TTabSheet* Second = Pages->Pages(1);
  WS.ClickTabClose(*Pages, 1);
  EXPECT_EQ(Sender, Second);
  EXPECT_EQ(NativeCaptions(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(Pages->ActivePageIndex(), 0);
}

TEST_F(PageControl, TabsAreFoundByPositionAndShowTheirSheetsHints) {
  // Tabs now cover 0 to 150, 150 to 300 and 300 to 450, so x 160 is on the second one. The point
  // 10,30 lies below the 24-pixel tab row.
  Pages->SetTabWidth(150);
  EXPECT_EQ(Pages->IndexOfTabAt(160, 5), 1);
  EXPECT_EQ(Pages->IndexOfTabAt(10, 30), -1);
  Pages->Pages(0)->SetTabVisible(false);
  EXPECT_TRUE(Pages->TabRect(0).IsEmpty());
  // The second tab has moved to the left edge, but the answer is still the page's index, 1, not
  // its place among the visible tabs.
  EXPECT_EQ(Pages->IndexOfTabAt(10, 5), 1);

  Pages->SetShowHint(true);
  Pages->SetHint("/home/u/a.txt");
  Pages->Pages(2)->SetHint("/home/u/c.txt");
  EXPECT_EQ(Pages->TooltipAt(160, 5), "/home/u/c.txt");
  // The sheet under this point has no hint, so the control's own is used.
  EXPECT_EQ(Pages->TooltipAt(10, 5), "/home/u/a.txt");
  // Over a page its content speaks for itself, even without a hint of its own.
  EXPECT_EQ(Pages->TooltipAt(10, 100), "");
}

TEST_F(PageControl, APressOnTheTabRowReachesItsHandlerAndItsPopUpMenu) {
  auto* Menu = new TPopupMenu(Form);
  Pages->SetPopupMenu(Menu);
  std::vector<std::string> Seen;
  Pages->OnMouseDown = [&](TObject*, TMouseButton B, TShiftState, int32_t X, int32_t Y) {
    Seen.push_back(Format("%s %d,%d", B == mbRight ? "right" : "left", X, Y));
  };
  Menu->OnPopup = [&](TObject*) { Seen.push_back("popup"); };
  WS.Click(*Pages, 30, 10, mbRight);
  // The press handler must run before the menu opens, which lets it prepare for the tab that was
  // hit.
  EXPECT_EQ(Seen, (std::vector<std::string>{"right 30,10", "popup"}));
  EXPECT_EQ(Menu->PopupComponent(), Pages);
  ASSERT_EQ(WS.MenuSide.Popups().size(), 1u);
  EXPECT_TRUE(WS.MenuSide.Popups()[0].starts_with("30,10")) << WS.MenuSide.Popups()[0];
  // A menu that goes leaves no dangling reference.
  delete Menu;
  EXPECT_EQ(Pages->PopupMenu(), nullptr);
}

}  // namespace
