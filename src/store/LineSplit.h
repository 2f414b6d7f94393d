// TLineSplitter: the line-end scan shared by loading and by setting a list's text.
#pragma once

#include <cstdint>
#include <cstring>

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

  template <class F>
  void Scan(const char* Text, int64_t Size, bool AtEnd, F& OnLine) {
    const char* End = Text + Size;
    auto Find = [End](const char* From, char C) {
      const void* P = std::memchr(From, C, static_cast<size_t>(End - From));
      return P ? static_cast<const char*>(P) : End;
    };
    // Both searches are cached and renewed only once passed: each byte is scanned once per
    // character, and text without CR costs one extra scan, not one per line.
    const char* P = Text + FScanned;
    const char* LF = Find(P, '\n');
    const char* CR = Find(P, '\r');
    const char* Stop;
    for (;;) {
      if (LF < P) LF = Find(P, '\n');
      if (CR < P) CR = Find(P, '\r');
      Stop = LF < CR ? LF : CR;
      // A break byte that ends the bytes so far may yet be followed by its partner.
      bool Pairs = Stop == CR || FPairLFCR;
      if (Stop == End || (Pairs && Stop + 1 == End && !AtEnd)) break;
      P = Stop + 1;
      TLineEnd Ending = Stop == LF ? TLineEnd::LF : TLineEnd::CR;
      if (Pairs && P < End && *P == (Stop == CR ? '\n' : '\r')) {
        ++P;
        Ending = Stop == CR ? TLineEnd::CRLF : TLineEnd::LFCR;
      }
      if (FForm.FirstBreak == TLineEnd::None && Ending != TLineEnd::CR) FForm.FirstBreak = Ending;
      OnLine(FLineStart, static_cast<size_t>(Stop - Text - FLineStart), Ending);
      FLineStart = P - Text;
    }
    FScanned = Stop - Text;
  }
};
