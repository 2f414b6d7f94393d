// The table of a squashed-table copy, kept compactly, and the list written from it.
#include "app/SquashedTable.h"

#include "app/TextStream.h"
#include "text/Huge.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A cell is its item's place and length, either in the text itself or, for the few items whose
// quotes were taken out, in a side text; a string each would take several times the text.
class TTable {
public:
  // Room for Rows rows in every column, so that a column is not copied while it grows (a guess
  // too small only costs those copies).
  TTable(const char* Text, size_t Rows) : FText(Text), FRows(Rows) {}

  void Put(size_t Col, int32_t Row, const TTextStream& Reader) {
    while (FColumns.size() <= Col) FColumns.emplace_back().reserve(FRows);
    std::vector<uint64_t>& Column = FColumns[Col];
    const auto R = static_cast<size_t>(Row);
    if (R >= Column.size()) Column.resize(R < FRows ? FRows : (R + 10) * 5 / 4);
    const std::string_view Item = Reader.Token;
    if (Reader.TokenInPlace()) {
      Column[R] = static_cast<uint64_t>(Item.data() - FText) << LengthBits | Item.size();
    } else {
      Column[R] = InSide | static_cast<uint64_t>(FSide.size()) << LengthBits | Item.size();
      FSide += Item;
    }
  }
  void SetRows(int32_t Rows) {
    for (auto& Column : FColumns) Column.resize(static_cast<size_t>(Rows));
  }
  size_t Columns() const { return FColumns.size(); }
  std::string_view Cell(size_t Col, int32_t Row) const {
    const uint64_t C = FColumns[Col][static_cast<size_t>(Row)];
    const char* Base = C & InSide ? FSide.data() : FText;
    return std::string_view(Base + ((C & ~InSide) >> LengthBits), static_cast<size_t>(C & LengthMask));
  }

private:
  // Items hold at most TTextStream::MaxToken bytes.
  static constexpr int LengthBits = 9;
  static constexpr uint64_t LengthMask = (uint64_t(1) << LengthBits) - 1;
  static constexpr uint64_t InSide = uint64_t(1) << 63;
  static_assert(TTextStream::MaxToken <= LengthMask);
  const char* FText;
  size_t FRows;
  std::string FSide;
  std::vector<std::vector<uint64_t>> FColumns;
};

// Writes the list of Rows rows into Out, of exactly the length it needs.
class TListWriter {
public:
  TListWriter(const TTable& Table, int32_t Rows, bool TabMode) : FTable(Table), FRows(Rows), FTabMode(TabMode) {
    if (Table.Columns() >= 2)
      for (int32_t Row = 0; Row < Rows; ++Row) FWidth = std::max(FWidth, Table.Cell(0, Row).size());
  }

  // One pass counts the bytes, the next writes them.
  uint64_t Size() {
    FOut = nullptr;
    FLength = 0;
    Write();
    return FLength;
  }
  void WriteInto(char* Out) {
    FOut = Out;
    FLength = 0;
    Write();
  }

private:
  void Put(std::string_view S) {
    if (FOut) std::memcpy(FOut + FLength, S.data(), S.size());
    FLength += S.size();
  }
  void Put(char C, size_t Count) {
    if (FOut) std::memset(FOut + FLength, C, Count);
    FLength += Count;
  }
  void Write() {
    const size_t N = FTable.Columns();
    if (N == 1)
      for (int32_t Row = 0; Row < FRows; ++Row) {
        Put(FTable.Cell(0, Row));
        Put('\n', 1);
      }
    for (size_t Col = 1; Col < N; ++Col)
      for (int32_t Row = 0; Row < FRows; ++Row) {
        const std::string_view Label = FTable.Cell(0, Row);
        Put(Label);
        if (FTabMode) Put('\t', 1);
        else Put(' ', FWidth - Label.size() + 1);
        Put(FTable.Cell(Col, Row));
        Put('\n', 1);
      }
  }

  const TTable& FTable;
  const int32_t FRows;
  const bool FTabMode;
  size_t FWidth = 0;
  char* FOut = nullptr;
  uint64_t FLength = 0;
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

// Whole lines until 20 items have been read: more than three ended by a TAB means tab mode.
bool ChooseTabMode(TTextStream& Reader) {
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

int32_t ReadTable(TTextStream& Reader, TTable& Table) {
  int32_t Row = 0;
  while (!Reader.AtEndOfFile()) {
    for (size_t Col = 0; !Reader.AtEndOfLine(); ++Col)
      if (Reader.GetFreeItem()) Table.Put(Col, Row, Reader);
    Reader.NextLine();
    ++Row;
  }
  Table.SetRows(Row);
  return Row;
}

}  // namespace

// The list goes into a block of its own, of its exact size, which then replaces the text.
void SquashTable(TTextStream& Reader) {
  Reader.Rewind();
  const bool TabMode = ChooseTabMode(Reader);
  Reader.Rewind();
  Reader.IncludeSpaces = TabMode;
  THugeMemoryStream& Out = Reader.UnderlyingStream();
  TTable Table(Out.Memory(), RowsOf(Out));
  const int32_t Rows = ReadTable(Reader, Table);
  TListWriter Writer(Table, Rows, TabMode);
  const uint64_t Size = Writer.Size();
  auto List = std::make_unique<TGHandle>();
  List->SetSize(Size);
  Writer.WriteInto(List->Base());
  Out.Buffer = std::move(List);
  Out.SetSize(static_cast<int64_t>(Size));
  Reader.Seek(0, soEnd);
}
