// The search engine. A cursor holds the view of the line it stands on, so the skip loop touches
// the line store only when it crosses a line break.
#include "text/SrchStrs.h"

#include "platform/Strings.h"
#include "text/CharType.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t LineBreak = 10;

// A place in the stream: before byte X of line Y, (length, Y) before its line break, (0, Count)
// the end of the text.
class TCursor {
public:
  TCursor(const TStrings& Lines, TElementPoint P) : FLines(&Lines), FCount(Lines.Count()) {
    Y = std::clamp(P.Y, 0, FCount);
    Load();
    X = Y < FCount ? std::clamp<int64_t>(P.X.V, 0, Length()) : 0;
  }

  TElementPoint Point() const { return {ElementX(static_cast<int32_t>(X)), Y}; }
  bool AtEnd() const { return Y >= FCount; }
  bool AtStart() const { return Y == 0 && X == 0; }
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
      if (!C.NextLine()) return false;
    }
    while (C.X < 0) {
      if (!C.PreviousLine()) return false;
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
      if (!NextLine() || AtEnd()) return false;
    }
  }

  // The skip loop backwards: first moves back K (at least 1), then as SkipForward.
  bool SkipBackward(int32_t K, const std::array<int32_t, 256>& Delta) {
    int64_t At = X - K;
    for (;;) {
      while (At < 0) {
        if (!PreviousLine()) return false;
        At += Length() + 1;
      }
      const int32_t Shift = Delta[At < Length() ? Byte(At) : LineBreak];
      if (Shift == 0) {
        X = At;
        return true;
      }
      At -= Shift;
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
  int64_t Length() const { return static_cast<int64_t>(FLine.size()); }
  const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(FLine.data()); }
  uint8_t Byte(int64_t I) const { return static_cast<uint8_t>(FLine[static_cast<size_t>(I)]); }
  void Load() { FLine = Y >= 0 && Y < FCount ? FLines->View(Y) : std::string_view(); }
  // To the next line (or the end of the text); X is the caller's to adjust.
  bool NextLine() {
    if (Y >= FCount) return false;
    ++Y;
    Load();
    return true;
  }
  bool PreviousLine() {
    if (Y <= 0) return false;
    --Y;
    Load();
    return true;
  }

  int64_t X = 0;
  int32_t Y = 0;
  const TStrings* FLines;
  int32_t FCount;
  std::string_view FLine;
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
  TCursor C(Lines, P);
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
  TCursor C(Lines, P);
  const bool Found = Options.Contains(frDown) ? C.SkipForward(K, Delta.Delta) : C.SkipBackward(K + 1, Delta.Delta);
  if (Found) P = C.Point();
  return !Found;
}

int32_t LitEQ(std::string_view Pattern, const TStrings& Lines, TElementPoint& P, TFindOptions Options) {
  TCursor C(Lines, P);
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
  TCursor Q(Lines, P);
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

bool SearchStrings(const TStrings& Lines, TElementPoint& P, TFindOptions Options, std::string_view Pattern,
                   TElementRect& Found) {
  std::string S;
  S.reserve(Pattern.size());
  for (char C : Pattern)
    if (C != '\r') S += C;
  if (S.empty()) {
    Found = Span(P, P);
    return true;
  }
  if (!Options.Contains(frDown)) std::reverse(S.begin(), S.end());
  return Scanner(Lines, MakeDelta(S, Options.Contains(frMatchCase)), P, Options, Found);
}
