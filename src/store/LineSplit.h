// TLineSplitter: the line-end scan shared by loading and by setting a list's text.
#pragma once

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Lines end at LF, CR LF or a lone CR (and LF CR, when pasted text is split); a last line without
// terminator is a line; empty text has no lines. Every other byte, NUL included, belongs to its
// line. The text may arrive in pieces (Feed after each, AtEnd with the last), so a large file is
// split while its bytes are still in the cache; lines are reported as offsets, since the buffer
// may move while it grows.
enum class TLineEnd { None, LF, CRLF, CR, LFCR };

// How a loaded text was written, so that saving can write it the same way: whether it began
// with a UTF-8 byte-order mark, and its first line end that holds a LF (lone CRs say nothing
// about a file's convention; without a LF, FirstBreak stays None).
struct TTextForm {
  bool ByteOrderMark = false;
  TLineEnd FirstBreak = TLineEnd::None;
};

class TLineSplitter {
public:
  // With SkipBom, a UTF-8 byte-order mark at the very start belongs to no line. With PairLFCR,
  // LF CR is one break like CR LF (LF LF and CR CR stay two).
  explicit TLineSplitter(bool SkipBom, bool PairLFCR = false) : FBomPending(SkipBom), FPairLFCR(PairLFCR) {}

  // Text[0, Size) is all the text so far; calls OnLine(Start, Length, LineEnd) for each line it
  // completes.
  template <class F>
  void Feed(const char* Text, int64_t Size, bool AtEnd, F&& OnLine) {
    if (FBomPending) {
      if (Size < 3 && !AtEnd) return;
      if (Size >= 3 && std::memcmp(Text, "\xEF\xBB\xBF", 3) == 0) {
        FLineStart = FScanned = 3;
        FForm.ByteOrderMark = true;
      }
      FBomPending = false;
    }
    if (FScanned < Size) Scan(Text, Size, AtEnd, OnLine);
    if (AtEnd && FLineStart < Size)
      OnLine(FLineStart, static_cast<size_t>(Size - FLineStart), TLineEnd::None);
  }

  const TTextForm& Form() const { return FForm; }

private:
  bool FBomPending;
  TTextForm FForm;
  bool FPairLFCR;
  int64_t FLineStart = 0;  // where the line being scanned starts
  int64_t FScanned = 0;    // where the scan goes on

  // Which of the bytes [At, At + 64) before End are LF or CR, one bit each from bit 0. Both are
  // found in one pass, 64 bytes a step: a large file's lines are mostly short, where a library
  // search per line and per character costs more in calls than in scanning.
  static uint64_t BreakMask(const char* At, const char* End) {
    uint64_t Mask = 0;
    int K = 0;
#ifdef __SSE2__
    const __m128i LF = _mm_set1_epi8('\n'), CR = _mm_set1_epi8('\r');
    for (; K < 64 && End - At - K >= 16; K += 16) {
      __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(At + K));
      auto Bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(V, LF), _mm_cmpeq_epi8(V, CR))));
      Mask |= uint64_t(Bits) << K;
    }
#endif
    for (; K < 64 && K < End - At; ++K)
      if (At[K] == '\n' || At[K] == '\r') Mask |= uint64_t(1) << K;
    return Mask;
  }

  template <class F>
  void Scan(const char* Text, int64_t Size, bool AtEnd, F& OnLine) {
    const char* End = Text + Size;
    const char* P = Text + FScanned;
    // Mask holds the breaks not yet taken among the 64 bytes from Window on.
    const char* Window = P;
    uint64_t Mask = BreakMask(Window, End);
    const char* Stop;
    for (;;) {
      while (Mask == 0 && End - Window > 64) Mask = BreakMask(Window += 64, End);
      Stop = Mask ? Window + __builtin_ctzll(Mask) : End;
      const bool IsCR = Stop != End && *Stop == '\r';
      // A break byte that ends the bytes so far may yet be followed by its partner.
      const bool Pairs = IsCR || FPairLFCR;
      if (Stop == End || (Pairs && Stop + 1 == End && !AtEnd)) break;
      P = Stop + 1;
      TLineEnd Ending = IsCR ? TLineEnd::CR : TLineEnd::LF;
      if (Pairs && P < End && *P == (IsCR ? '\n' : '\r')) {
        ++P;
        Ending = IsCR ? TLineEnd::CRLF : TLineEnd::LFCR;
      }
      if (FForm.FirstBreak == TLineEnd::None && Ending != TLineEnd::CR) FForm.FirstBreak = Ending;
      OnLine(FLineStart, static_cast<size_t>(Stop - Text - FLineStart), Ending);
      FLineStart = P - Text;
      if (P - Window < 64) {
        Mask &= ~uint64_t(0) << (P - Window);
      } else {
        Window = P;
        Mask = BreakMask(Window, End);
      }
    }
    FScanned = Stop - Text;
  }
};
