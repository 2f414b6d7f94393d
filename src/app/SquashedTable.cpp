// The table of a squashed-table copy, kept compactly, and the list written from it.
#include "app/SquashedTable.h"

#include "app/TextStream.h"
#include "text/Huge.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Cells are offsets into one text holding every item, rather than a string each: a table of
// short items would otherwise take several times the memory of its text.
class TTable {
public:
  // Room for items of TextBytes in all and for Rows rows in every column, so that neither the
  // text nor a column is copied while it grows (a guess too small only costs those copies).
  TTable(size_t TextBytes, size_t Rows) : FRows(Rows) { FText.reserve(TextBytes); }

  void Put(size_t Col, int32_t Row, std::string_view Item) {
    while (FColumns.size() <= Col) FColumns.emplace_back().reserve(FRows);
    std::vector<uint64_t>& Column = FColumns[Col];
    const auto R = static_cast<size_t>(Row);
    if (R >= Column.size()) Column.resize((R + 10) * 5 / 4);
    Column[R] = static_cast<uint64_t>(FText.size()) << LengthBits | Item.size();
    FText += Item;
  }
  void SetRows(int32_t Rows) {
    for (auto& Column : FColumns) Column.resize(static_cast<size_t>(Rows));
  }
  size_t Columns() const { return FColumns.size(); }
  std::string_view Cell(size_t Col, int32_t Row) const {
    const uint64_t C = FColumns[Col][static_cast<size_t>(Row)];
    return std::string_view(FText).substr(static_cast<size_t>(C >> LengthBits), static_cast<size_t>(C & LengthMask));
  }

private:
  // Items hold at most TTextStream::MaxToken bytes.
  static constexpr int LengthBits = 9;
  static constexpr uint64_t LengthMask = (uint64_t(1) << LengthBits) - 1;
  static_assert(TTextStream::MaxToken <= LengthMask);
  size_t FRows;
  std::string FText;
  std::vector<std::vector<uint64_t>> FColumns;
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
      if (Reader.GetFreeItem()) Table.Put(Col, Row, Reader.Token);
    Reader.NextLine();
    ++Row;
  }
  Table.SetRows(Row);
  return Row;
}

}  // namespace

void SquashTable(TTextStream& Reader) {
  Reader.Rewind();
  const bool TabMode = ChooseTabMode(Reader);
  Reader.Rewind();
  Reader.IncludeSpaces = TabMode;
  THugeMemoryStream& Out = Reader.UnderlyingStream();
  TTable Table(static_cast<size_t>(Out.GetSize()), RowsOf(Out));
  const int32_t Rows = ReadTable(Reader, Table);
  Reader.Rewind();
  std::string Line;
  const size_t N = Table.Columns();
  if (N == 1) {
    for (int32_t Row = 0; Row < Rows; ++Row) {
      Line = Table.Cell(0, Row);
      Line += '\n';
      Reader.PutString(Line);
    }
  } else if (N >= 2) {
    size_t Width = 0;
    for (int32_t Row = 0; Row < Rows; ++Row) Width = std::max(Width, Table.Cell(0, Row).size());
    for (size_t Col = 1; Col < N; ++Col)
      for (int32_t Row = 0; Row < Rows; ++Row) {
        const std::string_view Label = Table.Cell(0, Row);
        Line = Label;
        if (TabMode) Line += '\t';
        else Line.append(Width - Label.size() + 1, ' ');
        Line += Table.Cell(Col, Row);
        Line += '\n';
        Reader.PutString(Line);
      }
  }
  Out.SetSize(Out.Seek(0, soCurrent));
}
