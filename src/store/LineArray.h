// TLineArray: the lines of a string list, one 64-bit word each (TLineWord): either a view into
// one of a few text blocks (the loaded file, large pasted texts) or a pointer to an owned copy
// made when the line was changed; and TLineRun, lines taken out of an array in bulk.
#pragma once

#include "store/LineIndex.h"
#include "store/LineSplit.h"
#include "store/LineWord.h"
#include "store/Permutation.h"
#include "store/TextBlock.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TLineArray;

// Lines held outside their array (by an undo history, say) until they are put back; freed with
// the run. Only the array that made a run may take it back, and it must outlive the run.
class TLineRun {
public:
  TLineRun() = default;
  TLineRun(TLineRun&& Other) noexcept : FOwner(Other.FOwner), FWords(std::move(Other.FWords)) { Other.FWords.Clear(); }
  TLineRun& operator=(TLineRun&& Other) noexcept;
  ~TLineRun() { Free(); }
  int32_t Count() const { return FWords.Count(); }

private:
  friend class TLineArray;
enum class TLineEnd;
  TLineRun(TLineArray* Owner, TWordRun&& Words) : FOwner(Owner), FWords(std::move(Words)) {}
  void Free() noexcept;
  TLineArray* FOwner = nullptr;
  TWordRun FWords;
};

// Lines held outside their array, last in first out: what a run of replacements took out, kept
// to be put back. Like a run, it belongs to the array that made it, which must outlive it.
class TLineStack {
public:
  explicit TLineStack(TLineArray& Owner) : FOwner(&Owner) {}
  ~TLineStack() { Clear(); }
  TLineStack(const TLineStack&) = delete;
  TLineStack& operator=(const TLineStack&) = delete;
  size_t Count() const { return FWords.size(); }
  // What holding the lines costs: a word each, and the text of those that are no view into a
  // block (a loaded line's text stays in its block anyway).
  int64_t Bytes() const { return FBytes; }
  void Push(std::string Line);
  // Moves From's lines [First, First + N) to position At of this stack, keeping their order.
  void Splice(size_t At, TLineStack& From, size_t First, size_t N);
  void Clear() noexcept;

private:
  friend class TLineArray;
  void PushWord(uint64_t W);
  TLineArray* FOwner;
  std::vector<uint64_t> FWords;
  int64_t FBytes = 0;
};

class TLineArray : private TLineWord {
public:
  TLineArray() { FBlocks[0].Data = ""; }
  ~TLineArray() { FreeOwned(); }
  TLineArray(const TLineArray&) = delete;
  TLineArray& operator=(const TLineArray&) = delete;

  int32_t Count() const { return FIndex.Count(); }
  // Indexes are checked by the caller. A view stays valid until the next change.
  std::string_view View(int32_t I) const { return Decode(FIndex.Get(I)); }
  // Lines I.. (Forward) or ..I, as many as lie one after another in a block with a single line
  // feed between them, up to MaxLines: their bytes, the breaks between them included; First and
  // N tell which lines. At least line I.
  std::string_view ViewRun(int32_t I, bool Forward, int32_t MaxLines, int32_t& First, int32_t& N) const;
  void Set(int32_t I, std::string S);
  void Insert(int32_t I, std::string S);
  void Delete(int32_t I);
  void Exchange(int32_t I, int32_t J);
  // Moves every line to its place in Order (Order.Count() == Count()), or back; only the line
  // words move. Through a copy of the words when memory allows, else in place: it cannot fail.
  void Permute(TPermutation& Order, bool Forward) noexcept;
  void Clear();
  // Replaces the lines by those read from Stream (a UTF-8 byte-order mark dropped), kept as
  // views into one block, and tells how the text was written. On failure the array is left
  // empty. While Stream is read, the lines completed so far can be read (between its reads).
  TTextForm Load(TStream& Stream);
  // Every line followed by LineEnd.
  void Write(TStream& Stream, std::string_view LineEnd) const;

  // Inserts the lines of Text before line I: CR, LF, CR LF and LF CR each end a line, and a last
  // piece without a break is a line too. A large text is copied into a block of its own.
  struct TInserted {
    int32_t Lines = 0;
    int64_t Bytes = 0;  // of the lines' text, breaks left out
  };
  TInserted InsertText(int32_t I, std::string_view Text);
  // Appends the lines of Text, each ended by a line feed (every other byte is kept), copied
  // into a block kept open for the lines that follow: a stream of lines costs its bytes and a
  // few bytes of index a line, not a heap string each. A last piece without its line feed is
  // a line too.
  // Text that lies in AppendSpace's room and ends with a line feed stays where it is.
  TInserted AppendLines(std::string_view Text);
  // The room at the end of the block AppendLines fills, at least Want bytes (a new block when
  // the open one has less), for a stream to be read into in place; empty when no block slot is
  // free.
  std::span<char> AppendSpace(int64_t Want);
  // Moves lines I..I+N-1 out, and back in (to any place) without copying their text.
  TLineRun Take(int32_t I, int32_t N);
  void InsertRun(int32_t I, TLineRun&& Run);
  // Lines I..I+N-1 go onto Out, in order, and the top M lines of In take their place, in their
  // order; no line's text is copied.
  void SwapLines(int32_t I, int32_t N, TLineStack& Out, TLineStack& In, int32_t M);

  // Heap bytes of the line words, blocks and owned copies left out.
  int64_t IndexBytes() const { return FIndex.Bytes(); }
  // Bytes written into the text blocks still held, for figures of what a text costs.
  int64_t BlockBytes() const;

  // Texts at least this long get a block; shorter ones become owned lines.
  static constexpr int64_t MinBlockText = 256 * 1024;

private:
  friend class TLineRun;
  friend class TLineStack;
  static TTerminator TerminatorOf(TLineEnd Ending);
  static uint64_t Encode(std::string S);  // an owned copy, or the empty view
  static uint64_t OwnedCopy(const char* Data, size_t Length);
  std::string_view Decode(uint64_t W) const {
    if (!IsView(W)) return *reinterpret_cast<const std::string*>(W);
    return {FBlocks[BlockOf(W)].Data + ViewOffset(W), static_cast<size_t>(ViewLength(W))};
  }
  void Free(uint64_t W) noexcept;
  void DropViews(int Block, int64_t N) noexcept;
  // Frees every word of an index or run.
  template <class TWords>
  void FreeWords(const TWords& Words) noexcept;
  int64_t HeldBytes(uint64_t W) const {
    return static_cast<int64_t>(sizeof W) + (IsView(W) ? 0 : static_cast<int64_t>(Decode(W).size()));
  }
  void FreeOwned();
  // A block slot no view uses, or 0 when all are taken.
  int FreeBlock() const;
  // The word of the line Data[Start, Start + Length) of the block being filled into slot Block
  // (0: none), counted as one of its views; an owned copy when it does not fit a view.
  uint64_t LineWord(const char* Data, int64_t Start, size_t Length, int Block, TTerminator T) {
    if (Block == 0 || Length > MaxLength || static_cast<uint64_t>(Start) > MaxOffset) [[unlikely]]
      return OwnedCopy(Data + Start, Length);
    ++FBlocks[Block].Views;
    return ViewWord(static_cast<uint64_t>(Start), Length, Block, T);
  }

  struct TBlockSlot {
    TTextBlock Block;
    const char* Data = nullptr;  // never null while viewed: the empty line too has bytes to copy
    int64_t Views = 0;           // the words, here and in runs, that point into Block; freed at 0
  };
  // The block AppendLines fills: a new one of about the size of the text kept, in a free slot
  // (false when none is). An open block holds a view of its own, so that it stays while all its
  // lines are deleted, and no other use takes its slot.
  bool OpenAppendBlock(int64_t Need);
  void CloseAppendBlock() noexcept;
  int64_t AppendRoom() const { return FAppendSlot != 0 ? FBlocks[FAppendSlot].Block.Room() : 0; }
  // Text was read into the open block's room, whole lines.
  bool InAppendRoom(std::string_view Text) const;
  void SetBlock(int B, TTextBlock&& Block) noexcept {
    FBlocks[B].Block = std::move(Block);
    FBlocks[B].Data = FBlocks[B].Block.Data();
  }
  TLineIndex FIndex;
  std::array<TBlockSlot, MaxBlocks> FBlocks;
  int FAppendSlot = 0;  // 0: no block is open for appending
  int64_t FAppendedLines = 0;  // written into the open block, to size the next one
};
