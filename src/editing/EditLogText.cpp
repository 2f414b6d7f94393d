// TEditLog's text changes: typing, splitting and joining lines, deleting characters, inserting
// blocks of text, and the clipboard and selection commands a macro records.
#include "editing/EditLog.h"

#include "platform/Clipboard.h"
#include "platform/UpdateGuard.h"
#include "text/Huge.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes of the UTF-8 character that starts with Lead; a stray byte counts as one.
size_t CharLength(unsigned char Lead) {
  if (Lead >= 0xF0 && Lead <= 0xF7) return 4;
  if (Lead >= 0xE0) return Lead <= 0xEF ? 3 : 1;
  if (Lead >= 0xC0) return 2;
  return 1;
}

bool IsBreak(char C) { return C == '\r' || C == '\n'; }

// Where the line break at I ends: CR LF and LF CR are one break, CR CR and LF LF two.
size_t SkipBreak(std::string_view Text, size_t I) {
  char First = Text[I++];
  if (I < Text.size() && IsBreak(Text[I]) && Text[I] != First) ++I;
  return I;
}

}  // namespace

void TEditLog::InsertString(const std::string& S) {
  TUpdateGuard<TEditLog> Guard(*this);
  if (AreaSelected()) ClearSelection();
  TElementPoint E = ElementCaretPos();
  if (E.Y < Lines().Count()) {
    std::string Line = Lines().Get(E.Y);
    Line.insert(std::min(static_cast<size_t>(E.X.V), Line.size()), S);
    Lines().Put(E.Y, std::move(Line));
  } else {
    Lines().Add(S);
  }
  E.X += static_cast<int32_t>(S.size());
  TCharPoint C = CharPos(E);
  ChangeCaretPos(C.X, C.Y, false);
  CaretTargetIsHere();
}

void TEditLog::InsertNewLine() {
  TUpdateGuard<TEditLog> Guard(*this);
  if (AreaSelected()) ClearSelection();
  int32_t Y = CaretPos().Y;
  if (Y < Lines().Count()) {
    const size_t E = static_cast<size_t>(ElementCaretPos().X.V);
    std::string S = Lines().Get(Y);
    if (E < S.size()) {
      std::string Rest = S.substr(E);
      S.resize(E);
      Lines().Put(Y, std::move(S));
      Lines().Insert(Y + 1, std::move(Rest));
    } else {
      Lines().Insert(Y + 1, "");
    }
  } else {
    Lines().Add("");
  }
  ChangeCaretPos(CharX(0), Y + 1, false);
  CaretTargetIsHere();
}

void TEditLog::DeletePrevious() {
  InternalRecord(pbDeletePrevious);
  TUpdateGuard<TEditLog> Guard(*this);
  TCharPoint C = CaretPos();
  if (AreaSelected()) {
    ClearSelection();
  } else if (C.Y >= Lines().Count()) {
    PreviousChar(false);
  } else if (C.X > CharX(0)) {
    // The character before the caret; a combining mark is one of its own.
    std::string S = Lines().Get(C.Y);
    size_t Caret = static_cast<size_t>(ElementCaretPos().X.V), Start = 0, End = 0;
    while (End < Caret && End < S.size()) {
      Start = End;
      End += CharLength(static_cast<unsigned char>(S[End]));
    }
    End = std::min(End, S.size());
    S.erase(Start, End - Start);
    Lines().Put(C.Y, std::move(S));
    TCharPoint P = CharPos({ElementX(static_cast<int32_t>(Start)), C.Y});
    ChangeCaretPos(P.X, P.Y, false);
  } else if (C.Y > 0) {
    std::string Above = Lines().Get(C.Y - 1);
    const ElementX Joint(static_cast<int32_t>(Above.size()));
    Above += Lines().View(C.Y);
    Lines().Put(C.Y - 1, std::move(Above));
    Lines().Delete(C.Y);
    TCharPoint P = CharPos({Joint, C.Y - 1});
    ChangeCaretPos(P.X, P.Y, false);
  }
  CaretTargetIsHere();
}

void TEditLog::DeleteNext() {
  InternalRecord(pbDeleteNext);
  TUpdateGuard<TEditLog> Guard(*this);
  TCharPoint C = CaretPos();
  if (AreaSelected()) {
    ClearSelection();
  } else if (C.Y >= 0 && C.Y < Lines().Count()) {
    bool AtTextEnd = C.Y == Lines().Count() - 1 && C.X >= TabCharPos(LineEnd<ElementX>, C.Y);
    if (!AtTextEnd) {
      // Column mode left over from an Alt key without a selection would turn the line break
      // below into a rectangle and delete columns of two lines.
      SetColumnSelect(false);
      SetAnchor(C);
      NextChar(true);
      TLog::ClearSelection();
    }
  }
}

void TEditLog::InsertTextBuf(const char* P) { InsertText(P); }

void TEditLog::InsertText(std::string_view Text) {
  TUpdateGuard<TEditLog> Guard(*this);
  // Run by run until a break leaves the caret at the start of a real line (on the place after
  // the last line each break only adds an empty line there).
  size_t I = 0;
  while (I < Text.size()) {
    size_t Break = Text.find_first_of("\r\n", I);
    if (Break == std::string_view::npos) break;
    if (Break > I) InsertString(std::string(Text.substr(I, Break - I)));
    I = SkipBreak(Text, Break);
    InsertNewLine();
    if (CaretPos().Y < Lines().Count()) break;
  }
  // The complete lines up to the last break go in at once, above the caret's line, so that a
  // paste of millions of lines costs no more than loading them.
  size_t LastBreak = Text.find_last_of("\r\n");
  if (LastBreak != std::string_view::npos && LastBreak + 1 > I) {
    int32_t Y = CaretPos().Y, Before = Lines().Count();
    Lines().InsertLines(Y, Text.substr(I, LastBreak + 1 - I));
    ChangeCaretPos(CharX(0), Y + (Lines().Count() - Before), false);
    CaretTargetIsHere();
    I = LastBreak + 1;
  }
  if (I < Text.size()) InsertString(std::string(Text.substr(I)));
}

void TEditLog::SetSelTextBuf(const char* P) { SetSelTextBuf(P, std::strlen(P)); }

void TEditLog::SetSelTextBuf(const char* P, size_t Length) {
  TUpdateGuard<TEditLog> Guard(*this);
  if (AreaSelected()) ClearSelection();
  InsertText({P, Length});
}

void TEditLog::SetSelText(const std::string& S) { SetSelTextBuf(S.c_str()); }

void TEditLog::PasteFromClipboard() {
  InternalRecord(pbPaste);
  if (AcceptingInput()) return TLog::PasteFromClipboard();
  if (!Clipboard().HasText()) return;
  TUpdateGuard<TEditLog> Guard(*this);
  TGHandle Block;
  Block.SetFromClipboard(CF_PREFTEXT);
  // An empty block raises the block's own error before the selection is touched.
  const char* Base = Block.GetPointer(0);
  // The clipboard's data is not trusted to end in a NUL.
  const void* Nul = std::memchr(Base, 0, Block.Size());
  size_t Length = Nul ? static_cast<const char*>(Nul) - Base : Block.Size();
  if (AreaSelected()) ClearSelection();
  InsertText({Base, Length});
}

void TEditLog::CopyToClipboard() {
  InternalRecord(pbCopy);
  TLog::CopyToClipboard();
}

void TEditLog::ClearSelection() {
  InternalRecord(pbClearSelection);
  TLog::ClearSelection();
}

void TEditLog::SelectAll() {
  InternalRecord(pbSelectAll);
  TLog::SelectAll();
}
