// The search engine. A cursor holds a span of lines that lie one after another in memory, so the
// skip loop reads a loaded text as one piece and touches the line store only between spans.
#include "text/SrchStrs.h"

#include "platform/Strings.h"
#include "text/CharType.h"
#include "text/SrchStrsFilter.h"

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
  // The span: its bytes (its last line break is not among them), its lines, and this place in it.
  int64_t Length() const { return static_cast<int64_t>(FSpan.size()); }
  const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(FSpan.data()); }
  int32_t FirstLine() const { return FFirst; }
  int32_t EndLine() const { return FFirst + FLinesIn; }
  int64_t Offset() const { return X; }
  void SetOffset(int64_t Offset) { X = Offset; }
  // The span after this one, or before it (the offset is the caller's to set); false when there is
  // none. After the last span comes the end of the text.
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

namespace {

// A scan for the compiled pattern, span by span: the matches that lie within a span's bytes are
// found there; those that take its last line break, in a short copy of the bytes around it.
class TScan {
public:
  TScan(const TStrings& Lines, const TDelta& Delta, TFindOptions Options, const TScanReport& Report)
      : FLines(Lines), FFilter(InTextOrder(Delta.Patrn, Options.Contains(frDown)), Options.Contains(frMatchCase)),
        FSize(FFilter.Size()), FWholeWord(Options.Contains(frWholeWord)), FReport(Report) {}

  bool Forward(TCursor Q, TElementPoint& P, TElementRect& Found) {
    if (Q.AtEnd()) return false;
    TCursor End = Q;
    if (End.Move(1) && End.AtEnd()) return false;  // nothing but the last line break is left
    for (int64_t From = Q.Offset();; From = 0) {
      const int64_t Len = Q.Length();
      const uint8_t* S = Q.Data();
      for (int64_t At = From; (At = FFilter.First(S, At, Len - FSize + 1)) >= 0; ++At)
        if (Accept(Q, At, Found)) return P = Found.BottomRight(), true;
      const int64_t Tail = std::max(From, Len - FSize + 1);
      const std::basic_string_view<uint8_t> B = Stitch(Q, Tail, FSize);
      const int64_t To = std::min(Len - Tail + 1, static_cast<int64_t>(B.size()) - FSize + 1);
      for (int64_t At = 0; (At = FFilter.First(B.data(), At, To)) >= 0; ++At)
        if (Accept(Q, Tail + At, Found)) return P = Found.BottomRight(), true;
      if (Stop(Len - From, Q.EndLine()) || !Q.NextSpan() || Q.AtEnd()) return false;
    }
  }

  bool Backward(TCursor Q, TElementPoint& P, TElementRect& Found) {
    // Matches within the span end at or before Limit; Room bytes after its last line break lie
    // before the start, and with TakeBreak that line break does too.
    bool TakeBreak = Q.AtEnd();
    int64_t Limit = Q.Offset(), Room = 0;
    if (TakeBreak && !Q.PreviousSpan()) return false;
    for (;;) {
      const int64_t Len = Q.Length();
      if (TakeBreak) {
        const int64_t Tail = std::max<int64_t>(0, Len - FSize + 1);
        const std::basic_string_view<uint8_t> B = Stitch(Q, Tail, std::min(FSize - 1, Room));
        const int64_t To = std::min(Len - Tail + 1, static_cast<int64_t>(B.size()) - FSize + 1);
        for (int64_t At = To; (At = FFilter.Last(B.data(), 0, At)) >= 0;)
          if (Accept(Q, Tail + At, Found)) return P = Found.TopLeft(), true;
        Limit = Len;
      }
      for (int64_t At = Limit - FSize + 1; (At = FFilter.Last(Q.Data(), 0, At)) >= 0;)
        if (Accept(Q, At, Found)) return P = Found.TopLeft(), true;
      Room = std::min(FSize, TakeBreak ? Len + 1 + Room : Limit);
      TakeBreak = true;
      if (Stop(Limit, Q.FirstLine()) || !Q.PreviousSpan()) return false;
    }
  }

private:
  static std::string InTextOrder(std::string Patrn, bool Forward) {
    if (!Forward) std::reverse(Patrn.begin(), Patrn.end());
    return Patrn;
  }

  // The bytes of Q's span from Tail, its last line break, and up to Following bytes after it.
  std::basic_string_view<uint8_t> Stitch(const TCursor& Q, int64_t Tail, int64_t Following) {
    FStitch.assign(reinterpret_cast<const char*>(Q.Data()) + Tail, static_cast<size_t>(Q.Length() - Tail));
    FStitch += '\n';
    for (int32_t Y = Q.EndLine(); Following > 0 && Y < FLines.Count(); ++Y) {
      const std::string_view L = FLines.View(Y);
      const size_t Take = static_cast<size_t>(std::min<int64_t>(Following, static_cast<int64_t>(L.size())));
      FStitch.append(L.substr(0, Take));
      Following -= static_cast<int64_t>(Take);
      if (Following > 0) {
        FStitch += '\n';
        --Following;
      }
    }
    return {reinterpret_cast<const uint8_t*>(FStitch.data()), FStitch.size()};
  }

  // The match starting At bytes into Q's span, unless a word goes on at either of its edges.
  bool Accept(const TCursor& Q, int64_t At, TElementRect& Found) const {
    TCursor Start = Q;
    Start.SetOffset(At);
    if (FWholeWord && IsCharAlphaNumeric(Start.Before())) return false;
    TCursor End = Start;
    End.Move(FSize);
    if (FWholeWord && IsCharAlphaNumeric(End.After())) return false;
    Found = TElementRect::Of(Start.Point(), End.Point());
    return true;
  }

  // Counts the bytes scanned and now and then tells the report the line reached: true to stop.
  bool Stop(int64_t Scanned, int32_t Line) {
    constexpr int64_t ReportEvery = 1 << 20;
    if (!FReport || (FUnreported += Scanned + 1) < ReportEvery) return false;
    FUnreported = 0;
    return FReport(Line);
  }

  const TStrings& FLines;
  const TPairFilter FFilter;
  const int64_t FSize;
  const bool FWholeWord;
  const TScanReport& FReport;
  int64_t FUnreported = 0;
  std::string FStitch;
};

}  // namespace

bool Scanner(const TStrings& Lines, const TDelta& Delta, TElementPoint& P, TFindOptions Options, TElementRect& Found,
             const TScanReport& Report) {
  if (Delta.Patlen < 0) return false;
  const bool Forward = Options.Contains(frDown);
  TScan Scan(Lines, Delta, Options, Report);
  const TCursor Q(Lines, P, Forward);
  return Forward ? Scan.Forward(Q, P, Found) : Scan.Backward(Q, P, Found);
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
                   TElementRect& Found, const TScanReport& Report) {
  const TDelta Delta = CompilePattern(Pattern, Options);
  if (Delta.Patlen < 0) {
    Found = Span(P, P);
    return true;
  }
  return Scanner(Lines, Delta, P, Options, Found, Report);
}
