// Copy Squashed Table: the text read as a table and the exact bytes of the list made from it, and
// the Special menu command that puts the list on the clipboard.
#include "app/MainWindowFixture.h"

#include "app/SquashedTable.h"
#include "app/TextStream.h"
#include "base/Exceptions.h"
#include "platform/Clipboard.h"
#include "text/CharPositions.h"
#include "text/Huge.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text as the command writes a selection: its bytes and a NUL.
std::string Squashed(const std::string& Text) {
  TTextStream Reader;
  Reader.PutString(Text);
  Reader.PutString(std::string(1, '\0'));
  SquashTable(Reader);
  THugeMemoryStream& Out = Reader.UnderlyingStream();
  return std::string(Out.Memory() ? Out.Memory() : "", static_cast<size_t>(Out.GetSize()));
}

TEST(SquashTable, ListsEveryColumnAfterTheFirstBesideItsLabel) {
  struct TCase {
    const char* Why;
    std::string In, Out;
  };
  const TCase Cases[] = {
      {"blank mode pads the labels", "name  x  y\na    1    2\nbb   3    4\n",
       "name x\na    1\nbb   3\nname y\na    2\nbb   4\n"},
      {"tab mode keeps one TAB", "name\tx\ty\na\t1\t2\nbb\t3\t4\n", "name\tx\na\t1\nbb\t3\nname\ty\na\t2\nbb\t4\n"},
      {"two TAB-ended items are blank mode", "name\tx\ty\n", "name x\nname y\n"},
      {"an item with blanks in tab mode", "New York\t1\t2\nParis\t3\t4\n",
       "New York\t1\nParis\t3\nNew York\t2\nParis\t4\n"},
      {"quotes keep blanks in blank mode", "'New York' 1\n\"Paris\" 2\n", "New York 1\nParis    2\n"},
      {"a doubled quote is one quote", "\"a\"\"b\" 1\n", "a\"b 1\n"},
      {"an empty quoted item is an empty cell", "a \"\" 2\n", "a \na 2\n"},
      {"a quote inside an item is ordinary", "ab\"c 1\n", "ab\"c 1\n"},
      {"an unterminated quote runs to the line end", "\"abc 1\nd 2\n", "abc 1 \nd     2\n"},
      {"a backslash inside quotes joins the next line", "\"ab\\\ncd\" 1\n", "ab\\cd 1\n"},
      {"short rows give empty entries", "a 1 2\nb 3\n", "a 1\nb 3\na 2\nb \n"},
      {"rows wider than the first add columns", "a 1\nb 2 3\n", "a 1\nb 2\na \nb 3\n"},
      {"an empty line in blank mode", "a 1\n\nb 2\n", "a 1\n  \nb 2\n"},
      {"an empty line in tab mode", "a\t1\t2\n\nb\t3\t4\n", "a\t1\n\t\nb\t3\na\t2\n\t\nb\t4\n"},
      {"a TAB at a line's start is an empty label", "\t1\t2\nb\t3\t4\nc\t5\t6\n",
       "\t1\nb\t3\nc\t5\n\t2\nb\t4\nc\t6\n"},
      {"a single column, blanks and quotes gone", "  x\n\"y z\"\n", "x\ny z\n"},
      {"only blanks give nothing", "   \n  \n", ""},
      {"CR LF line ends", "a 1\r\nb 2\r\n", "a 1\nb 2\n"},
      {"no line feed at the end", "a 1\nb 2", "a 1\nb 2\n"},
      {"an item of 256 characters", std::string(256, 'x') + " 1\n", std::string(256, 'x') + " 1\n"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Why);
    EXPECT_EQ(Squashed(C.In), C.Out);
  }
}

TEST(SquashTable, AnItemOf257CharactersIsTooLong) {
  try {
    Squashed("a 1\n" + std::string(257, 'x') + " 2\n");
    FAIL() << "no error";
  } catch (const EReportException& E) {
    EXPECT_EQ(std::string(E.what()), "Error reading data file on line 2 column 257: Token too long (" +
                                         std::string(256, 'x') + ")");
  }
}

class CopySquashedTable : public MainWindowTest {
protected:
  CopySquashedTable() {
    InstallHandleClipboard();
    Clipboard().SetAsText("old");
  }
  TFileMemo& Document(const std::string& Text) {
    Write("t.txt", Text);
    TFileMemo& M = Open("t.txt");
    Form->UpdateActions();
    return M;
  }
  // Opens the Special menu, as the user does before choosing the item.
  bool ItemEnabled() {
    Item("Special").Click();
    return Item("CopySquashedTableItem").Enabled();
  }
};

TEST_F(CopySquashedTable, PutsTheSelectedTableOnTheClipboardAndLeavesTheDocument) {
  TFileMemo& M = Document("skip\nname x y\na 1 2\n");
  EXPECT_FALSE(ItemEnabled());
  M.SetSelRect(CharRect(0, 1, 0, 3));
  ASSERT_TRUE(ItemEnabled());
  Item("CopySquashedTableItem").Click();
  EXPECT_EQ(Clipboard().GetAsText(), "name x\na    1\nname y\na    2\n");
  EXPECT_EQ(M.Lines().GetText(), "skip\nname x y\na 1 2\n");
  EXPECT_FALSE(M.Lines().Modified());
}

TEST_F(CopySquashedTable, AColumnSelectionIsReadAsItsOwnTable) {
  TFileMemo& M = Document("# a 1 x\n# b 2 y\n");
  M.SetColumnSelect(true);
  M.SetSelRect(CharRect(2, 0, 5, 1));
  ASSERT_TRUE(ItemEnabled());
  Item("CopySquashedTableItem").Click();
  EXPECT_EQ(Clipboard().GetAsText(), "a 1\nb 2\n");
}

TEST_F(CopySquashedTable, ATooLongItemLeavesTheClipboardAsItWas) {
  TFileMemo& M = Document("a " + std::string(300, 'x') + "\n");
  M.SelectAll();
  EXPECT_THROW(Form->CopySquashedTableItemClick(nullptr), EReportException);
  EXPECT_EQ(Clipboard().GetAsText(), "old");
}

}  // namespace
