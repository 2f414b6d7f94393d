// TReadAhead: a buffer filled from a stream's positioned reads on helper threads.
#include "store/ReadAhead.h"

#include "base/Exceptions.h"
#include "base/Streams.h"
#include "base/SysUtils.h"
#include "store/HugePages.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

namespace {

// Beyond a few readers the memory bus, not the cores, decides how fast bytes arrive.
constexpr int MaxHelpers = 3;

class TKernelAdvice final : public TPageAdvice {
public:
  void Advise(char* Data, int64_t Size, EPages Kind) const override {
    AdvisePageSize(Data, static_cast<size_t>(Size), Kind == EPages::Huge);
  }
};
// TPageChoice keeps a reference to this, so it has to outlive every block being filled.
const TKernelAdvice KernelAdvice{};

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int TReadAhead::Helpers() {
  cpu_set_t Set;
  // Counts the cores this process may run on, not those of the machine. If the call fails, one
  // core is assumed and the owner reads alone.
  const int Cores = sched_getaffinity(0, sizeof Set, &Set) == 0 ? CPU_COUNT(&Set) : 1;
  return std::clamp(Cores - 1, 0, MaxHelpers);
}

TReadAhead::TReadAhead(TStream& Stream, int64_t Start, char* Data, int64_t Size)
    : FStream(Stream), FPages(KernelAdvice, Data, Size, Piece, HugePagesOffered()), FStart(Start), FData(Data),
      FSize(Size), FPieces((Size + Piece - 1) / Piece),
      FGot(new std::atomic<int64_t>[static_cast<size_t>(FPieces)]) {
  for (int64_t K = 0; K < FPieces; ++K) FGot[K].store(Pending, std::memory_order_relaxed);
  // The owner reads too, so one helper fewer than there are pieces is enough. An empty buffer
  // makes this -1, which the reserve below must not see.
  const int N = static_cast<int>(std::min<int64_t>(Helpers(), FPieces - 1));
  FHelpers.reserve(static_cast<size_t>(std::max(N, 0)));
  try {
    for (int I = 0; I < N; ++I)
      FHelpers.emplace_back([this] {
        while (!FStop.load(std::memory_order_relaxed) && ReadOne()) {
        }
      });
  } catch (const std::system_error&) {
    // Fewer helpers than hoped for: those that started still help.
  }
}

// FStop is looked at only between pieces, so this waits for reads in progress to finish.
TReadAhead::~TReadAhead() {
  FStop = true;
  for (std::thread& T : FHelpers) T.join();
}

int64_t TReadAhead::PieceSize(int64_t K) const { return std::min(Piece, FSize - K * Piece); }

bool TReadAhead::ReadOne() {
  // Each piece goes to exactly one thread. Relaxed order is enough here, since the bytes are
  // published through FGot.
  const int64_t K = FClaimed.fetch_add(1, std::memory_order_relaxed);
  if (K >= FPieces) return false;
  const int64_t Want = PieceSize(K), At = K * Piece;
  // The page size has to be advised before MapInPages touches the piece.
  const EPages Kind = FPages.Claim(K);
  const int64_t Began = NowNs();
  if (!FShort.load(std::memory_order_relaxed)) MapInPages(FData + At, static_cast<size_t>(Want));
  int64_t Got = 0;
  while (Got < Want) {
    // A read may return less than asked without being at the end; only 0 counts as the end.
    const int64_t N = FStream.ReadAt(FData + At + Got, Want - Got, FStart + At + Got);
    if (N < 0) {
      // Stored negative even when errno is not set, so a failure cannot pass for a count of bytes.
      Got = errno > 0 ? -errno : -EIO;
      break;
    }
    if (N == 0) break;
    Got += N;
  }
  // Only full pieces are timed, mapping included; a shorter one would look cheap beside them.
  if (Got == Piece) FPages.Read(Kind, NowNs() - Began, FClaimed.load(std::memory_order_relaxed));
  // A failed read is negative and so sets this as well.
  if (Got < Want) FShort.store(true, std::memory_order_relaxed);
  // Pairs with the acquire in Next(): an owner that sees the count also sees the bytes.
  FGot[K].store(Got, std::memory_order_release);
  FGot[K].notify_one();
  return true;
}

int64_t TReadAhead::Next() {
  std::atomic<int64_t>& Got = FGot[FTaken];
  int64_t G;
  // ReadOne() may read a later piece than the one awaited. The owner sleeps only once no piece is
  // left to claim.
  while ((G = Got.load(std::memory_order_acquire)) == Pending)
    if (!ReadOne()) Got.wait(Pending, std::memory_order_acquire);
  if (G < 0) throw EReadError("Stream read error: " + SysErrorMessage(static_cast<int>(-G)));
  // Pieces before this one were all full, or Done() would have held: 1 MB in piece 2 ends at 5 MB.
  const int64_t End = FTaken * Piece + G;
  FEnded = G < PieceSize(FTaken);
  ++FTaken;
  // What lies beyond the end is not wanted.
  if (FEnded) FStop = true;
  return End;
}
