// The item reader: characters through a read buffer, items, quotes and line ends.
#include "app/TextStream.h"

#include "app/PlainLine.h"
#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "text/Huge.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

TTextStream::TTextStream() : FUnderlying(std::make_unique<THugeMemoryStream>()) {}

TTextStream::~TTextStream() = default;

void TTextStream::SyncTo() { FUnderlying->Seek(FPosition, soBeginning); }

void TTextStream::SyncFrom() { FPosition = FUnderlying->Seek(0, soCurrent); }

int64_t TTextStream::Read(void* Buffer, int64_t Count) {
  SyncTo();
  const int64_t Done = FUnderlying->Read(Buffer, Count);
  SyncFrom();
  return Done;
}

int64_t TTextStream::Write(const void* Buffer, int64_t Count) {
  SyncTo();
  const int64_t Done = FUnderlying->Write(Buffer, Count);
  SyncFrom();
  return Done;
}

int64_t TTextStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  SyncTo();
  FPosition = FUnderlying->Seek(Offset, Origin);
  if (FPosition == 0) {
    Pending = pNone;
    FItemRead = false;
  }
  return FPosition;
}

int64_t TTextStream::GetSize() { return FUnderlying->GetSize(); }

void TTextStream::SetSize(int64_t NewSize) {
  SyncTo();
  FUnderlying->SetSize(NewSize);
  SyncFrom();
}

void TTextStream::Rewind() {
  Seek(0, soBeginning);
  FLine = 1;
  FColumn = 0;
}

void TTextStream::Look() {
  FData = FUnderlying->Memory();
  FLimit = FUnderlying->GetSize();
}

// Called for nearly every byte, so it reads the bytes Look took rather than asking the stream.
inline void TTextStream::Advance() {
  if (FPosition >= FLimit || FData[FPosition] == '\0') {
    Pending = pEOF;
    return;
  }
  SavedChar = FData[FPosition++];
  Pending = pCharSaved;
  ++FColumn;
}

std::string_view TTextStream::CurrentToken() const {
  if (FInScratch) return FScratch;
  return std::string_view(FData + FTokenStart, FTokenLength);
}

void TTextStream::AppendBytes(int64_t Offset, size_t Count) {
  if (!FInScratch && FTokenLength == 0) FTokenStart = Offset;
  if (!FInScratch && Offset == FTokenStart + static_cast<int64_t>(FTokenLength)) {
    FTokenLength += Count;
    return;
  }
  if (!FInScratch) {
    FScratch.assign(CurrentToken());
    FInScratch = true;
  }
  FScratch.append(FData + Offset, Count);
}

void TTextStream::Append() {
  if (TokenLength() >= MaxToken)
    throw EReportException(Format("Error reading %s on line %d column %d: %s (%s)",
                                  StreamName.empty() ? "data file" : StreamName.c_str(), FLine, FColumn,
                                  "Token too long", std::string(CurrentToken()).c_str()));
  AppendBytes(FPosition - 1, 1);
}

namespace {

// The first byte in [P, Stop) that may end an unquoted item (Ends: which kind), or Stop. Sixteen
// bytes a step while that many lie before Stop: most items are shorter, and a byte a step was
// the reader's main cost on a large table.
const char* FindItemEnd(const char* P, const char* Stop, uint8_t Ends) {
#ifdef __SSE2__
  const __m128i Tab = _mm_set1_epi8('\t'), LF = _mm_set1_epi8('\n'), CR = _mm_set1_epi8('\r');
  const __m128i Nul = _mm_setzero_si128(), Blank = _mm_set1_epi8(Ends == EndsBlankItem ? ' ' : '\t');
  for (; Stop - P >= 16; P += 16) {
    const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
    const __m128i Hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(V, Tab), _mm_cmpeq_epi8(V, LF)),
                                     _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(V, CR), _mm_cmpeq_epi8(V, Nul)),
                                                  _mm_cmpeq_epi8(V, Blank)));
    if (const auto Bits = static_cast<uint32_t>(_mm_movemask_epi8(Hit))) return P + std::countr_zero(Bits);
  }
#endif
  while (P < Stop && !(ItemEnds[static_cast<unsigned char>(*P)] & Ends)) ++P;
  return P;
}

}  // namespace

// Up to the next character that may end the item or needs a decision, straight from memory. A
// character that would overflow the token is left for Append to report.
void TTextStream::AppendRun(char Quote) {
  const char* const From = FData + FPosition;
  const char* const End = From + std::min<int64_t>(FLimit - FPosition, static_cast<int64_t>(MaxToken - TokenLength()));
  const char* P = From;
  if (Quote) {
    while (P < End && *P != Quote && *P != '\n' && *P != '\r' && *P != '\0') ++P;
  } else {
    P = FindItemEnd(P, End, IncludeSpaces ? EndsTabItem : EndsBlankItem);
  }
  AppendBytes(FPosition, static_cast<size_t>(P - From));
  FPosition += P - From;
  FColumn += static_cast<int32_t>(P - From);
}

bool TTextStream::ReadPlainItem() {
  const char* const Data = FData;
  const char* const Limit = Data + FLimit;
  const uint8_t Ends = IncludeSpaces ? EndsTabItem : EndsBlankItem;
  const char* P = Data + FPosition;
  char C = SavedChar;
  // Blanks in blank mode, and one TAB after an item, as the general reader passes them.
  for (bool Separated = FItemRead;;) {
    if (C == ' ' && !IncludeSpaces) {
      while (P < Limit && *P == ' ') ++P;
    } else if (C == '\t' && Separated) {
      Separated = false;
    } else {
      break;
    }
    if (P == Limit) return false;
    C = *P++;
  }
  if ((ItemEnds[static_cast<unsigned char>(C)] & Ends) || C == '"' || C == '\'') return false;
  const char* const Start = P - 1;
  const char* const Stop = Start + std::min<int64_t>(Limit - Start, static_cast<int64_t>(MaxToken));
  const char* const Q = FindItemEnd(P, Stop, Ends);
  if (Q == Stop && Q < Limit && !(ItemEnds[static_cast<unsigned char>(*Q)] & Ends)) return false;
  FTokenStart = Start - Data;
  FTokenLength = static_cast<size_t>(Q - Start);
  const int64_t Before = FPosition;
  if (Q == Limit || *Q == '\0') {
    FPosition = Q - Data;
    Pending = pEOF;
  } else {
    SavedChar = *Q;
    FPosition = Q + 1 - Data;
    Pending = SavedChar == '\n' || SavedChar == '\r' ? pNewline : pCharSaved;
  }
  FColumn += static_cast<int32_t>(FPosition - Before);
  FItemRead = true;
  return true;
}

void TTextStream::SkipBlanks() {
  const char* const From = FData + FPosition;
  const char* P = From;
  while (P < FData + FLimit && *P == ' ') ++P;
  FPosition += P - From;
  FColumn += static_cast<int32_t>(P - From);
  Advance();
}

char TTextStream::ItemTerminator() const {
  return Pending == pCharSaved ? SavedChar : Pending == pNewline ? '\n' : '\0';
}

namespace {
bool IsLineEnd(char C) { return C == '\n' || C == '\r'; }
}  // namespace

bool TTextStream::GetFreeItem() {
  Token = {};
  FTokenLength = 0;
  FInScratch = false;
  FScratch.clear();
  if (AtEndOfLine()) return false;
  Look();
  if (Pending == pNone) Advance();
  if (Pending == pCharSaved && ReadPlainItem()) {
    Token = CurrentToken();
    return true;
  }
  while (Pending == pCharSaved) {
    if (!IncludeSpaces && SavedChar == ' ') {
      SkipBlanks();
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
      if (Quote && TokenLength() > 0 && CurrentToken().back() == '\\') {
        NextLine();
        continue;
      }
      Pending = pNewline;
      break;
    }
    if (Quote) {
      if (C != Quote) {
        Append();
        AppendRun(Quote);
        Advance();
        continue;
      }
      Advance();
      if (Pending == pCharSaved && SavedChar == Quote) {
        Append();
        Advance();
        continue;
      }
      break;
    }
    if (C == '\t' || (C == ' ' && !IncludeSpaces)) break;
    if ((C == '"' || C == '\'') && TokenLength() == 0) {
      Quote = C;
    } else {
      Append();
      AppendRun(0);
    }
    Advance();
  }
  FItemRead = true;
  Token = CurrentToken();
  return !Token.empty();
}

bool TTextStream::NextLine() {
  Look();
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

int TTextStream::ReadPlainLine(std::string_view* Items, int Max) {
  Look();
  const char* const Data = FData;
  const char* const Limit = Data + FLimit;
  const char* const Start = Data + FPosition - (Pending == pCharSaved ? 1 : 0);
  const char* LineEnd = nullptr;
  const int N = SplitPlainLine(Start, Limit, IncludeSpaces, Items, Max, LineEnd);
  if (N < 0 || LineEnd == Limit) return -1;
  const char* P = LineEnd + 1;
  // As NextLine leaves it: the next line's first character saved, unless the text ends.
  if (P < Limit && *P == '\r') return -1;
  FColumn += static_cast<int32_t>(P - (Data + FPosition));
  FPosition = P - Data;
  FItemRead = false;
  Advance();
  if (Pending == pCharSaved) {
    ++FLine;
    FColumn = 1;
  }
  return N;
}
