// Large memory blocks: TGHandle, TGVectorN, TIntVector and THugeMemoryStream.
#include "text/Huge.h"

#include "base/Exceptions.h"
#include "base/SysUtils.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

// Blocks live in malloc'd memory so that the widget set can take a block over, and hand one
// back, without copying.

TGHandle::~TGHandle() { std::free(FBase); }

// Added bytes hold whatever the allocator left there; callers that need zeros clear them with
// Zero.
void TGHandle::SetSize(uint64_t N) {
  if (N == FSize) return;
  // Zero is handled apart because realloc to no bytes may or may not return null, and null means
  // failure below. An empty block thus has a null base.
  if (N == 0) {
    std::free(FBase);
    FBase = nullptr;
    FSize = 0;
    return;
  }
  // On failure realloc leaves the old memory alone, so the block keeps its contents.
  void* P = N > SIZE_MAX ? nullptr : std::realloc(FBase, static_cast<size_t>(N));
  if (!P) throw std::bad_alloc();
  FBase = static_cast<char*>(P);
  FSize = N;
}

void TGHandle::Zero() {
  if (FBase) std::memset(FBase, 0, FSize);
}

// Offset equal to the size raises too, so an empty block has no valid offset.
char* TGHandle::GetPointer(uint64_t Offset) const {
  if (Offset >= FSize)
    throw Exception(Format("TGHandle.GetPointer(%lld) Size=%lld", static_cast<long long>(Offset),
                           static_cast<long long>(FSize)));
  return FBase + Offset;
}

void TGHandle::Assign(const TPersistent* Source) {
  auto* Other = dynamic_cast<const TGHandle*>(Source);
  if (!Other) return TPersistent::Assign(Source);
  if (Other == this) return;
  SetSize(Other->FSize);
  // Both bases are null when the size is 0, and memcpy must not be given null pointers.
  if (FSize) std::memcpy(FBase, Other->FBase, FSize);
}

// Source must not be null. If it is this very block, only the caller's pointer is cleared and the
// contents stay.
void TGHandle::AssignAndNil(TGHandle*& Source) {
  if (Source == this) {
    Source = nullptr;
    return;
  }
  // The size is read before Release resets it, and Release comes before delete so that the
  // destructor has nothing left to free.
  uint64_t N = Source->FSize;
  char* Memory = Source->Release();
  delete Source;
  Source = nullptr;
  Adopt(Memory, N);
}

char* TGHandle::Release() {
  char* Memory = FBase;
  FBase = nullptr;
  FSize = 0;
  return Memory;
}

void TGHandle::Adopt(char* Memory, uint64_t N) {
  std::free(FBase);
  FBase = N ? Memory : nullptr;
  FSize = N;
  // With N of 0 the block keeps no pointer, so Memory is freed here rather than lost.
  if (!N) std::free(Memory);
}

void TGHandle::CopyToClipboard(const TClipboardFormat& Format) {
  if (CopyHandleToClipboardProc) CopyHandleToClipboardProc(*this, Format);
}

void TGHandle::SetFromClipboard(const TClipboardFormat& Format) {
  if (SetHandleFromClipboardProc) SetHandleFromClipboardProc(this, Format);
}

// Sizes must be powers of two, because shifts replace multiplication and division: 8 gives Mask 7
// and ShiftCount 3. An item size of 0 is refused as well.
TGVectorN::TGVectorN(uint32_t AItemSize) : FItemSize(AItemSize) {
  if (!std::has_single_bit(AItemSize)) throw Exception(Format("TGVectorN.Create: ItemSize=%u", AItemSize));
  Mask = AItemSize - 1;
  ShiftCount = static_cast<uint32_t>(std::countr_zero(AItemSize));
}

// A negative count empties the vector. Five 4-byte items take 5 << 2 = 20 bytes.
void TGVectorN::SetCount(int64_t N) { SetSize(static_cast<uint64_t>(std::max<int64_t>(N, 0)) << ShiftCount); }

// With Offset 1 and three 4-byte items, indexes 1 to 3 are valid and index 3 lies at byte 8.
char* TGVectorN::GetPointer(int64_t Index) const {
  int64_t Item = Index - Offset;
  if (Item < 0 || Item >= Count())
    throw Exception(Format("TGVectorN.GetPointer(%lld) Size=%lld", static_cast<long long>(Item * FItemSize),
                           static_cast<long long>(Count())));
  return Base() + (static_cast<uint64_t>(Item) << ShiftCount);
}

// The moved item waits in a stack buffer, which is why its size is limited. Both indexes are
// checked before any byte changes.
void TGVectorN::Move(int64_t FromIndex, int64_t ToIndex) {
  constexpr uint32_t MaxItemSize = 256;
  if (FItemSize > MaxItemSize) throw Exception(Format("TGVectorN.Move: ItemSize=%u", FItemSize));
  char* From = GetPointer(FromIndex);
  char* To = GetPointer(ToIndex);
  if (From == To) return;
  char Item[MaxItemSize];
  std::memcpy(Item, From, FItemSize);
  // From A B C D, moving 0 to 2 gives B C A D, and moving 2 to 0 gives C A B D. The ranges
  // overlap, hence memmove.
  if (From < To)
    std::memmove(From, From + FItemSize, static_cast<size_t>(To - From));
  else
    std::memmove(To + FItemSize, To, static_cast<size_t>(From - To));
  std::memcpy(To, Item, FItemSize);
}

// A plain TGHandle as source passes its bytes only, and Offset stays as it was.
void TGVectorN::Assign(const TPersistent* Source) {
  if (auto* Other = dynamic_cast<const TGVectorN*>(Source)) {
    if (Other->FItemSize != FItemSize)
      throw Exception(Format("TGVectorN.Assign: ItemSize: %u <> %u", Other->FItemSize, FItemSize));
    Offset = Other->Offset;
  }
  TGHandle::Assign(Source);
}

TIntVector::TIntVector(int64_t ACount) : TGVectorN(sizeof(int32_t)) {
  SetCount(ACount);
  Zero();
}

int32_t TIntVector::Value(int64_t Index) const {
  int32_t V;
  std::memcpy(&V, GetPointer(Index), sizeof V);
  return V;
}

void TIntVector::SetValue(int64_t Index, int32_t V) { std::memcpy(GetPointer(Index), &V, sizeof V); }

THugeMemoryStream::THugeMemoryStream() : Buffer(std::make_unique<TGHandle>()) {}

THugeMemoryStream::THugeMemoryStream(std::unique_ptr<TGHandle> Handle)
    : Buffer(Handle ? std::move(Handle) : std::make_unique<TGHandle>()),
      FSize(static_cast<int64_t>(Buffer->Size())) {}

THugeMemoryStream::~THugeMemoryStream() = default;

int64_t THugeMemoryStream::Read(void* Dest, int64_t Count) {
  // Seek may leave the position past the end; the difference is then negative and nothing is read.
  int64_t N = std::min(Count, FSize - FPosition);
  if (N <= 0) return 0;
  std::memcpy(Dest, Buffer->Base() + FPosition, static_cast<size_t>(N));
  FPosition += N;
  return N;
}

int64_t THugeMemoryStream::Write(const void* Source, int64_t Count) {
  if (Count <= 0 || FPosition < 0) return 0;
  int64_t End = FPosition + Count;
  if (End > FSize) {
    // For example, a capacity of 65536 and an end of 70000 give max(70000, 81920), rounded up to
    // 131072. A multiple of 64 KiB still moves up to the next one, so a grown block always has
    // spare room.
    uint64_t Cap = Buffer->Size();
    if (static_cast<uint64_t>(End) > Cap)
      // At least a quarter more, in whole 64 KiB, so many small writes cost amortised constant time.
      Buffer->SetSize((std::max<uint64_t>(static_cast<uint64_t>(End), Cap + Cap / 4) | 0xFFFF) + 1);
    // A write beyond the end leaves zeros in the gap, not old heap contents.
    if (FPosition > FSize) std::memset(Buffer->Base() + FSize, 0, static_cast<size_t>(FPosition - FSize));
    FSize = End;
  }
  std::memcpy(Buffer->Base() + FPosition, Source, static_cast<size_t>(Count));
  FPosition = End;
  return Count;
}

int64_t THugeMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int64_t From = Origin == soBeginning ? 0 : Origin == soCurrent ? FPosition : FSize;
  // Only the lower bound is clamped. A position past the end is kept, and a later Write fills the
  // gap.
  FPosition = std::max<int64_t>(From + Offset, 0);
  return FPosition;
}

void THugeMemoryStream::SetSize(int64_t NewSize) {
  NewSize = std::max<int64_t>(NewSize, 0);
  Buffer->SetSize(static_cast<uint64_t>(NewSize));
  FSize = NewSize;
  FPosition = std::min(FPosition, FSize);
}

void THugeMemoryStream::SetSizeInPlace(int64_t NewSize) {
  FSize = std::clamp<int64_t>(NewSize, 0, Capacity());
  FPosition = std::min(FPosition, FSize);
}

void THugeMemoryStream::SetCapacity(int64_t NewCapacity) {
  NewCapacity = std::max<int64_t>(NewCapacity, 0);
  Buffer->SetSize(static_cast<uint64_t>(NewCapacity));
  // Raising the capacity leaves the text's size alone. The position is not pulled back either,
  // unlike in SetSize.
  FSize = std::min(FSize, NewCapacity);
}

void THugeMemoryStream::CopyToClipboard(const TClipboardFormat& Format) {
  // Spare capacity is cut off first, because the transfer sees the block and its size, not the
  // stream's FSize.
  if (Format == CF_PREFTEXT) TerminateText();
  else Buffer->SetSize(static_cast<uint64_t>(FSize));
  Buffer->CopyToClipboard(Format);
  HandedOver();
}

void THugeMemoryStream::CopyNulFreeTextToClipboard() {
  TerminateText();
  if (CopyNulFreeTextToClipboardProc) CopyNulFreeTextToClipboardProc(*Buffer);
  HandedOver();
}

// The block becomes the text and one NUL after it, unless the text ends in one.
void THugeMemoryStream::TerminateText() {
  const bool Terminated = FSize > 0 && Memory()[FSize - 1] == '\0';
  // "abc" makes a block of 4 bytes, and so does "abc" with its own NUL. FSize does not count an
  // added NUL. Empty text becomes a single NUL.
  Buffer->SetSize(static_cast<uint64_t>(FSize) + !Terminated);
  if (!Terminated) Buffer->Base()[FSize] = '\0';
}

// Without the transfer installed the block is kept, and the stream's text with it.
void THugeMemoryStream::HandedOver() {
  // A transfer that took the memory leaves the block empty, so size and position both drop to 0.
  FSize = std::min(FSize, static_cast<int64_t>(Buffer->Size()));
  FPosition = std::min(FPosition, FSize);
}

void THugeMemoryStream::SetFromClipboard(const TClipboardFormat& Format) {
  Buffer->SetFromClipboard(Format);
  FSize = static_cast<int64_t>(Buffer->Size());
  FPosition = 0;
}

std::unique_ptr<TGHandle> THugeMemoryStream::Disconnect() {
  std::unique_ptr<TGHandle> Handle = std::move(Buffer);
  // The other methods use Buffer without a null check, so an empty block takes its place and the
  // stream stays usable.
  Buffer = std::make_unique<TGHandle>();
  FSize = 0;
  FPosition = 0;
  return Handle;
}
