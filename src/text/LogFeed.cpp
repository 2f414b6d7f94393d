// TLogFeed: splitting arriving bytes into lines of a log, with the unfinished last line shown.
#include "text/LogFeed.h"

#include "platform/UpdateGuard.h"
#include "text/LogControl.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// A growing line without a line feed is shown again only when it has doubled, so that a line
// of hundreds of megabytes costs linear time; short ones show with every piece.
constexpr size_t ShowAlwaysBelow = 64 * 1024;
// What a pipe holds by default.
constexpr size_t LeastRoom = 64 * 1024;

}  // namespace

void TLogFeed::PutLine(std::string Line) {
  TLogStringList& Lines = FLog.Lines();
  if (FPartialShown && Lines.Count() > 0) Lines.Put(Lines.Count() - 1, std::move(Line));
  else Lines.Add(std::move(Line));
  FPartialShown = false;
  FShownSize = 0;
}

bool TLogFeed::PartialIsLast() {
  const TLogStringList& Lines = FLog.Lines();
  if (!FPartialShown || Lines.Count() == 0) return false;
  std::string_view Last = Lines.View(Lines.Count() - 1), Shown = std::string_view(FPending).substr(0, FShownSize);
  if (Last.size() != Shown.size()) return false;
  // The end of a long line tells it well enough, without comparing megabytes with every piece.
  constexpr size_t Compared = 256;
  if (Shown.size() > ShowAlwaysBelow) {
    Last = Last.substr(Last.size() - Compared);
    Shown = Shown.substr(Shown.size() - Compared);
  }
  return Last == Shown;
}

void TLogFeed::LeaveOvertakenPartial() {
  if (!FPartialShown || PartialIsLast()) return;
  FPending.erase(0, FShownSize);
  FPartialShown = false;
  FShownSize = 0;
}

void TLogFeed::AppendWhole(std::string_view Text) {
  if (Text.empty()) return;
  TLogStringList& Lines = FLog.Lines();
  if (FPartialShown && Lines.Count() > 0) Lines.Delete(Lines.Count() - 1);
  FPartialShown = false;
  FShownSize = 0;
  Lines.AppendLines(Text);
}

std::span<char> TLogFeed::Room(size_t Want) {
  FRoomAt = nullptr;
  if (FPending.size() >= ShowAlwaysBelow) return {};
  // Near a block's end the room is less than asked for: a block is filled before the next
  // opens, since a log has only a few.
  const size_t Least = FPending.size() + std::min(Want, LeastRoom);
  std::span<char> Free = FLog.Lines().AppendSpace(static_cast<int64_t>(Least));
  if (Free.size() < Least) return {};
  FRoomAt = Free.data() + FPending.size();
  return Free.subspan(FPending.size(), std::min(Want, Free.size() - FPending.size()));
}

void TLogFeed::Feed(std::string_view Data) {
  char* const RoomAt = FRoomAt;
  FRoomAt = nullptr;
  const bool ReadInRoom = Data.data() == RoomAt;
  if (Data.empty()) return;
  TLogStringList::TOwnerWrite Owner(FLog.Lines());
  TUpdateGuard<TLog> Guard(FLog);
  LeaveOvertakenPartial();
  if (ReadInRoom && !FPending.empty()) {
    // The room left before the piece takes the start of its first line (never longer than
    // when the room was given).
    char* Start = RoomAt - FPending.size();
    std::memcpy(Start, FPending.data(), FPending.size());
    Data = std::string_view(Start, FPending.size() + Data.size());
    FPending.clear();
  }
  size_t Whole = Data.rfind('\n') + 1;  // 0 when no line ends in Data
  if (Whole > 0 && !FPending.empty()) {
    const size_t First = Data.find('\n');
    FPending.append(Data.substr(0, First));
    // A long line moves into the log as it is rather than being copied once more.
    if (FPending.size() >= ShowAlwaysBelow) {
      PutLine(std::move(FPending));
    } else {
      FPending += '\n';
      AppendWhole(FPending);
    }
    FPending = std::string();
    Data.remove_prefix(First + 1);
    Whole -= First + 1;
  }
  // The unfinished rest first: a question at the line limit may let others write where it lies.
  FPending.append(Data.substr(Whole));
  AppendWhole(Data.substr(0, Whole));
  if (FPending.empty()) return;
  if (FPending.size() < ShowAlwaysBelow || FPending.size() >= 2 * FShownSize) {
    size_t Size = FPending.size();
    PutLine(FPending);
    FPartialShown = true;
    FShownSize = Size;
  }
}

void TLogFeed::Finish() {
  LeaveOvertakenPartial();
  if (!FPending.empty() && FPending.size() != FShownSize) {
    TLogStringList::TOwnerWrite Owner(FLog.Lines());
    TUpdateGuard<TLog> Guard(FLog);
    PutLine(std::move(FPending));
  }
  FPending.clear();
  FPartialShown = false;
  FShownSize = 0;
}
