// TPipeReader: non-blocking reads of a descriptor, driven by the main loop's watch on it.
#include "app/PipeReader.h"

#include "base/SysUtils.h"
#include "platform/FlagScope.h"
#include "platform/WidgetSet.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

namespace {

constexpr size_t PieceSize = 1 << 20;
constexpr size_t BudgetPerTurn = 64 * PieceSize;
// A turn ends early when the user's events wait, so keys wait for one piece at most; otherwise
// it goes on this long, as each turn also repaints the followed end of the log, which costs
// about as much as reading a few pieces. A fast stream is still shown several times a second.
constexpr auto TimePerTurn = std::chrono::milliseconds(40);

}  // namespace

TPipeReader::TPipeReader(TFd Fd, std::function<void(std::string_view)> OnData,
                         std::function<void(const std::string&)> OnEnd, std::function<std::span<char>(size_t)> Room)
    : FFd(std::move(Fd)), FOnData(std::move(OnData)), FOnEnd(std::move(OnEnd)), FRoom(std::move(Room)) {
  int Flags = fcntl(FFd.Get(), F_GETFL);
  if (Flags >= 0) fcntl(FFd.Get(), F_SETFL, Flags | O_NONBLOCK);
  // A pipe that holds a whole piece lets a fast writer go on while the window takes its turn,
  // and halves the switches between the two; where the system refuses, the pipe stays as it is.
  fcntl(FFd.Get(), F_SETPIPE_SZ, static_cast<int>(PieceSize));
  Watch();
}

void TPipeReader::Watch() { FWatch = RequireWidgetSet().WatchHandle(FFd.Get(), false, [this] { Ready(); }); }

TPipeReader::~TPipeReader() = default;

void TPipeReader::Ready() {
  // OnData runs a modal loop (a question): reading waits until it returns, rather than
  // feeding the log from inside it or spinning on a descriptor nobody reads.
  if (FInside) {
    FWatch.reset();
    return;
  }
  std::optional<std::string> End;
  {
    TFlagScope Inside(FInside);
    End = ReadArrived();
  }
  if (!End) return;
  FWatch.reset();
  // Last: it may free this reader.
  FOnEnd(*End);
}

std::optional<std::string> TPipeReader::ReadArrived() {
  const auto Start = std::chrono::steady_clock::now();
  for (size_t Budget = 0; Budget < BudgetPerTurn && std::chrono::steady_clock::now() - Start < TimePerTurn;) {
    std::span<char> Into = FRoom ? FRoom(PieceSize) : std::span<char>();
    if (Into.empty()) {
      if (!FBuffer) FBuffer.reset(new char[PieceSize]);
      Into = {FBuffer.get(), PieceSize};
    }
    ssize_t N = read(FFd.Get(), Into.data(), std::min(Into.size(), PieceSize));
    if (N > 0) {
      FBytesRead += N;
      Budget += static_cast<size_t>(N);
      FOnData(std::string_view(Into.data(), static_cast<size_t>(N)));
      if (!FWatch) Watch();
      if (RequireWidgetSet().WindowEventsPending()) break;
      continue;
    }
    if (N < 0 && errno == EINTR) continue;
    if (N < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    return N < 0 ? SysErrorMessage(errno) : std::string();
  }
  return std::nullopt;
}
