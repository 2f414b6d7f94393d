// The item reader: characters through a read buffer, items, quotes and line ends.
#include "app/TextStream.h"

#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "text/Huge.h"

#include <algorithm>
#include <array>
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

// Characters that end an unquoted item: in tab mode, and in blank mode as well.
constexpr uint8_t EndsTabItem = 1, EndsBlankItem = 2;
constexpr std::array<uint8_t, 256> ItemEnds = [] {
  std::array<uint8_t, 256> T{};
  for (unsigned char C : {'\t', '\n', '\r', '\0'}) T[C] = EndsTabItem | EndsBlankItem;
  T[' '] = EndsBlankItem;
  return T;
}();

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

// The separators and the bytes that end a line of plain items (a line feed, or what the item
// reader must see) among the bytes of a chunk, one bit each; a chunk short of 64 bytes ends the
// text, which counts as a stop of its own just past it.
struct TChunkBits {
  uint64_t Separators = 0;
  uint64_t Stops = 0;
};

TChunkBits ClassifyBytes(const char* P, int Count, bool TabMode) {
  TChunkBits Bits;
  const uint8_t Ends = TabMode ? EndsTabItem : EndsBlankItem;
  const char Separator = TabMode ? '\t' : ' ';
  for (int I = 0; I < Count; ++I) {
    if (P[I] == Separator) Bits.Separators |= uint64_t(1) << I;
    else if (ItemEnds[static_cast<unsigned char>(P[I])] & Ends) Bits.Stops |= uint64_t(1) << I;
  }
  if (Count < 64) Bits.Stops |= uint64_t(1) << Count;
  return Bits;
}

[[gnu::always_inline]] inline TChunkBits Classify64(const char* P, bool TabMode) {
#ifdef __SSE2__
  TChunkBits Bits;
  const __m128i Separator = _mm_set1_epi8(TabMode ? '\t' : ' ');
  const __m128i LF = _mm_set1_epi8('\n'), CR = _mm_set1_epi8('\r'), Nul = _mm_setzero_si128();
  // In tab mode a TAB is the separator, and comparing with a line feed twice changes nothing.
  const __m128i Tab = _mm_set1_epi8(TabMode ? '\n' : '\t');
  for (int I = 0; I < 4; ++I) {
    const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 16 * I));
    const __m128i Stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(V, LF), _mm_cmpeq_epi8(V, CR)),
                                      _mm_or_si128(_mm_cmpeq_epi8(V, Nul), _mm_cmpeq_epi8(V, Tab)));
    Bits.Separators |= uint64_t(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(V, Separator)))) << (16 * I);
    Bits.Stops |= uint64_t(static_cast<uint32_t>(_mm_movemask_epi8(Stop))) << (16 * I);
  }
  return Bits;
#else
  return ClassifyBytes(P, 64, TabMode);
#endif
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

int SplitPlainLine(const char* Start, const char* Limit, bool TabMode, std::string_view* Items, int Max,
                   const char*& LineEnd) {
  auto Quoted = [](const char* Item) { return *Item == '"' || *Item == '\''; };
  // Most lines end within their first 64 bytes: their items come straight from the bits of
  // their separators, and neither is longer than MaxToken.
  if (Limit - Start >= 64) {
    const TChunkBits Bits = Classify64(Start, TabMode);
    if (Bits.Stops) {
      const int End = std::countr_zero(Bits.Stops);
      if (Start[End] != '\n') return -1;
      LineEnd = Start + End;
      const uint64_t Separators = Bits.Separators & ((uint64_t(1) << End) - 1);
      int N = 0;
      if (TabMode) {
        for (uint64_t Rest = Separators, At = 0;; Rest &= Rest - 1) {
          const uint64_t To = Rest ? static_cast<uint64_t>(std::countr_zero(Rest)) : static_cast<uint64_t>(End);
          if (N == Max || (To > At && Quoted(Start + At))) return -1;
          Items[N++] = std::string_view(Start + At, To - At);
          if (!Rest) return N;
          At = To + 1;
        }
      }
      const uint64_t ItemBytes = ~Separators & ((uint64_t(1) << End) - 1);
      for (uint64_t First = ItemBytes & ~(ItemBytes << 1), Last = ItemBytes & ~(ItemBytes >> 1); First;
           First &= First - 1, Last &= Last - 1) {
        const int From = std::countr_zero(First);
        if (N == Max || Quoted(Start + From)) return -1;
        Items[N++] = std::string_view(Start + From, static_cast<size_t>(std::countr_zero(Last) - From + 1));
      }
      return N;
    }
  }
  // 64 bytes a step, a bit for each: items are runs of bytes that are neither separators nor
  // stops (in tab mode the runs between TABs, empty ones too). An item may go on into the next
  // chunk; ItemStart is null between items in blank mode.
  const char* ItemStart = TabMode ? Start : nullptr;
  int N = 0;
  auto Take = [&](const char* End) {
    const auto Length = static_cast<size_t>(End - ItemStart);
    if (N == Max || Length > TTextStream::MaxToken || (Length > 0 && Quoted(ItemStart))) return false;
    Items[N++] = std::string_view(ItemStart, Length);
    return true;
  };
  for (const char* Chunk = Start;; Chunk += 64) {
    const TChunkBits Bits = Limit - Chunk >= 64 ? Classify64(Chunk, TabMode)
                                                : ClassifyBytes(Chunk, static_cast<int>(Limit - Chunk), TabMode);
    // Bits from the first stop on end the item there and the line.
    const uint64_t Ending = Bits.Stops ? ~((Bits.Stops & (0 - Bits.Stops)) - 1) : 0;
    const uint64_t Ends = Bits.Separators | Ending;
    for (int At = 0; At < 64;) {
      if (!ItemStart) {
        const uint64_t Starts = ~Ends & (~uint64_t(0) << At);
        if (!Starts) break;
        At = std::countr_zero(Starts);
        ItemStart = Chunk + At;
      }
      const uint64_t After = Ends & (~uint64_t(0) << At);
      if (!After) break;
      At = std::countr_zero(After);
      if (!Take(Chunk + At)) return -1;
      ItemStart = TabMode ? Chunk + At + 1 : nullptr;
      if ((Ending >> At) & 1) break;
      ++At;
    }
    if (Bits.Stops) {
      LineEnd = Chunk + std::countr_zero(Bits.Stops);
      return LineEnd == Limit || *LineEnd == '\n' ? N : -1;
    }
  }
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
