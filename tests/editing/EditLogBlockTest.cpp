// Inserting blocks of text: the result, caret and single undo step must be those of inserting
// the block run by run and break by break, for every line-break convention and caret place.
#include "editing/EditFixture.h"
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The plain model: one InsertString per run and one InsertNewLine per break, on element columns.
struct TModel {
  std::vector<std::string> Lines;
  TPoint Caret;  // element column; line Lines.size() is the place after the last line

  void InsertString(const std::string& S) {
    if (Caret.Y < static_cast<int32_t>(Lines.size()))
      Lines[Caret.Y].insert(Caret.X, S);
    else
      Lines.push_back(S);
    Caret.X += static_cast<int32_t>(S.size());
  }
  void InsertNewLine() {
    if (Caret.Y < static_cast<int32_t>(Lines.size())) {
      std::string& L = Lines[Caret.Y];
      std::string Rest = L.substr(Caret.X);
      L.resize(Caret.X);
      Lines.insert(Lines.begin() + Caret.Y + 1, Rest);
    } else {
      Lines.push_back("");
    }
    Caret = {0, Caret.Y + 1};
  }
  void InsertTextBuf(const std::string& Text) {
    std::string Run;
    for (size_t I = 0; I < Text.size(); ++I) {
      char C = Text[I];
      if (C != '\r' && C != '\n') {
        Run += C;
        continue;
      }
      if (!Run.empty()) InsertString(Run);
      Run.clear();
      if (I + 1 < Text.size() && (Text[I + 1] == '\r' || Text[I + 1] == '\n') && Text[I + 1] != C) ++I;
      InsertNewLine();
    }
    if (!Run.empty()) InsertString(Run);
  }
};

class EditLogBlock : public EditFixture {
protected:
  // Inserts Text at Caret (ASCII lines, so element and char columns agree) and checks the
  // result against the model, then one undo and one redo.
  void Check(const std::vector<std::string>& Lines, TPoint Caret, const std::string& Text) {
    SCOPED_TRACE(::testing::Message() << "caret " << Caret.X << "," << Caret.Y << " text " << ::testing::PrintToString(Text));
    TModel M{Lines, Caret};
    std::string Plain;
    for (const std::string& L : Lines) Plain += L + "\n";
    Log->Lines().SetText(Plain);
    Log->Lines().ClearUndo();
    Log->ChangeCaretPos(CharX(Caret.X), Caret.Y, false);
    Log->InsertTextBuf(Text.c_str());
    M.InsertTextBuf(Text);
    ASSERT_EQ(Rows(), M.Lines);
    ASSERT_EQ(Log->CaretPos(), CharPoint(M.Caret));
    ASSERT_EQ(Log->Anchor(), CharPoint(M.Caret));
    if (Text.empty()) return;
    Log->Lines().Undo();
    ASSERT_EQ(Rows(), Lines);
    ASSERT_EQ(Log->CaretPos(), CharPoint(Caret));
    ASSERT_FALSE(Log->Lines().CanUndo()) << "one step";
    Log->Lines().Redo();
    ASSERT_EQ(Rows(), M.Lines);
    ASSERT_EQ(Log->CaretPos(), CharPoint(M.Caret));
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> R;
    for (int32_t I = 0; I < Log->Lines().Count(); ++I) R.push_back(Log->Lines().Get(I));
    return R;
  }
};

TEST_F(EditLogBlock, LineBreaksOfEveryConventionAtEveryKindOfPlace) {
  const std::vector<std::string> Texts = {
      "a\r\nb\n\nc",  // CR LF is one break, LF LF two
      "x",     "\n",    "\r\n",    "\n\r",   "\r\r",      "\n\n",    "a\n",
      "\na",   "a\nb",  "a\rb\rc", "a\n\rb", "\r\n\r\nz", "\n\r\nq", "1\n2\n3\n4\n",
  };
  const std::vector<TPoint> Carets = {{0, 0}, {1, 0}, {3, 0}, {0, 1}, {2, 1}, {0, 2}};
  for (const std::string& T : Texts)
    for (TPoint C : Carets) Check({"abc", "de"}, C, T);
  for (const std::string& T : Texts) Check({}, {0, 0}, T);
}

TEST_F(EditLogBlock, RandomBlocksMatchTheModel) {
  std::mt19937 Random(20240611);
  const char Alphabet[] = {'a', 'b', '\r', '\n'};
  for (int Round = 0; Round < 400; ++Round) {
    std::vector<std::string> Lines(Random() % 4);
    for (std::string& L : Lines) L = std::string(Random() % 4, 'x');
    TPoint Caret{0, static_cast<int32_t>(Random() % (Lines.size() + 1))};
    if (Caret.Y < static_cast<int32_t>(Lines.size())) Caret.X = static_cast<int32_t>(Random() % (Lines[Caret.Y].size() + 1));
    std::string Text(Random() % 12, ' ');
    for (char& C : Text) C = Alphabet[Random() % 4];
    Check(Lines, Caret, Text);
    if (HasFatalFailure()) return;
  }
}

TEST_F(EditLogBlock, SetSelTextReplacesTheSelectionInOneStep) {
  Load("a[bc\nde|f\n");
  Log->SetSelText("X\nY");
  EXPECT_EQ(State(), "aX\nY|f\n");
  Log->Lines().Undo();
  EXPECT_EQ(State(), "abc\nde|f\n");  // the caret comes back; the selection does not
  Load("a[bc|\n");
  Log->SetSelText("");
  EXPECT_EQ(State(), "a|\n") << "an empty text still deletes the selection";
}

TEST_F(EditLogBlock, PastingTextOfAnyLineEndsFromTheClipboard) {
  Load("<|>\n");
  Clipboard().SetAsText(std::string("a\r\nb\n\nc"));
  Log->PasteFromClipboard();
  EXPECT_EQ(State(), "<a\nb\n\nc|>\n");
}

TEST_F(EditLogBlock, PastingWithNoTextOnTheClipboardChangesNothing) {
  Load("a[b|\n");
  WS.ClipboardSetBlock(ctClipboard, "image/png", TClipboardBlock{});
  Log->PasteFromClipboard();
  EXPECT_EQ(State(), "a[b|\n");
  EXPECT_FALSE(Log->Lines().CanUndo());
}

TEST_F(EditLogBlock, PasteStopsAtANulAndNeverReadsPastTheClipboardData) {
  Load("|\n");
  Clipboard().SetAsText(std::string("ab\0cd", 5));
  Log->PasteFromClipboard();
  EXPECT_EQ(State(), "ab|\n");
}

TEST_F(EditLogBlock, MiddleButtonPastesThePrimarySelectionWhereItIsPressed) {
  Load("abc\nde[f|\n");
  ASSERT_EQ(Log->CharSize(), Point(8, 16));
  ASSERT_EQ(Log->PaintRect(), Rect(4, 2, 4 + 20 * 8, 2 + PageLines * 16));
  PrimarySelection().SetAsText("X\nY");
  // Cells of 8 x 16 from (4, 2): the press lands on column 1 of line 0.
  WS.Click(*Log, 4 + 8 + 3, 2 + 5, mbMiddle);
  EXPECT_EQ(State(), "aX\nY|bc\ndef\n");
  Log->Lines().Undo();
  EXPECT_EQ(Log->Lines().GetText(), "abc\ndef\n");
  EXPECT_EQ(Log->CaretPos(), CharPoint(1, 0));
}

}  // namespace
