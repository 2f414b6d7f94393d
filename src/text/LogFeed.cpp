// TLogFeed: splitting arriving bytes into lines of a log, with the unfinished last line shown.
#include "text/LogFeed.h"

#include "platform/UpdateGuard.h"
#include "text/LogControl.h"

#include <cstring>

namespace {

// A growing line without a line feed is shown again only when it has doubled, so that a line
// of hundreds of megabytes costs linear time; short ones show with every piece.
constexpr size_t ShowAlwaysBelow = 64 * 1024;

}  // namespace

void TLogFeed::PutLine(std::string Line) {
  TLogStringList& Lines = FLog.Lines();
  if (FPartialShown && Lines.Count() > 0) Lines.Put(Lines.Count() - 1, std::move(Line));
  else Lines.Add(std::move(Line));
  FPartialShown = false;
  FShownSize = 0;
}

void TLogFeed::Feed(std::string_view Data) {
  if (Data.empty()) return;
  TUpdateGuard<TLog> Guard(FLog);
  size_t Pos = 0;
  while (const void* Found = std::memchr(Data.data() + Pos, '\n', Data.size() - Pos)) {
    size_t End = static_cast<size_t>(static_cast<const char*>(Found) - Data.data());
    std::string_view Piece = Data.substr(Pos, End - Pos);
    if (FPending.empty()) {
      PutLine(std::string(Piece));
    } else {
      FPending.append(Piece);
      PutLine(std::move(FPending));
      FPending.clear();
    }
    Pos = End + 1;
  }
  FPending.append(Data.substr(Pos));
  if (FPending.empty()) return;
  if (FPending.size() < ShowAlwaysBelow || FPending.size() >= 2 * FShownSize) {
    size_t Size = FPending.size();
    PutLine(FPending);
    FPartialShown = true;
    FShownSize = Size;
  }
}

void TLogFeed::Finish() {
  if (!FPending.empty() && FPending.size() != FShownSize) {
    TUpdateGuard<TLog> Guard(FLog);
    PutLine(std::move(FPending));
  }
  FPending.clear();
  FPartialShown = false;
  FShownSize = 0;
}
