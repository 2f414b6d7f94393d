// The font window's faces, sizes and sample; the shared description and its notifications;
// Options > Font... and Options > Text Size on the main window.
#include "app/FixDlg.h"
#include "app/FxFntDlg.h"
#include "MainWindowFixture.h"
#include "platform/CheckCtrls.h"
#include "platform/ListBox.h"
#include "platform/StaticCtrls.h"
#include "platform/StdCtrls.h"
#include "platform/ToolBar.h"
#include "printing/TextPrintPreview.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The shared description and the text size outlive a test; each test starts from the defaults.
class SharedFontReset {
public:
  // Runs even when a test fails. As a member of a fixture it is destroyed before the fixture's
  // base, so the application still exists while the dialog here passes the defaults to the shared
  // description.
  ~SharedFontReset() {
    TFixedFontDialog Dialog(nullptr);
    TFixedFont Defaults;
    Dialog.SetFixedFont(Defaults);
    ApplicationScale = 100;
  }
};

class FontFormTest : public HeadlessTest {
protected:
  // Hides the window while it and the base fixture are still whole.
  ~FontFormTest() override {
    if (Form) Form->Hide();
  }
  // The window shown with a description of Name, Size and Bold, as Execute shows it.
  TFixedFontForm& Show(const std::string& Name, const std::string& Size, bool Bold = false) {
    TFixedFont F;
    F.SetName(Name);
    F.SetSize(Size);
    F.SetBold(Bold);
    // The new window is built before the assignment frees the old one, so the old one is hidden
    // first.
    if (Form) Form->Hide();
    Form = std::make_unique<TFixedFontForm>(&App);
    Form->SetFixedFont(F);
    Form->Show();
    return *Form;
  }
  std::vector<std::string> Faces() const {
    std::vector<std::string> V;
    for (int32_t I = 0; I < Form->Faces->Count(); ++I) V.push_back(Form->Faces->Items(I));
    return V;
  }
  // Show frees the window made before, so a reference from an earlier call must not be used after
  // the next.
  std::unique_ptr<TFixedFontForm> Form;
};

TEST_F(FontFormTest, SizeListPreselectsTheLargestStandardSizeNotAboveTheCurrentOne) {
  struct Case {
    const char* Current;
    const char* Preselected;
  };
  // 15 lies between two entries and falls to 14, 7 is below the smallest and rises to 8, and 200
  // stops at 72. For " 8 x 16" the height counts, which gives 16.
  for (Case C : {Case{"15", "14"}, {"7", "8"}, {"9", "9"}, {"72", "72"}, {"200", "72"}, {" 8 x 16", "16"}}) {
    TFixedFontForm& F = Show("Monospace", C.Current);
    EXPECT_EQ(F.Sizes->Text(), C.Preselected) << C.Current;
    EXPECT_EQ(F.FixedFont().Size(), C.Preselected) << C.Current;
    // A size that is not in the list is not added to it.
    EXPECT_EQ(F.Sizes->Items().Count(), int32_t(std::size(StandardSizes))) << C.Current;
  }
}

TEST_F(FontFormTest, CellSizesAreWrittenWidthByHeightAndAddedOnce) {
  TFixedFontForm& F = Show("Monospace", " 8 x 16");
  // The height comes first in the call and last in the text: 16 and 8 give " 8 x 16", with the
  // width padded to two places.
  F.AddSize(16, 8);
  F.AddSize(16, 8);
  EXPECT_EQ(F.Sizes->Items().Get(F.Sizes->Items().Count() - 1), " 8 x 16");
  // The second call with the same cell adds nothing, so the list is one entry longer, not two.
  EXPECT_EQ(F.Sizes->Items().Count(), int32_t(std::size(StandardSizes)) + 1);
}

TEST_F(FontFormTest, FacesAreTheMonospacedFamiliesSortedAndEachOnce) {
  // In byte order "Mono B" would come before "mono a". The expected order shows that sorting
  // ignores case.
  WS.FontFamilyList = {{"Mono B", true}, {"Sans", false}, {"mono a", true}, {"Mono B", true}, {"Serif", false}};
  // Family names are found whatever their case, as the desktop's "monospace" is "Monospace".
  TFixedFontForm& F = Show("mono b", "12");
  EXPECT_EQ(Faces(), (std::vector<std::string>{"mono a", "Mono B"}));
  EXPECT_EQ(F.Faces->ItemIndex(), 1);
  // The description keeps the spelling it was given, not that of the list.
  EXPECT_EQ(F.FixedFont().Name(), "mono b");
}

TEST_F(FontFormTest, UnknownFaceTakesTheFirstAndNoFacesLeaveTheWindowEmpty) {
  WS.FontFamilyList = {{"Only Mono", true}};
  EXPECT_EQ(Show("monospace", "9").FixedFont().Name(), "Only Mono");
  EXPECT_EQ(Form->Faces->ItemIndex(), 0);

  WS.FontFamilyList = {{"Sans", false}};
  TFixedFontForm& Empty = Show("monospace", "9");
  EXPECT_EQ(Empty.Faces->Count(), 0);
  // With no face there are no sizes to offer, and the description keeps the name it had.
  EXPECT_EQ(Empty.Sizes->Items().Count(), 0);
  EXPECT_EQ(Empty.Sample->Caption(), "");
  EXPECT_EQ(Empty.FixedFont().Name(), "monospace");
}

TEST_F(FontFormTest, SampleFollowsEveryFaceSizeAndBoldChange) {
  WS.FontFamilyList = {{"Alpha Mono", true}, {"Beta Mono", true}};
  TFixedFontForm& F = Show("Alpha Mono", "10");
  const std::string Tail = " Sample Aa Bb Cc Dd Ee Ff Gg 0123456789 The Small Brown Fox";
  EXPECT_EQ(F.Sample->Caption(), "Alpha Mono" + Tail);

  // A click on the second face: the size list is built again for it.
  WS.Click(*F.Faces, 5, 1 + F.Faces->ItemHeight() + 2);
  // The click lands two pixels into the second row, below the one-pixel border and the first row.
  EXPECT_EQ(F.Sample->Caption(), "Beta Mono" + Tail);
  EXPECT_EQ(F.FixedFont().Name(), "Beta Mono");

  F.Sizes->WSTextChanged("24");
  EXPECT_EQ(F.FixedFont().Size(), "24");
  // 24 * 96 / 72 is 32. The minus sign marks it as the height of the characters and not of the
  // whole cell.
  EXPECT_EQ(F.Sample->Font().Height(), -32);  // 24 points at 96 pixels per inch

  WS.Click(*F.Bold, 3, 3);
  EXPECT_TRUE(F.FixedFont().Bold());
  EXPECT_EQ(F.Sample->Font().GetLogFont().lfWeight, FW_BOLD);

  // Text that is no entry of the list changes nothing.
  F.Sizes->WSTextChanged("2");
  // "2" is what the box holds halfway through typing "24", so such text must not be taken for a
  // size.
  EXPECT_EQ(F.FixedFont().Size(), "24");
}

TEST_F(FontFormTest, ArrowKeysMoveThroughTheFaces) {
  WS.FontFamilyList = {{"A Mono", true}, {"B Mono", true}, {"C Mono", true}};
  TFixedFontForm& F = Show("A Mono", "9");
  F.Faces->SetFocus();
  WS.PressKey(F, VK_DOWN);
  EXPECT_EQ(F.FixedFont().Name(), "B Mono");
  WS.PressKey(F, VK_END);
  EXPECT_EQ(F.FixedFont().Name(), "C Mono");
  WS.PressKey(F, VK_DOWN);
  // Down on the last face stays there and does not wrap round to the first.
  EXPECT_EQ(F.Faces->ItemIndex(), 2);
  WS.PressKey(F, VK_HOME);
  EXPECT_EQ(F.FixedFont().Name(), "A Mono");
}

class FixedFontDialogTest : public HeadlessTest {
protected:
  SharedFontReset Reset;
};

TEST_F(FixedFontDialogTest, OneChangeOfTheSharedDescriptionReachesEverySharedDialogOnce) {
  TFixedFontDialog A(nullptr), B(nullptr), Local(nullptr);
  // A local dialog has a description of its own, so it neither hears the shared one nor changes
  // it.
  Local.SetLocal(true);
  int CountA = 0, CountB = 0, CountLocal = 0;
  A.OnChange = [&](TObject*) { ++CountA; };
  B.OnChange = [&](TObject*) { ++CountB; };
  Local.OnChange = [&](TObject*) { ++CountLocal; };
  EXPECT_EQ(&A.FixedFont(), &B.FixedFont());
  EXPECT_NE(&A.FixedFont(), &Local.FixedFont());

  // The change is made to the description itself and not through a dialog, and still reaches both.
  A.FixedFont().SetSize("12");
  EXPECT_EQ(CountA, 1);
  EXPECT_EQ(CountB, 1);
  EXPECT_EQ(CountLocal, 0);

  // Size, name and bold all differ: three notifications.
  TFixedFont Other;
  Other.SetSize("14");
  Other.SetName("Other Mono");
  Other.SetBold(true);
  B.SetFixedFont(Other);
  // One notification from the size change above and three from this assignment make four.
  EXPECT_EQ(CountA, 4);
  EXPECT_EQ(CountB, 4);

  Local.FixedFont().SetBold(true);
  EXPECT_EQ(CountLocal, 1);
  EXPECT_EQ(CountA, 4);
}

TEST_F(FixedFontDialogTest, ADialogThatGoesNoLongerHearsAndTheOthersStillDo) {
  TFixedFontDialog A(nullptr);
  int CountA = 0;
  A.OnChange = [&](TObject*) { ++CountA; };
  {
    // This dialog ends with the block. If it stayed registered, the change below would call into
    // an object that no longer exists.
    TFixedFontDialog B(nullptr);
    B.OnChange = [&](TObject*) { ADD_FAILURE() << "a freed dialog was told"; };
  }
  A.FixedFont().SetName("Mono X");
  EXPECT_EQ(CountA, 1);
}

class FontMenuTest : public MainWindowTest {
protected:
  SharedFontReset Reset;

  // Options > Font..., where Choose acts in the window shown.
  void ChooseFont(const std::function<void(TFixedFontForm&)>& Choose) {
    // Click does not return until the window closes, so the work is queued beforehand and runs
    // while the window waits. The captured references stay valid because that happens before
    // ChooseFont returns.
    App.QueueAsyncCall([&] {
      auto* F = dynamic_cast<TFixedFontForm*>(WS.ControlSide.ActiveForm ? &WS.ControlSide.ActiveForm->Control : nullptr);
      ASSERT_NE(F, nullptr);
      EXPECT_EQ(F->Caption(), "Fixed Pitch Fonts");
      Choose(*F);
    });
    Item("FontItem").Click();
  }
  // Options > Font..., Face at 12 points bold, OK.
  void ChooseBold12(const std::string& Face) {
    ChooseFont([&](TFixedFontForm& F) {
      // Setting the index from code is followed by CheckFaceChange, so that the window takes over
      // the face. The size comes after it, since a change of face builds the size list again.
      F.Faces->SetItemIndex(F.Faces->IndexOf(Face));
      F.CheckFaceChange();
      F.Sizes->WSTextChanged("12");
      F.Bold->SetChecked(true);
      // Return closes the window as OK does.
      WS.PressKey(F, VK_RETURN);
    });
  }
};

// Gives for example "monospace 12 bold", with nothing added when the font is not bold.
std::string Described(const TFixedFont& F) { return F.Name() + " " + F.Size() + (F.Bold() ? " bold" : ""); }

TEST_F(FontMenuTest, OkChangesEveryOpenTabAndTheTabsOpenedLater) {
  Write("a.txt", "a\n");
  Open("a.txt");
  // Two tabs exist before the font is chosen and one is added after it, so the loop covers both
  // kinds.
  Form->TabbedNewExecute(nullptr);
  ChooseBold12("monospace");
  Form->TabbedNewExecute(nullptr);
  ASSERT_EQ(TabCount(), 3);
  for (int32_t I = 0; I < TabCount(); ++I) EXPECT_EQ(Described(Memo(I).FixedFont()), "monospace 12 bold") << I;
  // The print layout takes the new font too.
  EXPECT_EQ(Form->TextPrintPreview->Font().Name(), "monospace");
  EXPECT_TRUE(Form->TextPrintPreview->Font().Style().Contains(fsBold));
}

TEST_F(FontMenuTest, CancelChangesNothing) {
  int Changes = 0;
  // Counts any change that gets out of the window: the new size may live in the window's own copy
  // until OK.
  Form->FixedFontDialog->OnChange = [&](TObject*) { ++Changes; };
  ChooseFont([&](TFixedFontForm& F) {
    F.Sizes->WSTextChanged("20");
    WS.PressKey(F, VK_ESCAPE);
  });
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(Active().FixedFont().Size(), "9");
}

TEST_F(FontMenuTest, TheChosenFontIsStoredBesideOtherSettingsAndTakenAtTheNextStart) {
  // The foreign section is there first and must come through the saving of the font word for word.
  Write(".Slave", "[Other]\nKey=kept\n");
  ChooseBold12("Liberation Mono");
  const std::string Ini = Read(".Slave");
  EXPECT_NE(Ini.find("[Other]\nKey=kept\n"), std::string::npos) << Ini;
  EXPECT_NE(Ini.find("[Fixed Font]\nName=Liberation Mono\nSize=12\nBold=1\n"), std::string::npos) << Ini;
  // A new run starts from the defaults.
  CloseWindow();
  {
    // The shared description outlives the closed window and still holds the chosen font. With the
    // defaults put back, the next window can get that font only from the file.
    TFixedFontDialog Dialog(nullptr);
    TFixedFont Defaults;
    Dialog.SetFixedFont(Defaults);
  }
  Form = App.CreateForm<TTabbedMainText>();
  Form->Show();
  EXPECT_EQ(Described(Active().FixedFont()), "Liberation Mono 12 bold");
  EXPECT_EQ(Form->TextPrintPreview->Font().Name(), "Liberation Mono");
}

TEST_F(FontMenuTest, StoredValuesThatMakeNoFontAreSkipped) {
  struct Case {
    const char* File;
    const char* Font;
  };
  // A bad value leaves its own default and does not stop the others: with Size=abc the name is
  // still taken. Names of sections and keys match whatever their case, blanks around a value are
  // dropped, and a line without "=" is ignored. Of a repeated section or key the first counts,
  // even if its value is bad, so Size=-5 followed by Size=12 stays at 9.
  const Case Cases[] = {
      {"", "monospace 9"},
      {"[Fixed Font]\nName=Liberation Mono\nSize=abc\nBold=yes\n", "Liberation Mono 9"},
      {"[Fixed Font]\nName=\nSize=0\nBold=1\n", "monospace 9 bold"},
      {"[fixed font]\r\nsize= 14 \r\nBold\r\n", "monospace 14"},
      {"[Fixed Font]\nSize=99999999999999\nName=a\x01" "b\n", "monospace 9"},
      {"\x01\x02\xff\n[Fixed Font]\nSize=7 x 14\n[Fixed Font]\nSize=20\n", "monospace 7 x 14"},
      {"[Fixed Font]\nSize=-5\nSize=12\n", "monospace 9"},
  };
  for (const Case& C : Cases) {
    TFixedFontDialog Dialog(nullptr);
    TFixedFont Defaults;
    // Without this a case would start from the values of the case before it, as the description is
    // shared.
    Dialog.SetFixedFont(Defaults);
    Write(".Slave", C.File);
    // The name has to be set before loading; "Slave" leads to the file .Slave.
    Dialog.AutoSaveName = "Slave";
    Dialog.LoadFromSettings();
    EXPECT_EQ(Described(Dialog.FixedFont()), C.Font) << C.File;
  }
}

class TextSizeTest : public MainWindowTest {
protected:
  SharedFontReset Reset;
  void Zoom(const std::string& Caption) {
    TMenuItem& Sizes = Item("TextSizeItem");
    for (int32_t I = 0; I < Sizes.Count(); ++I)
      if (Sizes.Items(I)->Caption() == Caption) return Sizes.Items(I)->Click();
    // Reached only when no caption matched, since the loop returns after its click.
    ADD_FAILURE() << "no item " << Caption;
  }
};

TEST_F(TextSizeTest, ItemsScaleTheWindowOnceAndHundredPercentReturnsToTheStart) {
  const int32_t Width = Form->Width(), ToolHeight = Form->ToolBar->Height();
  Zoom("150%");
  EXPECT_EQ(ApplicationScale, 150);
  // 96 * 150 / 100 is 144.
  EXPECT_EQ(Form->PixelsPerInch(), 144);
  EXPECT_EQ(Form->Width(), Width * 3 / 2);
  Zoom("150%");
  // Choosing the current size again must not scale by another half.
  EXPECT_EQ(Form->Width(), Width * 3 / 2);
  // Going back has to restore the exact sizes, with no pixel lost to rounding on the way.
  Zoom("100%");
  EXPECT_EQ(Form->Width(), Width);
  EXPECT_EQ(Form->ToolBar->Height(), ToolHeight);
  EXPECT_EQ(Form->PixelsPerInch(), 96);
}

TEST_F(TextSizeTest, TabWidthAndDocumentFontFollowTheTextSize) {
  struct Case {
    const char* Item;
    int32_t TabWidth;
    int32_t FontHeight;  // pixels of the 9-point document font at 96 pixels per inch
  };
  // The tab width is 150 times the percentage, rounded down: 125% gives 187.5, so 187. Nine points
  // are 12 pixels at 100%, so 250% gives 30. The cases go straight from one size to the next, so
  // an error carried over would show in the last one.
  for (Case C : {Case{"400%", 600, 48}, {"250%", 375, 30}, {"125%", 187, 15}, {"75%", 112, 9}, {"100%", 150, 12}}) {
    Zoom(C.Item);
    EXPECT_EQ(Pages().TabWidth(), C.TabWidth) << C.Item;
    EXPECT_EQ(Active().Canvas().Font().Height(), -C.FontHeight) << C.Item;
  }
}

// Neither the text size nor the font changes under a document that is still loading.
TEST_F(TextSizeTest, AChangeAskedForWhileAFileLoadsIsRefusedQuietly) {
  std::string Big;
  // Enough lines for the load to be still running when the queued call gets its turn.
  for (int I = 0; I < 100000; ++I) Big += "line " + std::to_string(I) + "\n";
  Write("big.txt", Big);
  Form->LoadProgressDelay = 0;
  bool LoadingMeanwhile = false;
  App.QueueAsyncCall([&] {
    // Noted here and checked after the load, to prove that the requests really came while the file
    // was loading.
    LoadingMeanwhile = Form->Loading();
    Zoom("200%");
    Item("FontItem").Click();
  });
  Open("big.txt");
  EXPECT_TRUE(LoadingMeanwhile);
  EXPECT_EQ(ApplicationScale, 100);
  EXPECT_TRUE(WS.Dialogs().empty());
  // The load ran to its end in spite of the refused requests.
  EXPECT_EQ(Active().Lines().Count(), 100000);
  // The refusal lasts no longer than the load.
  Zoom("200%");
  EXPECT_EQ(ApplicationScale, 200);
}

TEST_F(TextSizeTest, StatusPanelsStillFitTheirSamplesAfterAChange) {
  Zoom("200%");
  TStatusBar& Bar = *Form->StatusBar;
  // Fetched after the change, so the samples are measured in the enlarged font.
  TFontHandle Font = Bar.Font().GetHandle();
  const char* Samples[] = {"9999999999", "9999", "Modified", "Recording"};
  // The 7 pixels are room beside the text. Widths kept from before the change would be too small
  // for it.
  for (int32_t I = 0; I < 4; ++I) EXPECT_GE(Bar.Panels()[I].Width(), Font->TextExtent(Samples[I]).cx + 7) << I;
  EXPECT_EQ(Bar.Height(), Font->TextExtent("Wy").cy + 4);
}

}  // namespace
