// The item reader: characters through a read buffer, items, quotes and line ends.
#include "app/TextStream.h"

#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "text/Huge.h"

#include <algorithm>
#include <cstring>

TTextStream::TTextStream() : FUnderlying(std::make_unique<THugeMemoryStream>()) {}

TTextStream::~TTextStream() = default;

int64_t TTextStream::Read(void* Buffer, int64_t Count) {
  auto* Out = static_cast<char*>(Buffer);
  int64_t Done = 0;
  while (Done < Count) {
    if (FBufferPos == FBufferEnd) {
      FBufferPos = 0;
      FBufferEnd = FUnderlying->Read(FBuffer, sizeof FBuffer);
      if (FBufferEnd <= 0) {
        FBufferEnd = 0;
        break;
      }
    }
    int64_t N = std::min(Count - Done, FBufferEnd - FBufferPos);
    std::memcpy(Out + Done, FBuffer + FBufferPos, static_cast<size_t>(N));
    FBufferPos += N;
    Done += N;
  }
  return Done;
}

// The underlying stream stands past what the buffer still holds: it is set back first.
void TTextStream::DropBuffer() {
  if (FBufferEnd > FBufferPos) FUnderlying->Seek(FBufferPos - FBufferEnd, soCurrent);
  FBufferPos = FBufferEnd = 0;
}

int64_t TTextStream::Write(const void* Buffer, int64_t Count) {
  DropBuffer();
  return FUnderlying->Write(Buffer, Count);
}

int64_t TTextStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  DropBuffer();
  int64_t Position = FUnderlying->Seek(Offset, Origin);
  if (Position == 0) {
    Pending = pNone;
    FItemRead = false;
  }
  return Position;
}

int64_t TTextStream::GetSize() { return FUnderlying->GetSize(); }

void TTextStream::SetSize(int64_t NewSize) {
  DropBuffer();
  FUnderlying->SetSize(NewSize);
}

void TTextStream::Rewind() {
  Seek(0, soBeginning);
  FLine = 1;
  FColumn = 0;
}

void TTextStream::Advance() {
  if (FBufferPos == FBufferEnd) {
    FBufferPos = 0;
    FBufferEnd = std::max<int64_t>(FUnderlying->Read(FBuffer, sizeof FBuffer), 0);
  }
  if (FBufferPos == FBufferEnd || FBuffer[FBufferPos] == '\0') {
    Pending = pEOF;
    return;
  }
  SavedChar = FBuffer[FBufferPos++];
  Pending = pCharSaved;
  ++FColumn;
}

void TTextStream::Append(char C) {
  if (Token.size() >= MaxToken)
    throw EReportException(Format("Error reading %s on line %d column %d: %s (%s)",
                                  StreamName.empty() ? "data file" : StreamName.c_str(), FLine, FColumn,
                                  "Token too long", Token.c_str()));
  Token += C;
}

// Up to the next character that may end the item or needs a decision, straight from the read
// buffer. A character that would overflow the token is left for Append to report.
void TTextStream::AppendRun(char Quote) {
  const char* const From = FBuffer + FBufferPos;
  const char* const End = From + std::min<int64_t>(FBufferEnd - FBufferPos, MaxToken - Token.size());
  const char* P = From;
  if (Quote)
    while (P < End && *P != Quote && *P != '\n' && *P != '\r' && *P != '\0') ++P;
  else
    while (P < End && *P != '\t' && *P != '\n' && *P != '\r' && *P != '\0' && (IncludeSpaces || *P != ' ')) ++P;
  Token.append(From, static_cast<size_t>(P - From));
  FBufferPos += P - From;
  FColumn += static_cast<int32_t>(P - From);
}

char TTextStream::ItemTerminator() const {
  return Pending == pCharSaved ? SavedChar : Pending == pNewline ? '\n' : '\0';
}

namespace {
bool IsLineEnd(char C) { return C == '\n' || C == '\r'; }
}  // namespace

bool TTextStream::GetFreeItem() {
  Token.clear();
  if (AtEndOfLine()) return false;
  if (Pending == pNone) Advance();
  while (Pending == pCharSaved) {
    if (!IncludeSpaces && SavedChar == ' ') {
      Advance();
    } else if (SavedChar == '\t') {
      Advance();
      // A TAB right after an item separates it from the next; any other stands for an empty item.
      if (!FItemRead) return false;
      FItemRead = false;
    } else {
      break;
    }
  }
  char Quote = 0;
  while (Pending == pCharSaved) {
    const char C = SavedChar;
    if (IsLineEnd(C)) {
      // Inside quotes a backslash joins the next line on; the backslash stays in the item.
      if (Quote && !Token.empty() && Token.back() == '\\') {
        NextLine();
        continue;
      }
      Pending = pNewline;
      break;
    }
    if (Quote) {
      if (C != Quote) {
        Append(C);
        AppendRun(Quote);
        Advance();
        continue;
      }
      Advance();
      if (Pending == pCharSaved && SavedChar == Quote) {
        Append(Quote);
        Advance();
        continue;
      }
      break;
    }
    if (C == '\t' || (C == ' ' && !IncludeSpaces)) break;
    if ((C == '"' || C == '\'') && Token.empty()) {
      Quote = C;
    } else {
      Append(C);
      AppendRun(0);
    }
    Advance();
  }
  FItemRead = true;
  return !Token.empty();
}

bool TTextStream::NextLine() {
  if (Pending == pNone) Advance();
  while (Pending == pCharSaved && !IsLineEnd(SavedChar)) Advance();
  if (Pending == pCharSaved || Pending == pNewline) {
    const char End = SavedChar;
    Advance();
    if (Pending == pCharSaved && IsLineEnd(SavedChar) && SavedChar != End) Advance();
    // The look-ahead is the new line's first character.
    if (Pending == pCharSaved) {
      ++FLine;
      FColumn = 1;
    }
  }
  FItemRead = false;
  return Pending == pEOF;
}
