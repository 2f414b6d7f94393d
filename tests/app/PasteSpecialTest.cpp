// Tests of the Edit menu's Paste Special: the sub-menu follows the clipboard's formats, and an
// entry pastes its format's bytes, or the listing of a ZIP archive.
#include "MainWindowFixture.h"
#include "app/ZipBytes.h"

#include "platform/Application.h"
#include "text/CharPositions.h"
#include "text/Huge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using TOffers = std::vector<std::pair<TClipboardFormat, std::optional<std::string>>>;

class PasteSpecial : public MainWindowTest {
protected:
  PasteSpecial() { InstallHandleClipboard(); }

  TMenuItem& Menu() const { return Item("PasteSpecialItem"); }
  // Opens the sub-menu over what the clipboard now offers; its entries' captions.
  std::vector<std::string> Open(const TOffers& Offers) {
    WS.OfferClipboard(ctClipboard, Offers);
    Menu().Click();
    std::vector<std::string> Captions;
    for (int32_t I = 0; I < Menu().Count(); ++I)
      Captions.push_back(Menu().Items(I)->Caption() + (Menu().Items(I)->Enabled() ? "" : " (disabled)"));
    return Captions;
  }
  // Chooses entry Index as the user does: what escapes goes to the application's error display.
  void Choose(int32_t Index) {
    TMenuItem* Entry = Menu().Items(Index);
    CallGuarded(Entry, [Entry] { Entry->Click(); });
  }
  std::string Text() const { return Active().Lines().GetText(); }
};

TEST_F(PasteSpecial, TheSubMenuListsTheFormatsOfferedEachTimeItOpens) {
  EXPECT_EQ(Open({{"text/html", "<b>x</b>"}, {"application/zip", "PK"}, {"UTF8_STRING", "x"}}),
            (std::vector<std::string>{"text/html\t0", "application/zip\t1", "UTF8_STRING\t2"}));
  EXPECT_EQ(Open({{"a&b", "x"}}), (std::vector<std::string>{"a&&b\t0"}));
  EXPECT_EQ(Open({}), (std::vector<std::string>{"(clipboard empty) (disabled)"}));
  EXPECT_EQ(Open({{"image/png", "\x89PNG"}, {"TEXT", "y"}}), (std::vector<std::string>{"image/png\t0", "TEXT\t1"}));

  // Hundreds of formats: every one has its entry, and the last pastes its own bytes.
  TOffers Many;
  for (int I = 0; I < 400; ++I) Many.push_back({"application/x-format-" + std::to_string(I), "data " + std::to_string(I)});
  ASSERT_EQ(Open(Many).size(), 400u);
  EXPECT_EQ(Menu().Items(399)->Caption(), "application/x-format-399\t399");
  Choose(399);
  EXPECT_EQ(Text(), "data 399\n");
}

TEST_F(PasteSpecial, AZipArchivePastesItsListingOverTheSelection) {
  TFileMemo& M = Active();
  M.Lines().SetText("keep [cut] keep\n");
  M.SetSelRect(CharRect(5, 0, 10, 0));
  Open({{"UTF8_STRING", "text"}, {"application/zip", MakeZip({{"a.txt", "ab\n", true}, {"b/", ""}}).Bytes}});
  Choose(1);
  EXPECT_EQ(Text(), "keep Zip Format\nFile: a.txtab\n\nFile: b/\n keep\n");
  EXPECT_TRUE(WS.Dialogs().empty());
  // One undo step takes it all back.
  M.Undo();
  EXPECT_EQ(Text(), "keep [cut] keep\n");
}

TEST_F(PasteSpecial, OtherFormatsPasteTheirBytesUpToTheFirstNul) {
  const std::pair<std::string, std::string> Cases[] = {
      {"<p>caf\xC3\xA9</p>\r\n<p>2</p>", "<p>caf\xC3\xA9</p>\n<p>2</p>\n"},
      {std::string("one\0two", 7), "one\n"},
      {"no NUL at the end", "no NUL at the end\n"},
  };
  for (const auto& [Data, Expected] : Cases) {
    SCOPED_TRACE(Expected);
    Active().Lines().Clear();
    Open({{"text/html", Data}});
    Choose(0);
    EXPECT_EQ(Text(), Expected);
  }
}

TEST_F(PasteSpecial, OwnersThatSendNothingOrAnArchiveTooLargeLeaveTheDocumentAlone) {
  TFileMemo& M = Active();
  M.Lines().SetText("before\n");
  M.Lines().SetModified(false);
  M.SetSelRect(CharRect(0, 0, 6, 0));
  // Listed, then not delivered: the owner left or sends no data.
  Open({{"text/html", std::nullopt}, {"application/octet-stream", ""}, {"UTF8_STRING", std::nullopt}});
  for (int32_t I = 0; I < 3; ++I) Choose(I);
  // The clipboard changed since the sub-menu opened: the format the entry showed is asked for.
  WS.OfferClipboard(ctClipboard, {});
  Choose(0);

  TZipImage Bomb = MakeZip({{"small.txt", "x"}, {"huge.bin", std::string(1000, '0'), true}});
  Bomb.Central32(1, cenUncompressed, 4000000000u);
  Open({{"application/zip", Bomb.Bytes}});
  WS.AnswerDialog(mrOK);
  Choose(0);
  ASSERT_EQ(WS.Dialogs().size(), 1u);
  EXPECT_EQ(WS.Dialogs()[0].Msg, "The archive member \"huge.bin\" unpacks to 4000000000 bytes, more than can be pasted");

  TZipImage Far = MakeZip({{"a", "b"}});
  Far.Put32(Far.EndRecord + endDirOffset, 0x90000000u);
  Open({{"application/zip", Far.Bytes}});
  WS.AnswerDialog(mrOK);
  Choose(0);
  ASSERT_EQ(WS.Dialogs().size(), 2u);
  EXPECT_EQ(WS.Dialogs()[1].Msg, "Range check error");

  EXPECT_EQ(Text(), "before\n");
  EXPECT_FALSE(M.Lines().Modified());
  EXPECT_TRUE(M.AreaSelected());
}

}  // namespace
