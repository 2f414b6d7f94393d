// Large memory blocks: TGHandle (a resizable raw block), TGVectorN and TIntVector (fixed-size
// items over a block) and THugeMemoryStream (a stream whose storage is a block), and the
// transfer of a block to and from the clipboard. They carry selections of any size without
// going through ordinary strings.
#pragma once

#include "base/Streams.h"
#include "platform/Clipboard.h"
#include "platform/Component.h"

#include <cstdint>
#include <memory>

class TGHandle;

// How blocks reach the clipboard; installed when the program starts (InstallHandleClipboard).
// Without them a block's clipboard operations do nothing.
using TCopyHandleToClipboard = void (*)(TGHandle& Handle, const TClipboardFormat& Format);
using TSetHandleFromClipboard = void (*)(TGHandle* Handle, const TClipboardFormat& Format);
using TCopyNulFreeTextToClipboard = void (*)(TGHandle& Handle);
extern TCopyHandleToClipboard CopyHandleToClipboardProc;
extern TSetHandleFromClipboard SetHandleFromClipboardProc;
extern TCopyNulFreeTextToClipboard CopyNulFreeTextToClipboardProc;
// Installs DoCopyHandleToClipboard, DoSetHandleFromClipboard and DoCopyNulFreeTextToClipboard.
void InstallHandleClipboard();
// For the text format the block ends in a NUL before it goes; either way it is empty afterwards
// (the memory now belongs to the clipboard).
void DoCopyHandleToClipboard(TGHandle& Handle, const TClipboardFormat& Format);
// The text format's hand-off for a block whose text is known to hold no NUL: the text is the
// whole block but its final NUL, not looked for; a block of hundreds of megabytes is not read.
void DoCopyNulFreeTextToClipboard(TGHandle& Handle);
// Empties the block and fills it with the clipboard's data of Format (text gets a final NUL
// unless it has one). A null Handle only closes the clipboard.
void DoSetHandleFromClipboard(TGHandle* Handle, const TClipboardFormat& Format);

class TGHandle : public TPersistent {
public:
  TGHandle() = default;
  ~TGHandle() override;

  uint64_t Size() const { return FSize; }
  // 0 frees the memory; otherwise reallocates keeping the contents up to the smaller size.
  void SetSize(uint64_t N);
  char* Base() const { return FBase; }
  void Clear() { SetSize(0); }
  void Zero();
  // Base + Offset; raises "TGHandle.GetPointer(%d) Size=%d" outside the block.
  char* GetPointer(uint64_t Offset) const;
  void Assign(const TPersistent* Source) override;
  // Frees the own memory, takes over Source's and frees Source.
  void AssignAndNil(TGHandle*& Source);
  // Hands the memory over without copying; the block is empty afterwards.
  char* Release();
  // Takes over Memory (from malloc) of N bytes.
  void Adopt(char* Memory, uint64_t N);
  void CopyToClipboard(const TClipboardFormat& Format);
  void SetFromClipboard(const TClipboardFormat& Format);

private:
  uint64_t FSize = 0;
  char* FBase = nullptr;
};

// Items of ItemSize bytes (a power of two), indexed from Offset.
class TGVectorN : public TGHandle {
public:
  explicit TGVectorN(uint32_t AItemSize);

  uint32_t ItemSize() const { return FItemSize; }
  int64_t Count() const { return static_cast<int64_t>(Size() >> ShiftCount); }
  void SetCount(int64_t N);
  // Raises "TGVectorN.GetPointer(%d) Size=%d" (byte offset, item count) outside the vector.
  char* GetPointer(int64_t Index) const;
  int64_t High() const { return Offset + Count() - 1; }
  // Takes item FromIndex out and puts it at ToIndex, the items between shifting over.
  void Move(int64_t FromIndex, int64_t ToIndex);
  void Assign(const TPersistent* Source) override;

  uint32_t Mask;
  uint32_t ShiftCount;
  int32_t Offset = 0;

private:
  uint32_t FItemSize;
};

class TIntVector : public TGVectorN {
public:
  explicit TIntVector(int64_t ACount);
  int32_t Value(int64_t Index) const;
  void SetValue(int64_t Index, int32_t V);
};

// A stream over a block: its size is at most the block's (the capacity), and writing past the
// capacity grows the block by at least a quarter, in whole 64 KiB.
class THugeMemoryStream : public TStream {
public:
  THugeMemoryStream();
  // Over an existing block, which the stream now owns; the stream's size is the block's.
  explicit THugeMemoryStream(std::unique_ptr<TGHandle> Handle);
  ~THugeMemoryStream() override;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override { return FSize; }
  // Resizes the block to exactly NewSize.
  void SetSize(int64_t NewSize) override;
  int64_t Capacity() const { return static_cast<int64_t>(Buffer->Size()); }
  // Keeps the size at the smaller of the new capacity and the old size.
  void SetCapacity(int64_t NewCapacity);
  // The first NewSize bytes of the block, written through Memory(), become the stream's text;
  // the block stays where it is (NewSize is clamped to the capacity).
  void SetSizeInPlace(int64_t NewSize);
  char* Memory() const { return Buffer->Base(); }
  // For the text format the block is sized once, to the text and its NUL; room kept for the
  // NUL after the text spares a resize.
  void CopyToClipboard(const TClipboardFormat& Format);
  // As CopyToClipboard with the text format, for text known to hold no NUL.
  void CopyNulFreeTextToClipboard();
  void SetFromClipboard(const TClipboardFormat& Format);
  // Gives the block up without freeing it.
  std::unique_ptr<TGHandle> Disconnect();

  std::unique_ptr<TGHandle> Buffer;

private:
  void TerminateText();
  void HandedOver();

  int64_t FSize = 0;
  int64_t FPosition = 0;
};
