// The item reader against a model that reads one character at a time, as the reader is
// described: every item, what ended it, and where the reader stands after it, on random text;
// also with lines of plain items read whole.
#include "app/TextStream.h"
#include "base/Exceptions.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Holds at most one character read ahead. With pCharSaved it is in Saved and not yet used;
// pNewline means the reader stands at a line's end, with the line end character still in Saved;
// pNone means nothing has been read; pEOF is final.
class TModelReader {
public:
  TModelReader(std::string Text, bool TabMode) : FText(std::move(Text)), FTabMode(TabMode) {}

  // The item, or "error" for one longer than the limit.
  bool GetFreeItem(std::string& Token) {
    Token.clear();
    // At a line's end each further call gives no item and moves nothing; only NextLine leads on.
    if (Pending == pNewline || Pending == pEOF) return false;
    if (Pending == pNone) Advance();
    // A TAB after an item is only its separator, while a TAB with no item before it is an empty
    // cell. For "a\t\tb" the calls give a, then nothing at the second TAB, then b. Blanks are
    // skipped here in blank mode only.
    while (Pending == pCharSaved) {
      if (!FTabMode && Saved == ' ') {
        Advance();
      } else if (Saved == '\t') {
        Advance();
        if (!FItemRead) return false;
        FItemRead = false;
      } else {
        break;
      }
    }
    char Quote = 0;
    while (Pending == pCharSaved) {
      const char C = Saved;
      if (C == '\n' || C == '\r') {
        // Inside quotes a backslash at the line's end carries the item on to the next line. The
        // backslash stays in the item and the line end is dropped.
        if (Quote && !Token.empty() && Token.back() == '\\') {
          NextLine();
          continue;
        }
        // Saved is left as it is, because NextLine needs the character to recognise a
        // two-character line end.
        Pending = pNewline;
        break;
      }
      if (Quote) {
        Advance();
        // A quote met inside quotes is judged by the next character: another quote makes the two
        // one ordinary quote, as in 's''t' giving s't, and anything else means the item is closed.
        if (C != Quote) {
          Append(Token, C);
        } else if (Pending == pCharSaved && Saved == Quote) {
          Append(Token, Quote);
          Advance();
        } else {
          break;
        }
        continue;
      }
      if (C == '\t' || (C == ' ' && !FTabMode)) break;
      // A quote opens a quoted item only as its first character; in x"y it is kept as text.
      if ((C == '"' || C == '\'') && Token.empty()) Quote = C;
      else Append(Token, C);
      Advance();
    }
    // Set for an empty quoted item too, so the TAB after it is taken as its separator and does not
    // add another empty cell.
    FItemRead = true;
    return !Token.empty();
  }

  void NextLine() {
    if (Pending == pNone) Advance();
    while (Pending == pCharSaved && Saved != '\n' && Saved != '\r') Advance();
    if (Pending == pCharSaved || Pending == pNewline) {
      const char End = Saved;
      Advance();
      // CR LF and LF CR are one line end, but two equal characters are two, so the second
      // character is taken only if it differs from the first.
      if (Pending == pCharSaved && (Saved == '\n' || Saved == '\r') && Saved != End) Advance();
      // The line number grows only if a character follows, so at the end of the text the position
      // stays on the last line. Column is 1 because that character has already been read.
      if (Pending == pCharSaved) {
        ++Line;
        Column = 1;
      }
    }
    FItemRead = false;
  }

  char Terminator() const { return Pending == pCharSaved ? Saved : Pending == pNewline ? '\n' : '\0'; }

  TPendingChar Pending = pNone;
  int32_t Line = 1, Column = 0;

private:
  void Advance() {
    // A NUL ends the text like its real end. The position does not move, so the end is final.
    if (FPos >= FText.size() || FText[FPos] == '\0') {
      Pending = pEOF;
      return;
    }
    Saved = FText[FPos++];
    Pending = pCharSaved;
    ++Column;
  }
  static void Append(std::string& Token, char C) {
    // Tested before adding, so 256 characters fit and the next one throws.
    if (Token.size() >= TTextStream::MaxToken) throw EReportException("Token too long");
    Token += C;
  }

  std::string FText;
  bool FTabMode;
  size_t FPos = 0;
  char Saved = 0;
  bool FItemRead = false;
};

TEST(TextStream, ReadsItemsAsAModelReadingOneCharacterAtATime) {
  // Two generators keep the texts apart from the choice of how lines are read: changing that
  // choice leaves the texts the same.
  std::mt19937 Random(29), Choice(7);
  const std::string Pieces[] = {"a",  "bc", "New York", "\"q r\"", "'s''t'", "\"\"", "x\"y", "\"u\\\nv\"", "'open",
                                "\\", " ",  "   ",      "\t",      "\t\t",   "\n",   "\r\n", "\r",         "\n\r",
                                std::string(1, '\0'), std::string(255, 'z'), std::string(256, 'z')};
  for (int Round = 0; Round < 2000; ++Round) {
    std::string Text;
    for (int Piece = static_cast<int>(Random() % 16); Piece > 0; --Piece) Text += Pieces[Random() % std::size(Pieces)];
    const bool TabMode = Random() % 2;
    SCOPED_TRACE("round " + std::to_string(Round) + (TabMode ? " tab mode: " : " blank mode: ") + Text);
    TTextStream Reader;
    Reader.PutString(Text);
    Reader.Rewind();
    Reader.IncludeSpaces = TabMode;
    TModelReader Model(Text, TabMode);
    std::string Token;
    std::string_view Items[8];
    bool AtLineStart = true;
    // The step limit ends the round if the reader should stop moving forward.
    for (int Step = 0; Step < 400 && !Reader.AtEndOfFile(); ++Step) {
      // A line read whole must give the model's items by column and leave the reader where the
      // model's NextLine does; a line it turns down is read item by item as usual.
      const int Plain = AtLineStart && Choice() % 2 ? Reader.ReadPlainLine(Items, static_cast<int>(std::size(Items))) : -1;
      AtLineStart = false;
      if (Plain >= 0) {
        // The views are copied into strings before the model's items are gathered for comparison.
        std::vector<std::string> Got(Items, Items + Plain), Expected;
        while (Model.Pending != pNewline && Model.Pending != pEOF)
          Expected.push_back(Model.GetFreeItem(Token) ? Token : std::string());
        Model.NextLine();
        while (!Expected.empty() && Expected.back().empty()) Expected.pop_back();
        while (!Got.empty() && Got.back().empty()) Got.pop_back();
        // Empty items at the end are dropped from both sides first, because the model gives one
        // more empty item when separators come before the line end, as in "a \n".
        ASSERT_EQ(Got, Expected);
        AtLineStart = true;
      } else if (Reader.AtEndOfLine()) {
        Reader.NextLine();
        Model.NextLine();
        AtLineStart = true;
      } else {
        // Each reader has its own try block, so an error in one does not keep the other from
        // reading the same item.
        bool Got = false, ModelGot = false, Failed = false, ModelFailed = false;
        try {
          Got = Reader.GetFreeItem();
        } catch (const EReportException&) {
          Failed = true;
        }
        try {
          ModelGot = Model.GetFreeItem(Token);
        } catch (const EReportException&) {
          ModelFailed = true;
        }
        ASSERT_EQ(Failed, ModelFailed);
        // After a common error the round ends, and where the two readers stand is not compared.
        if (Failed) break;
        ASSERT_EQ(Got, ModelGot);
        ASSERT_EQ(std::string(Reader.Token), Token);
        ASSERT_EQ(Reader.ItemTerminator(), Model.Terminator());
      }
      // Compared after each step, so a wrong position shows at the item that caused it and not at
      // some later one.
      ASSERT_EQ(Reader.Pending, Model.Pending);
      ASSERT_EQ(Reader.Line(), Model.Line);
      ASSERT_EQ(Reader.Column(), Model.Column);
    }
  }
}

}  // namespace
