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

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// The text as the command writes a selection: its bytes and a NUL.
std::string Squashed(const std::string& Text) {
  // One reader serves as input and output. The text is written to it, SquashTable rewrites its
  // contents in place, and the result is read back from the stream under the same reader.
  TTextStream Reader;
  // Room for the text plus one byte is asked for before anything is written, the extra byte being
  // the NUL that ends the text.
  ReserveSquashBlock(Reader, static_cast<int64_t>(Text.size()) + 1);
  Reader.PutString(Text);
  // The length is given explicitly because the literal "\0" alone would convert to an empty string
  // and write no NUL.
  Reader.PutString(std::string(1, '\0'));
  SquashTable(Reader);
  THugeMemoryStream& Out = Reader.UnderlyingStream();
  // Memory() is checked because a std::string must not be built from a null pointer, and an input
  // of only blanks leaves a result of no bytes.
  return std::string(Out.Memory() ? Out.Memory() : "", static_cast<size_t>(Out.GetSize()));
}

// Each case gives a text and the exact list expected. In the first, the longest label is "name"
// with 4 characters, so labels are padded to 4 and one blank follows: "a" gets four blanks before
// its 1. The second column is listed for all rows before the third begins.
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
    // Reached only if nothing was thrown, so a missing error fails the test as well as a wrong
    // message.
    FAIL() << "no error";
  } catch (const EReportException& E) {
    EXPECT_EQ(std::string(E.what()), "Error reading data file on line 2 column 257: Token too long (" +
                                         std::string(256, 'x') + ")");
  }
}

// The table kept as strings and the list appended line by line, to hold the packed in-place
// writing against.
std::string PlainSquashed(const std::string& Text) {
  // Works in two passes over the same reader: the first samples items to choose between tab and
  // blank mode, the second collects the cells. The list is then built from the cells, with none of
  // the in-place writing under test.
  TTextStream Reader;
  Reader.PutString(Text);
  Reader.PutString(std::string(1, '\0'));
  Reader.Rewind();
  int Items = 0, Tabs = 0;
  // The limit of 20 items is looked at only between lines, so the line that reaches it is still
  // counted to its end.
  while (!Reader.AtEndOfFile() && Items < 20) {
    while (!Reader.AtEndOfLine()) {
      if (Reader.GetFreeItem()) ++Items;
      // Counted even when GetFreeItem returned false, so a TAB that ends an empty cell counts too.
      if (Reader.ItemTerminator() == '\t') ++Tabs;
    }
    Reader.NextLine();
  }
  // Four TABs are the fewest that give tab mode: "New York\t1\t2\nParis\t3\t4\n" has exactly four
  // and keeps its blank, while "name\tx\ty\n" has two and is read in blank mode.
  const bool TabMode = Tabs > 3;
  Reader.Rewind();
  Reader.IncludeSpaces = TabMode;
  std::vector<std::vector<std::string>> Columns;
  size_t Rows = 0;
  // Col moves on for empty items too, so a gap keeps its place and later items stay in their own
  // column.
  for (; !Reader.AtEndOfFile(); Reader.NextLine(), ++Rows)
    for (size_t Col = 0; !Reader.AtEndOfLine(); ++Col)
      if (Reader.GetFreeItem()) {
        // Both resizes only grow, so a wide row adds columns and a short one takes none away. Rows
        // skipped in a new column become empty strings.
        Columns.resize(std::max(Columns.size(), Col + 1));
        Columns[Col].resize(std::max(Columns[Col].size(), Rows + 1));
        Columns[Col][Rows] = std::string(Reader.Token);
      }
  // Columns that end early are filled up to the full row count, so that Columns[Col][Row] below is
  // valid for every row. For "a 1 2\nb 3\n" the third column gets an empty entry for b.
  for (auto& Column : Columns) Column.resize(Rows);
  std::string List;
  // With one column there is nothing to set beside the labels, so they are listed alone; the loop
  // from column 1 below then adds nothing.
  if (Columns.size() == 1)
    for (const std::string& Entry : Columns[0]) List += Entry + "\n";
  size_t Width = 0;
  // The empty vector stands in when no item was found, since Columns[0] would not exist.
  for (const std::string& Label : Columns.empty() ? std::vector<std::string>() : Columns[0]) Width = std::max(Width, Label.size());
  for (size_t Col = 1; Col < Columns.size(); ++Col)
    for (size_t Row = 0; Row < Rows; ++Row) {
      const std::string& Label = Columns[0][Row];
      // Width is the longest label's size, so the subtraction cannot go below zero and at least
      // one blank remains.
      List += Label + (TabMode ? std::string("\t") : std::string(Width - Label.size() + 1, ' ')) + Columns[Col][Row] + "\n";
    }
  return List;
}

// The list, or the error's message.
std::string OutcomeOf(std::string (*Squash)(const std::string&), const std::string& Text) {
  // Turning the error into text lets a failure be compared like a result: both ways must fail on
  // the same input with the same line, column and item in the message.
  try {
    return Squash(Text);
  } catch (const EReportException& E) {
    return std::string("error: ") + E.what();
  }
}

// A random table of short and long items, ragged rows, blanks and TABs; unless Plain also
// quotes, backslashes, CRs and line ends of both kinds. Tab mode or blank mode as it falls.
std::string RandomTable(std::mt19937& Random, bool Plain) {
  const std::string Pieces[] = {"a", "bc", "New York", std::string(20, 'v'), std::string(40, 'w'), std::string(256, 'z'),
                                "\"q r\"", "'s''t'", "\"\"", "x\"y", "\"u\\\nv\"", "\\"};
  const std::string Separators[] = {" ", "   ", "\t", "\t\t", " \t "};
  const std::string LineEnds[] = {"\n", "\n\n", "\r\n", "\r"};
  const size_t PlainPieces = 6, PlainLineEnds = 2;
  const bool Tabs = Random() % 2;
  std::string Text;
  const int Lines = static_cast<int>(Random() % 12);
  for (int Line = 0; Line < Lines; ++Line) {
    const int Items = static_cast<int>(Random() % 7);
    for (int Item = 0; Item < Items; ++Item) {
      if (Item) Text += Tabs && Random() % 4 ? "\t" : Tabs || !Plain ? Separators[Random() % std::size(Separators)] : Separators[Random() % 2];
      Text += Pieces[Random() % (Plain ? PlainPieces : std::size(Pieces))];
    }
    if (Line + 1 < Lines || Random() % 2) Text += LineEnds[Random() % (Plain ? PlainLineEnds : std::size(LineEnds))];
  }
  return Text;
}

TEST(SquashTable, AgreesWithAPlainTableOnRandomText) {
  std::mt19937 Random(13);
  for (int Round = 0; Round < 300; ++Round) {
    SCOPED_TRACE(Round);
    const std::string Text = RandomTable(Random, Round % 3 == 0);
    EXPECT_EQ(OutcomeOf(Squashed, Text), OutcomeOf(PlainSquashed, Text)) << Text;
  }
}

// Items and separators on either side of every place where a line's 64-byte steps meet.
TEST(SquashTable, AgreesWithAPlainTableWhereverItemsMeetInALine) {
  // Labels grow from 1 character to over 140, so their ends pass both 64 and 128. Each row's label
  // is one character longer than the row before and its second item grows too, so one text meets a
  // boundary at several offsets.
  for (const std::string Separator : {"\t", "\t\t", " ", "   "})
    for (size_t Width = 1; Width < 140; ++Width) {
      std::string Text;
      for (int Row = 0; Row < 6; ++Row)
        Text += std::string(Width + Row, static_cast<char>('a' + Row)) + Separator + std::string(Row + 1, 'x') + Separator +
                "v" + std::to_string(Row) + "\n";
      EXPECT_EQ(Squashed(Text), PlainSquashed(Text)) << Width << " '" << Separator << "'";
    }
}

// A text of megabytes: the first column read aside goes to the room behind the text, the later
// ones to the heap once that is taken.
TEST(SquashTable, AgreesWithAPlainTableOnLargeText) {
  std::string Text;
  // Rows carry 7, 6 or 5 values after the label, depending on Row % 3, so the last columns have
  // gaps. The fifth value is quoted and holds a blank: row 1 gives '36 x'.
  for (int Row = 0; Row < 25000; ++Row) {
    Text += "row" + std::to_string(Row);
    for (int Col = 1; Col < 8 - Row % 3; ++Col)
      Text += (Col % 5 ? "  " : " '") + std::to_string(Row * 31 + Col) + (Col % 5 ? "" : " x'");
    Text += "\n";
  }
  // Checks that the text really is over a megabyte, as the test would otherwise no longer reach
  // the large case.
  ASSERT_GT(Text.size(), size_t(1) << 20);
  // Compared as a plain truth value, so a mismatch does not print both lists.
  EXPECT_TRUE(Squashed(Text) == PlainSquashed(Text));
}

class CopySquashedTable : public MainWindowTest {
protected:
  // The known text "old" lets a test tell a clipboard left alone from one that was written.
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
  // Without a selection the command is disabled.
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

// The list on the clipboard of the command on Text, pasted into the start-up document, with the
// selection Select makes, or the error's message and the clipboard as it was; and the same made
// from the selected text by the plain table. Without a selection the command does nothing.
struct TOutcomes {
  std::string Command, Plain;
};
template <class TSelect>
TOutcomes CommandAndPlain(TTabbedMainText& Form, const std::string& Text, TSelect&& Select) {
  TFileMemo& M = *Form.ActiveMemo();
  M.SelectAll();
  Clipboard().SetAsText(Text);
  M.PasteFromClipboard();
  Select(M);
  Clipboard().SetAsText("old");
  TOutcomes Out;
  try {
    Form.CopySquashedTableItemClick(nullptr);
    Out.Command = Clipboard().GetAsText();
  } catch (const EReportException& E) {
    Out.Command = std::string("error: ") + E.what() + " " + Clipboard().GetAsText();
  }
  Out.Plain = M.AreaSelected() ? OutcomeOf(PlainSquashed, M.SelText()) : "old";
  if (Out.Plain.starts_with("error: ")) Out.Plain += " old";
  return Out;
}

// Whole texts, parts of them and blocks of columns selected: plain tables are read straight from
// the document's lines, and the others as the selected text.
TEST_F(CopySquashedTable, AgreesWithAPlainTableOfTheSelectedText) {
  std::mt19937 Random(29);
  for (int Round = 0; Round < 300; ++Round) {
    SCOPED_TRACE(Round);
    const std::string Text = RandomTable(Random, Round % 3 != 0);
    const int Kind = Round % 3;
    const auto Top = static_cast<int32_t>(Random() % 3), Bottom = static_cast<int32_t>(3 + Random() % 10);
    const auto Left = static_cast<int32_t>(Random() % 4), Right = static_cast<int32_t>(Random() % 60);
    const TOutcomes Out = CommandAndPlain(*Form, Text, [&](TFileMemo& M) {
      M.SetColumnSelect(Kind == 2);
      if (Kind == 0) M.SelectAll();
      else M.SetSelRect(CharRect(Left, Top, Right, Bottom));
    });
    EXPECT_EQ(Out.Command, Out.Plain) << Text;
  }
}

// Megabytes of a plain table, most of whose items and label pads are moved 16 bytes at a time,
// and the rows of its end and its longer pads, which are not.
TEST_F(CopySquashedTable, AgreesWithAPlainTableOnALargeDocument) {
  for (const char* Separator : {"  ", "\t"}) {
    std::string Text;
    for (int Row = 0; Row < 40000; ++Row) {
      Text += "row" + std::to_string(Row) + std::string(static_cast<size_t>(Row % 13), '_');
      for (int Col = 1; Col < 7 - Row % 3; ++Col)
        Text += Separator + std::string(static_cast<size_t>(Row * Col % 23), 'x') + std::to_string(Row * 31 + Col);
      Text += "\n";
    }
    ASSERT_GT(Text.size(), size_t(1) << 20);
    const TOutcomes Out = CommandAndPlain(*Form, Text, [](TFileMemo& M) { M.SelectAll(); });
    EXPECT_TRUE(Out.Command == Out.Plain) << Separator;
  }
}

// Kilobytes of plain lines of every length, and in most one thing somewhere that the item reader
// must see: a quote opening an item, a CR, a TAB among blanks, an item too long, too many items.
TEST_F(CopySquashedTable, AgreesWithAPlainTableOnKilobytesOfPlainLines) {
  const std::string Pieces[] = {"a", "bc", "x\"y", "it's", std::string(20, 'v'), std::string(70, 'w'), std::string(256, 'z')};
  const std::string Oddities[] = {"", "\"q r\"", "'s''t'", "\r", "\t", std::string(257, 'l'), std::string(130, ' ')};
  std::mt19937 Random(41);
  for (int Round = 0; Round < 120; ++Round) {
    SCOPED_TRACE(Round);
    const bool Tabs = Round % 2;
    const std::string& Oddity = Oddities[static_cast<size_t>(Round / 2) % std::size(Oddities)];
    std::string Text;
    const size_t Lines = 100 + Random() % 300, OddLine = Random() % Lines;
    for (size_t Line = 0; Line < Lines; ++Line) {
      const int Items = static_cast<int>(Random() % 8);
      for (int Item = 0; Item < Items; ++Item) {
        if (Item) Text += Tabs ? "\t" : std::string(1 + Random() % 3, ' ');
        Text += Pieces[Random() % (Random() % 8 ? 4 : std::size(Pieces))];
      }
      if (Line == OddLine) {
        if (Oddity.starts_with(' ')) {
          // A line of more than 64 items.
          for (int Item = 0; Item < 65; ++Item) Text += (Tabs ? "\t" : " ") + std::string(1, 'm');
        } else {
          Text += (Tabs ? "\t" : " ") + Oddity;
        }
      }
      Text += "\n";
    }
    const TOutcomes Out = CommandAndPlain(*Form, Text, [](TFileMemo& M) { M.SelectAll(); });
    EXPECT_TRUE(Out.Command == Out.Plain) << Text;
  }
}

// Megabytes of a column aligned table, most of whose rows have their items where the row before
// has them, and among them a few rows unlike the one before, each a few times over: with an
// entry too long to be moved as 16 bytes, a wider label, fewer items, a line of hundreds of
// bytes, an empty line.
TEST_F(CopySquashedTable, AgreesWithAPlainTableOfAlignedRows) {
  const std::string Wide(100, 'w');
  const std::string Odd[] = {"row0000000  12345678901234567890  1.5", "a-much-wider-label  1  2  3  4",
                             "r2  7", "r3  " + Wide + "  " + Wide + "  9", ""};
  for (const char Separator : {' ', '\t'}) {
    std::string Text;
    char Line[80];
    for (int Row = 0; Row < 30000; ++Row) {
      std::snprintf(Line, sizeof Line, "row%07d %9d %9.3f %6d", Row, Row * 37 % 1000003, Row % 1000 / 7.0, Row % 65536);
      std::string Aligned = Row % 1000 < 995 ? Line : Odd[static_cast<size_t>(Row / 1000) % std::size(Odd)];
      if (Separator == '\t') std::replace(Aligned.begin(), Aligned.end(), ' ', '\t');
      Text += Aligned + "\n";
    }
    ASSERT_GT(Text.size(), size_t(1) << 20);
    const TOutcomes Out = CommandAndPlain(*Form, Text, [](TFileMemo& M) { M.SelectAll(); });
    EXPECT_TRUE(Out.Command == Out.Plain) << static_cast<int>(Separator);
  }
}

// A NUL makes the table not plain, and the table read from the selected text ends at it.
TEST_F(CopySquashedTable, ATableEndsAtANulInTheSelection) {
  const std::string Text("n x y\nr a\0b 2\ns 3 4\n", 20);
  TFileMemo& M = Document(Text);
  M.SelectAll();
  ASSERT_EQ(M.SelText(), Text);
  Form->CopySquashedTableItemClick(nullptr);
  EXPECT_EQ(Clipboard().GetAsText(), PlainSquashed(Text.substr(0, Text.find('\0'))));
}

TEST_F(CopySquashedTable, ATooLongItemLeavesTheClipboardAsItWas) {
  TFileMemo& M = Document("a " + std::string(300, 'x') + "\n");
  M.SelectAll();
  // The item is over the 256-character limit, so the error must come before the clipboard is
  // touched.
  EXPECT_THROW(Form->CopySquashedTableItemClick(nullptr), EReportException);
  EXPECT_EQ(Clipboard().GetAsText(), "old");
}

}  // namespace
