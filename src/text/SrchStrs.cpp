// The search engine. A cursor holds a span of lines that lie one after another in memory, so the
// skip loop reads a loaded text as one piece and touches the line store only between spans.
#include "text/SrchStrs.h"

#include "platform/Strings.h"
#include "text/CharType.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t LineBreak = 10;

// A place in the stream: X bytes into a span of lines that lie one after another in memory (a
// run of loaded lines, or a single line), which the skip loop reads as one piece of the stream;
// the span's last line break is not in it but read as 10. A span of no lines at Count is the
// end of the text. Spans grow as the scan goes on, so a search that ends near its start reads
// few lines ahead.
class TCursor {
public:
  TCursor(const TStrings& Lines, TElementPoint P, bool Forward) : FLines(&Lines), FCount(Lines.Count()) {
    const int32_t Y = std::clamp(P.Y, 0, FCount);
    Load(Y, Forward);
    if (AtEnd()) return;
    const int64_t Start = Forward ? 0 : LineStart(Length());
    X = Start + std::clamp<int64_t>(P.X.V, 0, Forward ? LineEnd(0) : Length() - Start);
  }

  TElementPoint Point() const {
    if (AtEnd()) return {ElementX(0), FCount};
    int32_t Y = FFirst;
    int64_t Start = 0;
    const char* S = FSpan.data();
    for (const void* B; (B = std::memchr(S + Start, '\n', static_cast<size_t>(X - Start))) != nullptr;) {
      Start = static_cast<const char*>(B) - S + 1;
      ++Y;
    }
    return {ElementX(static_cast<int32_t>(X - Start)), Y};
  }
  bool AtEnd() const { return FFirst >= FCount; }
  bool AtStart() const { return FFirst == 0 && X == 0; }
  // The byte after this place; the end of the text reads as a line break.
  uint8_t After() const { return X < Length() ? Byte(X) : LineBreak; }
  // The byte before this place; the start of the text reads as a line break.
  uint8_t Before() const { return X > 0 ? Byte(X - 1) : LineBreak; }

  // False, and nothing moved, when the place would leave the text (the end of the text is inside).
  bool Move(int64_t N) {
    TCursor C = *this;
    C.X += N;
    while (C.X > C.Length()) {
      C.X -= C.Length() + 1;
      if (!C.NextSpan()) return false;
    }
    while (C.X < 0) {
      if (!C.PreviousSpan()) return false;
      C.X += C.Length() + 1;
    }
    *this = C;
    return true;
  }

  // The skip loop forwards: true on a byte whose shift is 0; false when it ran off the text or
  // reached its end, which is no byte.
  bool SkipForward(int32_t K, const std::array<int32_t, 256>& Delta) {
    if (K == 0) return true;
    int64_t At = X + K;
    for (;;) {
      const uint8_t* S = Data();
      const int64_t N = Length();
      while (At < N) {
        const int32_t Shift = Delta[S[At]];
        if (Shift == 0) {
          X = At;
          return true;
        }
        At += Shift;
      }
      if (At == N) {
        const int32_t Shift = Delta[LineBreak];
        if (Shift == 0) {
          X = At;
          return true;
        }
        At += Shift;
        continue;
      }
      At -= N + 1;
      if (!NextSpan() || AtEnd()) return false;
    }
  }

  // The skip loop backwards: first moves back K (at least 1), then as SkipForward.
  bool SkipBackward(int32_t K, const std::array<int32_t, 256>& Delta) {
    int64_t At = X - K;
    for (;;) {
      while (At < 0) {
        if (!PreviousSpan()) return false;
        At += Length() + 1;
      }
      const uint8_t* S = Data();
      while (At >= 0 && At < Length()) {
        const int32_t Shift = Delta[S[At]];
        if (Shift == 0) {
          X = At;
          return true;
        }
        At -= Shift;
      }
      if (At >= 0) {  // on the span's line break
        const int32_t Shift = Delta[LineBreak];
        if (Shift == 0) {
          X = At;
          return true;
        }
        At -= Shift;
      }
    }
  }

  // Pattern against the bytes after this place, which moves past them on a match.
  bool MatchForward(std::string_view Pattern, bool MatchCase) {
    const int64_t M = static_cast<int64_t>(Pattern.size());
    if (X + M <= Length()) {
      const uint8_t* S = Data() + X;
      if (MatchCase) {
        if (std::memcmp(S, Pattern.data(), Pattern.size()) != 0) return false;
      } else {
        for (int64_t I = 0; I < M; ++I)
          if (LowerChar(S[I]) != static_cast<uint8_t>(Pattern[I])) return false;
      }
      X += M;
      return true;
    }
    TCursor C = *this;
    for (char P : Pattern) {
      if (C.AtEnd() || !Eq(C.After(), static_cast<uint8_t>(P), MatchCase)) return false;
      C.Move(1);
    }
    *this = C;
    return true;
  }

  // Pattern (reversed) against the bytes before this place, which moves before them on a match.
  bool MatchBackward(std::string_view Reversed, bool MatchCase) {
    TCursor C = *this;
    for (char P : Reversed) {
      if (C.AtStart() || !Eq(C.Before(), static_cast<uint8_t>(P), MatchCase)) return false;
      C.Move(-1);
    }
    *this = C;
    return true;
  }

private:
  static constexpr int32_t FirstRun = 16;
  static constexpr int32_t MaxRun = 1 << 16;

  int64_t Length() const { return static_cast<int64_t>(FSpan.size()); }
  const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(FSpan.data()); }
  uint8_t Byte(int64_t I) const { return static_cast<uint8_t>(FSpan[static_cast<size_t>(I)]); }
  // Where the line holding offset I starts, and where the line starting at I ends.
  int64_t LineStart(int64_t I) const {
    const size_t B = FSpan.substr(0, static_cast<size_t>(I)).rfind('\n');
    return B == std::string_view::npos ? 0 : static_cast<int64_t>(B) + 1;
  }
  int64_t LineEnd(int64_t I) const {
    const size_t B = FSpan.find('\n', static_cast<size_t>(I));
    return B == std::string_view::npos ? Length() : static_cast<int64_t>(B);
  }
  // The span that starts at Line (Forward) or ends there; X is the caller's to adjust.
  void Load(int32_t Line, bool Forward) {
    if (Line >= FCount) {
      FFirst = FCount;
      FLinesIn = 0;
      FSpan = {};
      return;
    }
    FSpan = FLines->ViewRun(Line, Forward, FRun, FFirst, FLinesIn);
    FRun = std::min(FRun * 2, MaxRun);
  }
  bool NextSpan() {
    if (AtEnd()) return false;
    Load(FFirst + FLinesIn, true);
    return true;
  }
  bool PreviousSpan() {
    if (FFirst <= 0) return false;
    Load(FFirst - 1, false);
    return true;
  }

  int64_t X = 0;
  const TStrings* FLines;
  int32_t FCount;
  int32_t FFirst = 0;
  int32_t FLinesIn = 0;
  int32_t FRun = FirstRun;
  std::string_view FSpan;
};

TElementRect Span(TElementPoint A, TElementPoint B) { return TElementRect::Of(A, B); }

}  // namespace

bool Eq(uint8_t T, uint8_t C, bool MatchCase) { return MatchCase ? T == C : LowerChar(T) == C; }

uint8_t NextCh(const TStrings& Lines, TElementPoint& P, bool Forward) {
  if (Forward) {
    if (P.Y >= 0 && P.Y < Lines.Count()) {
      std::string_view L = Lines.View(P.Y);
      if (P.X.V >= 0 && P.X.V < static_cast<int32_t>(L.size())) return static_cast<uint8_t>(L[P.X.V++]);
    }
    P = {ElementX(0), P.Y + 1};
    return LineBreak;
  }
  if (P.X.V != 0) {
    --P.X;
    if (P.Y < 0 || P.Y >= Lines.Count()) return LineBreak;
    std::string_view L = Lines.View(P.Y);
    return P.X.V >= 0 && P.X.V < static_cast<int32_t>(L.size()) ? static_cast<uint8_t>(L[P.X.V]) : LineBreak;
  }
  --P.Y;
  P.X = ElementX(P.Y >= 0 && P.Y < Lines.Count() ? static_cast<int32_t>(Lines.View(P.Y).size()) : 0);
  return LineBreak;
}

bool MoveLocalPoint(int32_t N, const TStrings& Lines, TElementPoint& P) {
  TCursor C(Lines, P, N >= 0);
  if (!C.Move(N)) return true;
  P = C.Point();
  return false;
}

TDelta MakeDelta(std::string_view Pattern, bool MatchCase) {
  TDelta D;
  D.Patrn.assign(Pattern);
  if (!MatchCase)
    for (char& C : D.Patrn) C = static_cast<char>(LowerChar(static_cast<uint8_t>(C)));
  const int32_t N = static_cast<int32_t>(D.Patrn.size());
  D.Delta.fill(N);
  D.Patlen = N - 1;
  for (int32_t I = 0; I <= D.Patlen; ++I) {
    const uint8_t C = static_cast<uint8_t>(D.Patrn[I]);
    if (I == D.Patlen) D.Jump = D.Delta[C] + D.Patlen;
    if (!MatchCase && IsCharAlpha(C)) D.Delta[UpperChar(C)] = D.Patlen - I;
    D.Delta[C] = D.Patlen - I;
  }
  return D;
}

bool FBound(int32_t K, const TStrings& Lines, const TDelta& Delta, TElementPoint& P, TFindOptions Options) {
  TCursor C(Lines, P, Options.Contains(frDown));
  const bool Found = Options.Contains(frDown) ? C.SkipForward(K, Delta.Delta) : C.SkipBackward(K + 1, Delta.Delta);
  if (Found) P = C.Point();
  return !Found;
}

int32_t LitEQ(std::string_view Pattern, const TStrings& Lines, TElementPoint& P, TFindOptions Options) {
  TCursor C(Lines, P, Options.Contains(frDown));
  const bool MatchCase = Options.Contains(frMatchCase);
  if (!(Options.Contains(frDown) ? C.MatchForward(Pattern, MatchCase) : C.MatchBackward(Pattern, MatchCase)))
    return 0;
  P = C.Point();
  return static_cast<int32_t>(Pattern.size());
}

bool Scanner(const TStrings& Lines, const TDelta& Delta, TElementPoint& P, TFindOptions Options,
             TElementRect& Found) {
  const bool Forward = Options.Contains(frDown);
  const bool MatchCase = Options.Contains(frMatchCase);
  const bool WholeWord = Options.Contains(frWholeWord);
  TCursor Q(Lines, P, Forward);
  if (Delta.Patlen < 0) return false;
  if (Forward) {
    if (Q.AtEnd()) return false;
    TCursor End = Q;
    if (End.Move(1) && End.AtEnd()) return false;  // nothing but the last line break is left
  }
  if (Forward ? !Q.SkipForward(Delta.Patlen, Delta.Delta) : !Q.SkipBackward(Delta.Patlen + 1, Delta.Delta))
    return false;
  for (;;) {
    // To the candidate's edge: its first byte forwards, the place after it backwards.
    Q.Move(Forward ? -Delta.Patlen : Delta.Patlen + 1);
    const TCursor Start = Q;
    // A word byte next to the candidate's edge rules it out. Unlike a plain mismatch, that says
    // nothing about the bytes after the edge, so the scan goes on exactly as after a mismatch:
    // starting any further on could skip a real match.
    const bool OuterEdgeOk = !WholeWord || !IsCharAlphaNumeric(Forward ? Q.Before() : Q.After());
    if (OuterEdgeOk && (Forward ? Q.MatchForward(Delta.Patrn, MatchCase) : Q.MatchBackward(Delta.Patrn, MatchCase))) {
      if (!WholeWord || !IsCharAlphaNumeric(Forward ? Q.After() : Q.Before())) {
        P = Q.Point();
        Found = Forward ? Span(Start.Point(), Q.Point()) : Span(Q.Point(), Start.Point());
        return true;
      }
    }
    Q = Start;
    if (Forward ? !Q.SkipForward(Delta.Jump, Delta.Delta) : !Q.SkipBackward(Delta.Jump + 1, Delta.Delta))
      return false;
  }
}

TDelta CompilePattern(std::string_view Pattern, TFindOptions Options) {
  std::string S;
  S.reserve(Pattern.size());
  for (char C : Pattern)
    if (C != '\r') S += C;
  if (!Options.Contains(frDown)) std::reverse(S.begin(), S.end());
  return MakeDelta(S, Options.Contains(frMatchCase));
}

bool SearchStrings(const TStrings& Lines, TElementPoint& P, TFindOptions Options, std::string_view Pattern,
                   TElementRect& Found) {
  const TDelta Delta = CompilePattern(Pattern, Options);
  if (Delta.Patlen < 0) {
    Found = Span(P, P);
    return true;
  }
  return Scanner(Lines, Delta, P, Options, Found);
}
