// The list of a selected table made from the document's lines in two readings: the first finds
// the table's shape and where each row's items lie, the second writes every line of the list
// once, straight to its place in a block of the list's exact size.
#include "app/SquashedArea.h"

#include "app/ItemMoves.h"
#include "app/PlainLine.h"
#include "app/SquashedTable.h"
#include "app/TextStream.h"
#include "store/HugePages.h"
#include "text/Huge.h"
#include "text/LogControl.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int MaxItems = 64;

// Calls Row(start, end of its run, line end) for each row of the area, a line of a run: the last
// line of an area without a line feed after it is a row only when it holds something. Row sets
// where its line ends.
template <class TRow>
void ForEachRow(const TLog& Log, const TCharRect& R, bool Column, TRow&& Row) {
  Log.WalkAreaRuns(R, Column, [&](std::string_view Run, bool LineFeed) {
    const char* P = Run.data();
    const char* const End = P + Run.size();
    for (;;) {
      if (P == End && !LineFeed) return true;
      const char* LineEnd = nullptr;
      Row(P, End, LineEnd);
      if (LineEnd == End) return true;
      P = LineEnd + 1;
    }
  });
}

// Where each row's items lie, kept from the first reading for the second: per row the item
// count, each item's distance from the end of the one before (or from the line's start) and its
// length, and the distance from the last item to the line's end. In a line shorter than 255
// bytes each number is a byte; in a longer one, whose count has its top bit set, it takes bytes
// of 255 before the byte of the rest. A row whose items lie as the row before's, from its
// start, is a single byte: Same.
class TRowShapes {
public:
  // Bytes: what the shapes are expected to take, to have at once in huge pages; they take more
  // room only for rows of many short items.
  explicit TRowShapes(size_t Bytes) {
    FSize = std::max(Bytes, size_t(1) << 20);
    FData = static_cast<unsigned char*>(AllocateHugeFrames(FSize));
    if (!FData) throw std::bad_alloc();
  }
  ~TRowShapes() { std::free(FData); }

  static constexpr unsigned char Long = 0x80, Same = 0x7f;

  // Room for Bytes more shapes' bytes, of which Take takes those written.
  unsigned char* Room(size_t Bytes) {
    if (FSize - FUsed < Bytes) Grow(Bytes);
    return FData + FUsed;
  }
  void Take(size_t Bytes) { FUsed += Bytes; }
  static void PutNumber(unsigned char*& Out, size_t V) {
    for (; V >= 255; V -= 255) *Out++ = 255;
    *Out++ = static_cast<unsigned char>(V);
  }

  // A short row's shape at Offset among the shapes' bytes.
  const unsigned char* At(size_t Offset) const { return FData + Offset; }
  size_t Used() const { return FUsed; }

  // The items of the next row, which starts at Line; returns their count, where it ends and
  // whether all are shorter than 16 bytes. Items hold those of the row before, as far as its
  // count, as Get left them: a row that is the Same takes them moved to its line.
  int Get(const char* Line, std::string_view* Items, const char*& LineEnd, bool& Short) {
    if (FData[FRead] == Same) {
      ++FRead;
      const std::ptrdiff_t Moved = Line - FLine;
      for (int I = 0; I < FCount; ++I) Items[I] = std::string_view(Items[I].data() + Moved, Items[I].size());
      FLine = Line;
      LineEnd = Line + FLineLength;
      Short = FShort;
      return FCount;
    }
    if (FData[FRead] & Long) return GetNumbers<size_t>(Line, Items, LineEnd, Short);
    return GetNumbers<uint8_t>(Line, Items, LineEnd, Short);
  }

private:
  static_assert(MaxItems < Same && Same < Long);

  template <class TNumber>
  int GetNumbers(const char* Line, std::string_view* Items, const char*& LineEnd, bool& Short) {
    const unsigned char* In = FData + FRead;
    const int N = *In++ & ~Long;
    const char* P = Line;
    size_t Lengths = 0;
    for (int I = 0; I < N; ++I) {
      P += GetNumber<TNumber>(In);
      const size_t Length = GetNumber<TNumber>(In);
      Lengths |= Length;
      Items[I] = std::string_view(P, Length);
      P += Length;
    }
    LineEnd = P + GetNumber<TNumber>(In);
    Short = Lengths < 16;
    FRead = static_cast<size_t>(In - FData);
    FLine = Line;
    FCount = N;
    FLineLength = static_cast<size_t>(LineEnd - Line);
    FShort = Short;
    return N;
  }

  void Grow(size_t Bytes) {
    const size_t Size = std::max(FSize * 2, FUsed + Bytes);
    void* P = std::realloc(FData, Size);
    if (!P) throw std::bad_alloc();
    FData = static_cast<unsigned char*>(P);
    FSize = Size;
  }
  template <class TNumber>
  static size_t GetNumber(const unsigned char*& In) {
    size_t V = 0;
    if constexpr (sizeof(TNumber) > 1)
      for (; *In == 255; ++In) V += 255;
    return V + *In++;
  }

  unsigned char* FData = nullptr;
  size_t FSize = 0;
  size_t FUsed = 0;
  size_t FRead = 0;
  // The row before, for one that is the Same.
  const char* FLine = nullptr;
  int FCount = 0;
  size_t FLineLength = 0;
  bool FShort = false;
};

// The table's shape: columns (up to the last one with an item), rows, the widest label and the
// bytes of each column's items.
struct TTableShape {
  int Columns = 0;
  size_t Rows = 0;
  size_t Width = 0;
  uint64_t Bytes[MaxItems] = {};

  // Bytes of column C's lines in the list (of the single column's, when there is one).
  uint64_t ListBytes(int C, bool TabMode) const {
    if (Columns == 1) return Bytes[0] + Rows;
    const uint64_t Label = TabMode ? Bytes[0] + Rows : (Width + 1) * Rows;
    return Label + Bytes[C] + Rows;
  }
};

// The first reading's notes of each row of a run: its shape, among the rows', and the table's.
// The items of rows that are the same as the one before are added to the columns' bytes in one
// go, at the next row that is not, and at the run's end.
class TShapeReading {
public:
  TShapeReading(TRowShapes& Shapes, TTableShape& Shape) : FShapes(Shapes), FShape(Shape) {}
  ~TShapeReading() { AddRepeats(); }
  TShapeReading(const TShapeReading&) = delete;
  TShapeReading& operator=(const TShapeReading&) = delete;

  void Repeat(const char*, const char*) {
    *FShapes.Room(1) = TRowShapes::Same;
    FShapes.Take(1);
    ++FRepeats;
  }
  void Start(const char* Line, const char* LineEnd) {
    AddRepeats();
    FLength = static_cast<size_t>(LineEnd - Line);
    FAt = 0;
    FLast = 0;
    // A row's numbers add up to its length, each takes a byte more than its 255s; in a line
    // shorter than 255 bytes every number is one byte.
    if (FLength >= 255) FOut = FShapes.Room(FLength / 255 + 2 * MaxItems + 2) + 1;
    else FOut = FShapes.Room(2 * MaxItems + 2);
  }
  void Item(int I, size_t From, size_t Length) {
    // A short line's numbers go straight to their places: noted aside and then moved as 16
    // bytes, they were read back before the byte stores had landed, which held up every row.
    if (FLength < 255) {
      FOut[2 * I + 1] = static_cast<unsigned char>(From - FAt);
      FOut[2 * I + 2] = static_cast<unsigned char>(Length);
    } else {
      TRowShapes::PutNumber(FOut, From - FAt);
      TRowShapes::PutNumber(FOut, Length);
    }
    FAt = From + Length;
    FShape.Bytes[I] += Length;
    if (Length > 0) FLast = I + 1;
    if (I == 0) FShape.Width = std::max(FShape.Width, Length);
  }
  void End(int N) {
    ++FShape.Rows;
    FShape.Columns = std::max(FShape.Columns, FLast);
    if (FLength < 255) {
      FRow = FShapes.Used();
      FOut[0] = static_cast<unsigned char>(N);
      FOut[2 * N + 1] = static_cast<unsigned char>(FLength - FAt);
      FShapes.Take(2 * static_cast<size_t>(N) + 2);
    } else {
      TRowShapes::PutNumber(FOut, FLength - FAt);
      unsigned char* Row = FShapes.Room(0);
      *Row = static_cast<unsigned char>(N | TRowShapes::Long);
      FShapes.Take(static_cast<size_t>(FOut - Row));
    }
  }

private:
  // Rows are the same only as one shorter than 64 bytes, whose shape is a short row's.
  void AddRepeats() {
    if (!FRepeats) return;
    FShape.Rows += FRepeats;
    const unsigned char* Row = FShapes.At(FRow);
    for (int I = 0; I < Row[0]; ++I) FShape.Bytes[I] += Row[2 * I + 2] * FRepeats;
    FRepeats = 0;
  }

  TRowShapes& FShapes;
  TTableShape& FShape;
  size_t FLength = 0, FAt = 0;
  int FLast = 0;
  unsigned char* FOut = nullptr;
  // Where the last short row's shape is, and how many rows after it were the same.
  size_t FRow = 0;
  size_t FRepeats = 0;
};

// The mode, read by the item reader from a copy of the text's start in the reader's block: as
// much of it as the reading takes, which stops at the end of a line once 20 items are read.
bool ChooseAreaMode(const TLog& Log, const TCharRect& R, bool Column, TTextStream& Reader) {
  for (size_t Want = size_t(64) << 10;; Want *= 4) {
    Reader.SetSize(0);
    bool Whole = true;
    Log.WalkAreaRuns(R, Column, [&](std::string_view Run, bool LineFeed) {
      const auto Room = Want - static_cast<size_t>(Reader.GetSize());
      if (Run.size() + LineFeed > Room) {
        Reader.PutString(Run.substr(0, Room));
        return Whole = false;
      }
      Reader.PutString(Run);
      if (LineFeed) Reader.PutString("\n");
      return true;
    });
    Reader.PutString(std::string_view("", 1));
    const bool TabMode = ChooseTabMode(Reader);
    // A reading that met the copy's end might have gone on in the whole text.
    if (Whole || !Reader.AtEndOfFile()) return TabMode;
  }
}

// A label shorter than 16 bytes and Fill after it, 32 bytes in all, made in registers: put
// together in memory, its 16-byte pieces are read back before the stores that wrote them have
// landed, which holds up each row for longer than its moves take.
class THead {
public:
  THead(std::string_view Label, char Fill) {
#ifdef __SSE2__
    const __m128i Places = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i InLabel = _mm_cmplt_epi8(Places, _mm_set1_epi8(static_cast<char>(Label.size())));
    FFill = _mm_set1_epi8(Fill);
    const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Label.data()));
    FLabel = _mm_or_si128(_mm_and_si128(InLabel, Bytes), _mm_andnot_si128(InLabel, FFill));
#else
    std::memcpy(FBytes, Label.data(), 16);
    std::memset(FBytes + Label.size(), Fill, sizeof FBytes - Label.size());
#endif
  }
  void Put(char* To) const {
#ifdef __SSE2__
    _mm_storeu_si128(reinterpret_cast<__m128i*>(To), FLabel);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(To + 16), FFill);
#else
    std::memcpy(To, FBytes, sizeof FBytes);
#endif
  }

private:
#ifdef __SSE2__
  __m128i FLabel, FFill;
#else
  char FBytes[32];
#endif
};

// Each column's lines follow the ones before, from where the column starts. Most labels and
// entries are short and lie well inside their line's run, and are then moved as 16 bytes
// whatever their length: the bytes past an item are written over by what follows it, which the
// last 64 lines of each column leave alone (they are at least a byte each, and the moves of a
// line reach less than 48 bytes past its start).
class TListWriter {
public:
  TListWriter(char* Base, const TTableShape& Shape, bool TabMode)
      : FColumns(Shape.Columns), FWidth(Shape.Width), FTabMode(TabMode),
        FRoomyRows(Shape.Rows > 64 ? Shape.Rows - 64 : 0) {
    char* P = Base;
    for (int C = FColumns == 1 ? 0 : 1; C < FColumns; ++C) {
      FAt[C] = P;
      P += Shape.ListBytes(C, TabMode);
    }
  }

  // The next row's items, N of them; Roomy: that 16 bytes can be read from each, and none is longer.
  void Row(std::string_view* Items, int N, bool Roomy) {
    for (int C = N; C < FColumns; ++C) Items[C] = None();
    const std::string_view Label = N > 0 ? Items[0] : None();
    if (FRow++ < FRoomyRows && Roomy && FWidth - Label.size() < 16) {
      if (FColumns == 1) return Line<true>(FAt[0], None(), Label);
      // The label's bytes and the separator are the same in each column's line: taken once,
      // ahead of the stores, which as far as the compiler knows might change them.
      const THead Head(Label, FTabMode ? '\t' : ' ');
      const size_t HeadLength = Label.size() + (FTabMode ? 1 : FWidth - Label.size() + 1);
      const int Columns = FColumns;
      for (int C = 1; C < Columns; ++C) {
        const std::string_view Entry = Items[C];
        char* A = FAt[C];
        // Each column is a stream of stores of its own into fresh memory, more streams than
        // the processor follows well by itself.
        __builtin_prefetch(A + 512, 1);
        Head.Put(A);
        A += HeadLength;
        std::memcpy(A, Entry.data(), 16);
        A += Entry.size();
        *A++ = '\n';
        FAt[C] = A;
      }
    } else {
      if (FColumns == 1) return Line<false>(FAt[0], None(), Label);
      for (int C = 1; C < FColumns; ++C) Line<false>(FAt[C], Label, Items[C]);
    }
  }

private:
  // An empty item that may be read as 16 bytes.
  static std::string_view None() {
    static constexpr char Nothing[16] = {};
    return {Nothing, 0};
  }

  // A line at At: the label, its separator and the entry; a single column's lines hold
  // only the entry.
  template <bool Roomy>
  [[gnu::always_inline]] void Line(char*& At, std::string_view Label, std::string_view Entry) {
    char* A = At;
    const size_t Pad = FWidth - Label.size() + 1;
    if constexpr (Roomy) std::memcpy(A, Label.data(), 16);
    else MoveItem(A, Label.data(), Label.size());
    A += Label.size();
    if (FColumns > 1 && FTabMode) *A++ = '\t';
    if (FColumns > 1 && !FTabMode) {
      if constexpr (Roomy) std::memcpy(A, Blanks, 16);
      else FillBlanks(A, Pad);
      A += Pad;
    }
    if constexpr (Roomy) std::memcpy(A, Entry.data(), 16);
    else MoveItem(A, Entry.data(), Entry.size());
    A += Entry.size();
    *A++ = '\n';
    At = A;
  }

  const int FColumns;
  const size_t FWidth;
  const bool FTabMode;
  const size_t FRoomyRows;
  size_t FRow = 0;
  char* FAt[MaxItems] = {};
};

}  // namespace

bool SquashArea(const TLog& Log, const TCharRect& R, bool Column, TTextStream& Reader) {
  const bool TabMode = ChooseAreaMode(Log, R, Column, Reader);
  std::string_view Items[MaxItems];
  // A byte for the count and two for each item mostly, which are seldom fewer than three bytes.
  TRowShapes Shapes(static_cast<size_t>(Log.SaveAreaToStream(nullptr, R, Column)) * 2 / 3);
  TTableShape Shape;
  // A run's rows are its lines, the last of an area without a line feed after it only when it
  // holds something.
  bool Plain = true;
  Log.WalkAreaRuns(R, Column, [&](std::string_view Run, bool LineFeed) {
    TShapeReading Reading(Shapes, Shape);
    return Plain = SplitPlainLines(Run, TabMode, LineFeed, Items, MaxItems, Reading);
  });
  if (!Plain) {
    Reader.SetSize(0);
    return false;
  }
  uint64_t ListBytes = 0;
  for (int C = Shape.Columns == 1 ? 0 : 1; C < Shape.Columns; ++C) ListBytes += Shape.ListBytes(C, TabMode);
  THugeMemoryStream& Block = Reader.UnderlyingStream();
  Block.SetSize(0);
  if (ListBytes > 0) {
    // With room for the NUL that ends the text on the clipboard, so that on the way there the
    // block is only cut to the list and its NUL, not cut to the list and grown by a byte.
    size_t Size = ListBytes + 1;
    char* const Base = static_cast<char*>(AllocateHugeFrames(Size));
    if (!Base) throw std::bad_alloc();
    Block.Buffer->Adopt(Base, Size);
    TListWriter Writer(Base, Shape, TabMode);
    ForEachRow(Log, R, Column, [&](const char* Line, const char* RunEnd, const char*& LineEnd) {
      bool Short = false;
      // The text's second reading, beside the shapes' and the columns' streams: asked for ahead.
      __builtin_prefetch(Line + 1024);
      const int N = Shapes.Get(Line, Items, LineEnd, Short);
      Writer.Row(Items, N, Short && RunEnd - LineEnd >= 16);
    });
    Block.SetSizeInPlace(static_cast<int64_t>(ListBytes));
  }
  Reader.Seek(0, soEnd);
  return true;
}
