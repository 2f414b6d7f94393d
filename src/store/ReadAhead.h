// TReadAhead: a buffer filled from a stream's positioned reads on helper threads, taken by its
// owner piece by piece, in order.
#pragma once

#include "store/PageChoice.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

class TStream;

// Copying a file's bytes out of the page cache, and the page faults of the fresh memory they go
// to, cost several times more than finding the lines in them. Helpers therefore read pieces
// ahead of the owner, each piece whole frames of the buffer (so that no two threads fault the
// same huge page), while the owner splits the pieces already in. An owner that would wait reads
// the next unread piece itself; without helpers (one core) it reads every piece in turn. Each
// read is timed, to choose the page size of the pieces still unread (TPageChoice). A piece's pages
// are mapped in before it is read, in one call: faulting them in one at a time during the copy
// cost a third more where each fresh page is slow to come (a virtual machine's). Once a read has
// met the stream's end, pieces are no longer mapped in: a file cut short keeps no room mapped.
class TReadAhead {
public:
  // Data[0, Size) is to take Stream's bytes from position Start on; Stream.CanReadAt(). Data
  // starts a huge page frame, so that each piece is whole frames.
  TReadAhead(TStream& Stream, int64_t Start, char* Data, int64_t Size);
  // Stops the helpers and waits for them: the buffer may go once this returns.
  ~TReadAhead();
  TReadAhead(const TReadAhead&) = delete;
  TReadAhead& operator=(const TReadAhead&) = delete;

  // Waits for the next piece and returns how many bytes of Data are in; EReadError when its read
  // failed. Only while !Done().
  int64_t Next();
  // Every piece taken, or one that found the stream's end before its own.
  bool Done() const { return FEnded || FTaken == FPieces; }
  // The stream ended inside Data.
  bool Ended() const { return FEnded; }

  static constexpr int64_t Piece = int64_t(2) << 20;
  // Threads that read beside the owner on this machine.
  static int Helpers();

private:
  // Claims and reads the next unread piece; false when none is left.
  bool ReadOne();
  int64_t PieceSize(int64_t K) const;

  // Per piece: Pending, the bytes read, or the negated errno of a failed read.
  static constexpr int64_t Pending = INT64_MIN;
  TStream& FStream;
  TPageChoice FPages;
  const int64_t FStart;
  char* const FData;
  const int64_t FSize;
  const int64_t FPieces;
  std::unique_ptr<std::atomic<int64_t>[]> FGot;
  std::atomic<int64_t> FClaimed{0};
  std::atomic<bool> FStop{false};
  std::atomic<bool> FShort{false};  // a read found the stream's end
  int64_t FTaken = 0;
  bool FEnded = false;
  std::vector<std::thread> FHelpers;
};
