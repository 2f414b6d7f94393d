// The table of a squashed-table copy, packed into the text's own block, and the list written over
// it in the same block.
#include "app/SquashedTable.h"

#include "app/ItemMoves.h"
#include "app/TextStream.h"
#include "store/HugePages.h"
#include "text/Huge.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Pieces of 1 MiB for the columns read aside: from the spare end of the text's block while it
// lasts, since the list takes those pages later anyway, and then from the heap.
class TPieces {
public:
  static constexpr size_t PieceSize = size_t(1) << 20;

  TPieces(char* Spare, size_t SpareSize) : FNext(Spare), FEnd(Spare + SpareSize) {}
  char* Take() {
    if (static_cast<size_t>(FEnd - FNext) >= PieceSize) return std::exchange(FNext, FNext + PieceSize);
    FOwned.push_back(std::make_unique_for_overwrite<char[]>(PieceSize));
    return FOwned.back().get();
  }
  void FreeAll() { FOwned.clear(); }

private:
  char* FNext;
  char* FEnd;
  std::vector<std::unique_ptr<char[]>> FOwned;
};

// A column's bytes in pieces, so that growing never copies what is there already.
class TColumnBytes {
public:
  void Append(std::string_view S, TPieces& Pieces) {
    if (FUsed < TPieces::PieceSize && S.size() <= TPieces::PieceSize - FUsed) {
      MoveItem(FPieces.back() + FUsed, S.data(), S.size());
      FUsed += S.size();
      return;
    }
    while (!S.empty()) {
      if (FUsed == TPieces::PieceSize) {
        FPieces.push_back(Pieces.Take());
        FUsed = 0;
      }
      const size_t N = std::min(S.size(), TPieces::PieceSize - FUsed);
      std::memcpy(FPieces.back() + FUsed, S.data(), N);
      FUsed += N;
      S.remove_prefix(N);
    }
  }
  // Copies the bytes to Out and returns their count.
  uint64_t CopyTo(char* Out) const {
    uint64_t Size = 0;
    for (size_t I = 0; I < FPieces.size(); ++I) {
      const size_t N = I + 1 < FPieces.size() ? TPieces::PieceSize : FUsed;
      std::memcpy(Out + Size, FPieces[I], N);
      Size += N;
    }
    return Size;
  }

private:
  std::vector<char*> FPieces;
  size_t FUsed = TPieces::PieceSize;
};

// The list's lines, column after column, each longer than the bytes of its label and entry. So
// when the labels and first entries lie row by row at the block's front and the further columns
// follow one after the other, the list written backwards from its end never overtakes a byte it
// still has to read, and it ends at the block's start.
class TPackedTable {
public:
  // Rows: the rows the text will give at least, so that the length columns seldom grow. The
  // block's room behind the text holds columns read aside.
  TPackedTable(THugeMemoryStream& Block, size_t Rows)
      : FBlock(Block), FRows(Rows),
        FPieces(Block.Memory() + Block.GetSize(), static_cast<size_t>(Block.Capacity() - Block.GetSize())) {}

  // Items arrive row by row, columns in order. The labels and first entries go behind the reader
  // into the text it has read, which is at least one byte longer per item.
  void Put(size_t Col, int32_t Row, std::string_view Item) {
    while (FLengths.size() <= Col) AddLengthColumn();
    std::vector<uint16_t>& Lengths = FLengths[Col];
    const auto R = static_cast<size_t>(Row);
    if (R >= Lengths.size()) Lengths.resize(R < FRows ? FRows : (R + 10) * 5 / 4);
    Lengths[R] = static_cast<uint16_t>(Item.size());
    if (Col < 2) {
      MoveItem(FBlock.Memory() + FFront, Item.data(), Item.size());
      FFront += Item.size();
      if (Col == 0) FWidth = std::max(FWidth, Item.size());
    } else {
      if (FSide.size() <= Col) FSide.resize(Col + 1);
      FSide[Col].Append(Item, FPieces);
    }
  }

  // Writes the list of Rows rows in place of the text; the block holds exactly the list after,
  // and room for the NUL that ends it on the clipboard.
  void WriteList(int32_t Rows, bool TabMode) {
    FRowCount = static_cast<size_t>(Rows);
    FTabMode = TabMode;
    for (auto& Lengths : FLengths) Lengths.resize(FRowCount);
    const uint64_t Size = ListSize();
    GatherColumns();
    FBlock.SetCapacity(std::max<int64_t>(FBlock.Capacity(), static_cast<int64_t>(Size) + 1));
    char* const Base = FBlock.Memory();
    char* At = Base + Size;
    if (FLengths.size() == 1) {
      const char* Label = Base + FFront;
      for (size_t R = FRowCount; R-- > 0;) {
        const uint16_t L = FLengths[0][R];
        Label -= L;
        *--At = '\n';
        At -= L;
        MoveItem(At, Label, L);
      }
    }
    for (size_t Col = FLengths.size(); Col-- > 1;) At = WriteColumn(Col, At);
    FBlock.SetCapacity(static_cast<int64_t>(Size) + 1);
    FBlock.SetSizeInPlace(static_cast<int64_t>(Size));
  }

private:
  // Megabytes for a large text: fresh pages cost more here than anything else done with them.
  void AddLengthColumn() {
    std::vector<uint16_t>& Lengths = FLengths.emplace_back();
    Lengths.reserve(FRows);
    AdviseHugePages(Lengths.data(), Lengths.capacity() * sizeof(uint16_t));
  }

  uint64_t ListSize() const {
    const size_t N = FLengths.size();
    if (N == 0) return 0;
    uint64_t Labels = 0, Entries = 0;
    for (uint16_t L : FLengths[0]) Labels += L;
    if (N == 1) return Labels + FRowCount;
    for (size_t Col = 1; Col < N; ++Col)
      for (uint16_t L : FLengths[Col]) Entries += L;
    const uint64_t LabelPart = FTabMode ? Labels + FRowCount : (FWidth + 1) * FRowCount;
    return (N - 1) * (LabelPart + FRowCount) + Entries;
  }

  // The further columns behind the labels and first entries, one after the other; the packed
  // items are no longer than the text, so they stay within its bytes, below the spare room.
  void GatherColumns() {
    FEnd = FFront;
    for (const TColumnBytes& Side : FSide) FEnd += Side.CopyTo(FBlock.Memory() + FEnd);
    FSide.clear();
    FPieces.FreeAll();
  }

  // Column Col's lines, last row first, ending at At; returns where they start. Each line is
  // written from its end, its entry moved before its label, as the two may lie under it.
  char* WriteColumn(size_t Col, char* At) {
    char* const Base = FBlock.Memory();
    const std::vector<uint16_t>& Labels = FLengths[0];
    const std::vector<uint16_t>& Firsts = FLengths[1];
    const std::vector<uint16_t>& Entries = FLengths[Col];
    const char* Pair = Base + FFront;
    const char* Entry = Base + FEnd;
    for (size_t R = FRowCount; R-- > 0;) {
      const uint16_t LabelLength = Labels[R], EntryLength = Entries[R];
      Pair -= LabelLength + Firsts[R];
      if (Col > 1) Entry -= EntryLength;
      else Entry = Pair + LabelLength;
      *--At = '\n';
      At -= EntryLength;
      MoveItem(At, Entry, EntryLength);
      if (FTabMode) {
        *--At = '\t';
      } else {
        const size_t Blanks = FWidth - LabelLength + 1;
        At -= Blanks;
        FillBlanks(At, Blanks);
      }
      At -= LabelLength;
      MoveItem(At, Pair, LabelLength);
    }
    FEnd = static_cast<uint64_t>(Entry - Base);
    return At;
  }

  THugeMemoryStream& FBlock;
  const size_t FRows;
  // Item lengths by column and row; items hold at most TTextStream::MaxToken bytes.
  std::vector<std::vector<uint16_t>> FLengths;
  static_assert(TTextStream::MaxToken <= UINT16_MAX);
  // The columns after the first two until the text is read.
  TPieces FPieces;
  std::vector<TColumnBytes> FSide;
  // End of the labels and first entries; end of the packed items not yet written out.
  uint64_t FFront = 0;
  uint64_t FEnd = 0;
  size_t FWidth = 0;
  size_t FRowCount = 0;
  bool FTabMode = false;
};

// Rows the text will give, at least: its line feeds, and a last line without one.
size_t RowsOf(THugeMemoryStream& Text) {
  const char* P = Text.Memory();
  if (!P) return 0;
  const auto Size = static_cast<size_t>(Text.GetSize());
  const char* End = static_cast<const char*>(std::memchr(P, '\0', Size));
  if (!End) End = P + Size;
  size_t Rows = 1;
  while ((P = static_cast<const char*>(std::memchr(P, '\n', static_cast<size_t>(End - P))))) {
    ++P;
    ++Rows;
  }
  return Rows;
}

// Lines of plain items are taken whole; the item reader has the rest.
int32_t ReadTable(TTextStream& Reader, TPackedTable& Table) {
  constexpr int MaxPlainItems = 64;
  std::string_view Items[MaxPlainItems];
  int32_t Row = 0;
  while (!Reader.AtEndOfFile()) {
    if (const int N = Reader.ReadPlainLine(Items, MaxPlainItems); N >= 0) {
      for (int Col = 0; Col < N; ++Col)
        if (!Items[Col].empty()) Table.Put(static_cast<size_t>(Col), Row, Items[Col]);
    } else {
      for (size_t Col = 0; !Reader.AtEndOfLine(); ++Col)
        if (Reader.GetFreeItem()) Table.Put(Col, Row, Reader.Token);
      Reader.NextLine();
    }
    ++Row;
  }
  return Row;
}

}  // namespace

bool ChooseTabMode(TTextStream& Reader) {
  Reader.Rewind();
  Reader.IncludeSpaces = false;
  int Items = 0, Tabs = 0;
  while (!Reader.AtEndOfFile() && Items < 20) {
    while (!Reader.AtEndOfLine()) {
      if (Reader.GetFreeItem()) ++Items;
      if (Reader.ItemTerminator() == '\t') ++Tabs;
    }
    Reader.NextLine();
  }
  return Tabs > 3;
}

void ReserveSquashBlock(TTextStream& Reader, int64_t TextBytes) {
  THugeMemoryStream& Block = Reader.UnderlyingStream();
  // The columns read aside are never more than the text; only the pages they take are used, and
  // the list takes those later. Without the room they go to the heap.
  try {
    Block.SetCapacity(2 * TextBytes);
  } catch (const std::bad_alloc&) {
    Block.SetCapacity(TextBytes);
  }
  AdviseHugePages(Block.Memory(), static_cast<size_t>(Block.Capacity()));
}

void SquashTable(TTextStream& Reader, size_t ExpectedRows) {
  const bool TabMode = ChooseTabMode(Reader);
  Reader.Rewind();
  Reader.IncludeSpaces = TabMode;
  THugeMemoryStream& Block = Reader.UnderlyingStream();
  TPackedTable Table(Block, ExpectedRows ? ExpectedRows : RowsOf(Block));
  const int32_t Rows = ReadTable(Reader, Table);
  Table.WriteList(Rows, TabMode);
  Reader.Seek(0, soEnd);
}
