// Replace All: after the first match, every further one is found by the search engine and
// replaced in the line store directly, with no caret, selection or repaint per match; the line
// store keeps the whole run as one undo item.
#include "editing/EditLog.h"

#include "store/LineSplit.h"
#include "text/LongCommand.h"
#include "text/SrchStrs.h"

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

// Replaces the match Found by Pieces; the place after the replacement.
TElementPoint ReplaceMatch(TLogStringList& Lines, TElementRect Found, const std::vector<std::string_view>& Pieces) {
  const TElementPoint A = Found.TopLeft(), B = Found.BottomRight();
  std::vector<std::string> New(Pieces.begin(), Pieces.end());
  New.front().insert(0, Lines.View(A.Y).substr(0, static_cast<size_t>(A.X.V)));
  const TElementPoint After{ElementX(static_cast<int32_t>(New.back().size())),
                            A.Y + static_cast<int32_t>(New.size()) - 1};
  // A match that takes the last line break leaves no line after it to join.
  const bool ToEnd = B.Y >= Lines.Count();
  if (!ToEnd)
    New.back() += Lines.View(B.Y).substr(static_cast<size_t>(B.X.V));
  else if (New.back().empty())
    New.pop_back();
  const int32_t Last = ToEnd ? Lines.Count() - 1 : B.Y;
  Lines.ReplaceLines(A.Y, Last - A.Y + 1, std::move(New));
  return After;
}

}  // namespace

int32_t TEditLog::ReplaceRest(const std::string& FindText, const std::string& ReplaceText, TFindOptions Options,
                              bool& Stopped) {
  const bool Forward = Options.Contains(frDown);
  const std::vector<std::string_view> Pieces = PiecesOf(ReplaceText);
  TLogStringList& L = Lines();
  TElementPoint P = ElementCaretPos();
  const int32_t From = P.Y;
  std::unique_ptr<TLongCommand> Command = BeginLongCommand("Replacing");
  int32_t Count = 0;
  const TDelta Delta = CompilePattern(FindText, Options);
  TElementRect Found;
  while (Scanner(L, Delta, P, Options, Found)) {
    const TElementPoint After = ReplaceMatch(L, Found, Pieces);
    // Forwards the search goes on after the replacement, backwards before it: never into it.
    P = Forward ? After : Found.TopLeft();
    ++Count;
    constexpr int32_t ReportEvery = 1024;
    if (Command && Count % ReportEvery == 0) {
      Command->Progress(Forward ? P.Y - From : From - P.Y, Forward ? L.Count() - From : From);
      if ((Stopped = Command->StopRequested())) break;
    }
  }
  if (Count == 0) return 0;
  SetElementCaretPos(P);
  SetAreaSelected(false);
  CaretTargetIsHere();
  MakeVisible(CaretPos());
  return Count;
}
