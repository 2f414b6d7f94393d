// Replace All: after the first match, every further one is found by the search engine and
// replaced in the line store directly, with no caret, selection or repaint per match; the line
// store keeps the whole command as one undo item.
#include "editing/EditLog.h"

#include "store/LineSplit.h"
#include "text/LongCommand.h"
#include "text/SrchStrs.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// The lines ReplaceText makes: the pieces between its line breaks, which end lines as typing
// ends them (CR LF and LF CR count once). Empty text is one empty piece.
std::vector<std::string_view> PiecesOf(std::string_view Text) {
  std::vector<std::string_view> Pieces;
  TLineSplitter Split(false, true);
  bool Ended = true;
  Split.Feed(Text.data(), static_cast<int64_t>(Text.size()), true, [&](int64_t Start, size_t Length, TLineEnd End) {
    Pieces.push_back(Text.substr(static_cast<size_t>(Start), Length));
    Ended = End != TLineEnd::None;
  });
  if (Ended) Pieces.emplace_back();
  return Pieces;
}

// The replacements along one run of lines, gathered and written to the line store as one change
// once a match starts on a line the run has not reached: a line that many matches join (a find
// text ending in a line break, replaced by nothing) is then built once, not once per match.
// Until written, the run's lines stay as they were, so the search goes on reading them.
class TReplaceRun {
public:
  TReplaceRun(TLogStringList& Lines, const std::vector<std::string_view>& Pieces, bool Forward)
      : FLines(Lines), FPieces(Pieces), FForward(Forward) {}

  // The next match in the search's direction; Found moves with the lines written meanwhile.
  void Add(TElementRect& Found) {
    if (FOpen && (FForward ? Found.Top != FAt.Y : Found.Bottom != FAt.Y)) {
      const int32_t Shift = Write();
      if (FForward) {
        Found.Top += Shift;
        Found.Bottom += Shift;
      }
    }
    const TElementPoint A = Found.TopLeft(), B = Found.BottomRight();
    if (!FOpen) {
      FOpen = true;
      FEdge = FForward ? A.Y : B.Y;
      FAt = FForward ? TElementPoint{ElementX(0), A.Y} : EndOf(B.Y);
    }
    // The text between the previous match (or the run's edge) and this one, then the replacement.
    if (FForward) {
      Keep(A.Y, FAt.X.V, A.X.V);
      for (size_t I = 0; I < FPieces.size(); ++I) {
        if (I > 0) FParts.push_back(Break);
        FParts.push_back(FPieces[I]);
      }
      FAt = B;
    } else {
      Keep(B.Y, B.X.V, FAt.X.V);
      for (size_t I = FPieces.size(); I-- > 0;) {
        FParts.push_back(FPieces[I]);
        if (I > 0) FParts.push_back(Break);
      }
      FAt = A;
    }
  }

  // Writes what is gathered; the number of lines it added (removed, negative).
  int32_t Write() {
    if (!FOpen) return 0;
    FOpen = false;
    // Backwards, the start of the line the run begins on.
    if (!FForward) {
      Keep(FAt.Y, 0, FAt.X.V);
      std::reverse(FParts.begin(), FParts.end());
    }
    std::vector<std::string> New(1);
    for (std::string_view Part : FParts)
      if (Part.data() == Break.data())
        New.emplace_back();
      else
        New.back() += Part;
    FParts.clear();
    const int32_t First = FForward ? FEdge : FAt.Y, Last = FForward ? FAt.Y : FEdge;
    FAfter = {ElementX(static_cast<int32_t>(New.back().size())), First + static_cast<int32_t>(New.size()) - 1};
    // Forwards, the rest of the line the run ends on; a match that took the last line break
    // leaves no line after it to join.
    const bool ToEnd = Last >= FLines.Count();
    if (FForward && !ToEnd) New.back() += FLines.View(Last).substr(static_cast<size_t>(FAt.X.V));
    if (ToEnd && New.back().empty()) New.pop_back();
    const int32_t Replaced = std::min(Last, FLines.Count() - 1) - First + 1;
    const int32_t Shift = static_cast<int32_t>(New.size()) - Replaced;
    FLines.ReplaceLines(First, Replaced, std::move(New));
    return Shift;
  }

  // Forwards, the place after the last replacement written.
  TElementPoint After() const { return FAfter; }

private:
  // Marks a line break among the parts.
  static constexpr std::string_view Break{"\n"};

  TElementPoint EndOf(int32_t Y) const {
    return {ElementX(Y < FLines.Count() ? static_cast<int32_t>(FLines.View(Y).size()) : 0), Y};
  }
  // Bytes From to To of line Y, which is nothing past the last line.
  void Keep(int32_t Y, int32_t From, int32_t To) {
    if (Y < FLines.Count() && To > From)
      FParts.push_back(FLines.View(Y).substr(static_cast<size_t>(From), static_cast<size_t>(To - From)));
  }

  TLogStringList& FLines;
  const std::vector<std::string_view>& FPieces;
  const bool FForward;
  bool FOpen = false;
  // The run's first line (forwards) or last; where the last match added ends (forwards) or
  // starts; the text gathered, views into the run's lines and the replacement.
  int32_t FEdge = 0;
  TElementPoint FAt;
  std::vector<std::string_view> FParts;
  TElementPoint FAfter;
};

}  // namespace

int32_t TEditLog::ReplaceRest(const std::string& FindText, const std::string& ReplaceText, TFindOptions Options,
                              bool& Stopped) {
  const bool Forward = Options.Contains(frDown);
  const std::vector<std::string_view> Pieces = PiecesOf(ReplaceText);
  TLogStringList& L = Lines();
  TElementPoint P = ElementCaretPos();
  const int32_t From = P.Y;
  std::unique_ptr<TLongCommand> Command = BeginLongCommand("Replacing");
  const std::function<bool(int32_t)> Report = ScanReport(Command.get(), From, Forward);
  int32_t Count = 0;
  const TDelta Delta = CompilePattern(FindText, Options);
  TElementRect Found;
  TReplaceRun Run(L, Pieces, Forward);
  // The scan reports while it goes a long way between matches; where they are close, every so
  // many matches do.
  while (Scanner(L, Delta, P, Options, Found, Report)) {
    Run.Add(Found);
    // Forwards the search goes on after the match, backwards before it: never into the
    // replacement.
    P = Forward ? Found.BottomRight() : Found.TopLeft();
    constexpr int32_t ReportEvery = 1024;
    if (++Count % ReportEvery == 0 && Report && Report(P.Y)) break;
  }
  Run.Write();
  if (Forward) P = Run.After();
  Stopped = Command && Command->StopRequested();
  if (Count == 0) return 0;
  SetElementCaretPos(P);
  SetAreaSelected(false);
  CaretTargetIsHere();
  MakeVisible(CaretPos());
  return Count;
}
