// The about box: its texts from the project, the system description, and showing it from Help > About.
#include "app/AboutBox.h"
#include "app/BuildInfo.h"
#include "app/ProjAbout.h"
#include "app/SystemInfo.h"
#include "MainWindowFixture.h"
#include "platform/Clipboard.h"
#include "platform/StaticCtrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

namespace {

// Fills about boxes from a made-up project and checks their texts and layout. The fixture prepares
// one box before each of its tests, and a test that needs other texts changes Project and calls
// Prepare again. The helpers for placeholders, processor text and wrapping are plain functions,
// tested without a box. The last test takes the way a user does, from the menu item to a modal
// box, and reads the text back through the clipboard.
class AboutBoxTest : public HeadlessTest {
protected:
  AboutBoxTest() {
    Project.Productname = "Quillpad";
    Project.Version = "2.00";
    Project.Build = 111;
    Project.BuildDate = "9 Nov 2019 11:03";
    Project.Description = "Tabbed Editor that saves files when requested by other applications";
    Project.Copyright = "Copyright (c) the Quillpad developers";
    Project.Comment = "<Comment>";
    Project.Company = "<Name of your company>";
    Box->Prepare(Project, "");
  }
  // Members are initialized before the constructor body runs, so Box already exists when Prepare
  // is called there.
  TProject Project{nullptr};
  std::unique_ptr<TAboutBox> Box = std::make_unique<TAboutBox>(&App);
};

TEST_F(AboutBoxTest, DescriptionEndsInTheVersionLineAndDetailsSkipPlaceholders) {
  EXPECT_EQ(Box->ProductName->Caption(), "Quillpad");
  std::string Description = Box->Description->Caption();
  // The build number joins the version with a dot, "2.00" and 111 giving "2.00.111". Head stops at
  // the parenthesis because the compiler's name and version depend on the build.
  std::string Head = "Tabbed Editor that saves files when requested by other applications\n"
                     "2.00.111 9 Nov 2019 11:03 64 bit (";
  EXPECT_EQ(Description.substr(0, Head.size()), Head) << Description;
  EXPECT_TRUE(std::regex_match(Description.substr(Head.size()), std::regex("(gcc|clang) [0-9.]+ x86_64-Linux\\)")))
      << Description;
  // The copyright, an empty line, then the system with the memory figure.
  std::string Details = Box->Details->Caption();
  // Searching backwards from position 0 can match only there, so this checks how the text begins.
  EXPECT_EQ(Details.rfind("Copyright (c) the Quillpad developers\n\n", 0), 0u) << Details;
  EXPECT_EQ(Details.find('<'), std::string::npos) << Details;
  EXPECT_TRUE(std::regex_search(Details, std::regex("\nMemory Used: [0-9]+ M$"))) << Details;
}

TEST_F(AboutBoxTest, ExtraTextReplacesTheVersionLine) {
  Box->Prepare(Project, "Special build");
  // The fixture has already prepared this box, so the exact comparison also shows that a second
  // Prepare replaces the old caption.
  EXPECT_EQ(Box->Description->Caption(), Project.Description + "\nSpecial build");
}

TEST(CheckStrTest, PlaceholdersAndEmptyTextsAreNotSet) {
  EXPECT_EQ(CheckStr("<Name of your company>"), "");
  EXPECT_EQ(CheckStr(""), "");
  EXPECT_EQ(CheckStr("Acme <Ltd>"), "Acme <Ltd>");
}

TEST_F(AboutBoxTest, AddKeepsUTF8AndBlanksBytesThatAreNotUTF8) {
  Box->Details->SetCaption("");
  Box->Add("");
  Box->Add("\xC2\xA9 M\xC3\xBCller");
  // 0xFF, a 0xC3 without its second byte and a lone 0x80 each become one blank. With the blanks
  // already there, that makes four before "end" and two after it.
  Box->Add("bad \xFF\xC3 end \x80");
  EXPECT_EQ(Box->Details->Caption(), "\xC2\xA9 M\xC3\xBCller\nbad    end  ");
}

TEST(ProcessorTextTest, CountsProcessorsAndTakesTheFirstModelAndSpeed) {
  std::string Two = "processor\t: 0\nmodel name\t: Fast CPU\ncpu MHz\t\t: 2400.000\n\n"
                    "processor\t: 1\nmodel name\t: Other\ncpu MHz\t\t: 1200.000\n";
  EXPECT_EQ(ProcessorText(Two), "2 cpus:Fast CPU 2400.000 MHz");
  // A single processor gets no count in front, and the missing speed leaves the blank after the
  // model name.
  EXPECT_EQ(ProcessorText("processor\t: 0\nmodel name\t: Only One\n"), "Only One ");
  // Lines without a tab and a colon do not count; an empty or missing file gives a blank.
  EXPECT_EQ(ProcessorText("processor : 0\nprocessor\t0\n"), " ");
  EXPECT_EQ(ProcessorText(""), " ");
}

TEST_F(AboutBoxTest, LongDescriptionPushesTheDetailsDownAndGrowsTheBox) {
  Project.Description = "Editor";
  Box->Prepare(Project, "v1");
  Box->FormShow(Box.get());
  // Two short lines end above the icon, which then decides where the details start.
  EXPECT_EQ(Box->Details->Top(), Box->ProgramIcon->Top() + Box->ProgramIcon->Height() + 5);
  int32_t ShortHeight = Box->Height();
  auto Tall = std::make_unique<TAboutBox>(&App);
  // Two words of 30 do not fit side by side, so the three words take three lines and "v1" makes
  // the fourth.
  Project.Description = std::string(30, 'x') + " " + std::string(30, 'y') + " " + std::string(30, 'z');
  Tall->Prepare(Project, "v1");
  Tall->FormShow(Tall.get());
  EXPECT_EQ(Tall->Description->Lines().size(), 4u);
  EXPECT_EQ(Tall->Details->Top(), Tall->Description->Top() + Tall->Description->Height() + 5);
  EXPECT_GT(Tall->Height(), ShortHeight);
  EXPECT_EQ(Tall->Details->Top() + Tall->Details->Height() + 8, Tall->Panel->Height());
}

TEST(WrapTextTest, BreaksBeforeWordsThatCrossTheEdge) {
  // Each byte counts as one unit: "aa bb" fills the limit of 5 exactly, while adding " cc" would
  // need 8.
  auto Width = [](const std::string& S) { return static_cast<int32_t>(S.size()); };
  using L = std::vector<std::string>;
  EXPECT_EQ(WrapText("aa bb cc", 5, true, Width), (L{"aa bb", "cc"}));
  EXPECT_EQ(WrapText("aa\n\nbb", 5, true, Width), (L{"aa", "", "bb"}));
  EXPECT_EQ(WrapText("toolongword a", 5, true, Width), (L{"toolongword", "a"}));
  EXPECT_EQ(WrapText("aa bb cc", 5, false, Width), (L{"aa bb cc"}));
}

class AboutMenuTest : public MainWindowTest {};

TEST_F(AboutMenuTest, HelpAboutShowsTheBuildVersionModallyAndEnterClosesIt) {
  std::string Seen;
  bool WasModal = false;
  // Queued before the click, because Click returns only when the modal box has closed.
  App.QueueAsyncCall([&] {
    auto* Box = dynamic_cast<TAboutBox*>(WS.ControlSide.ActiveForm ? &WS.ControlSide.ActiveForm->Control : nullptr);
    ASSERT_NE(Box, nullptr);
    WasModal = dynamic_cast<THeadlessForm&>(THeadlessWidgetSet::NativeOf(*Box)).Modal;
    WS.PressKey(*Box, VK_A + ('C' - 'A'), {ssCtrl});
    Seen = Clipboard().GetAsText();
    WS.PressKey(*Box, VK_RETURN);
  });
  Item("About").Click();
  EXPECT_TRUE(WasModal);
  std::string Version = BuildVersion() + "." + std::to_string(BuildNumber()) + " " + BuildDate() + " 64 bit";
  EXPECT_NE(Seen.find("Quillpad\nTabbed Editor"), std::string::npos) << Seen;
  EXPECT_NE(Seen.find(Version), std::string::npos) << Seen;
  // The box is gone: only the main window is left.
  for (int32_t I = 0; I < App.ComponentCount(); ++I) EXPECT_EQ(dynamic_cast<TAboutBox*>(App.Components(I)), nullptr);
}

}  // namespace
