// TTextStream: an item reader over a memory stream it owns: items split by TABs (and, unless
// IncludeSpaces, by blanks), quoted items, line ends of any kind, and writing back into the same
// memory. Items are read straight from that memory, without a copy unless quotes change them.
#pragma once

#include "base/Streams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class THugeMemoryStream;

enum TPendingChar { pNone, pCharSaved, pNewline, pEOF };

class TTextStream : public TStream {
public:
  TTextStream();
  ~TTextStream() override;

  // Reading, writing and items share one position. Seeking to the start also forgets the
  // look-ahead.
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override;
  void SetSize(int64_t NewSize) override;
  THugeMemoryStream& UnderlyingStream() const { return *FUnderlying; }

  // Back to the start of the text, on line 1, column 0.
  void Rewind();
  // The next item of the current line into Token; true when it is not empty. A TAB with no item
  // before it is an empty item. Raises "Token too long" past MaxToken characters. Token stays
  // valid until the next item is read or the stream is written.
  bool GetFreeItem();
  // What ended the last item: the saved character, a line feed at a line end, else NUL.
  char ItemTerminator() const;
  // Whether Token lies in the underlying stream's memory, rather than in a copy quotes needed.
  bool TokenInPlace() const { return !FInScratch; }
  bool AtEndOfLine() const { return Pending == pNewline || Pending == pEOF; }
  bool AtEndOfFile() const { return Pending == pEOF; }
  // Skips the rest of the line with its line end (CR LF and LF CR are one); true when the text
  // has ended.
  bool NextLine();
  // A whole line of plain items at once, as GetFreeItem up to the line end and NextLine would
  // read it, for a large table's sake: called at a line's start (after Rewind or NextLine), it
  // puts the line's items in Items by column (an empty one for a column without), and stands
  // where NextLine would. Returns their count, or -1 with nothing read when the line needs the
  // item reader: a quote opening an item, a CR or NUL, a TAB in blank mode, an item of more than
  // MaxToken characters, more than Max items, no line feed, or a CR right after it.
  int ReadPlainLine(std::string_view* Items, int Max);
  void PutString(std::string_view S) { WriteBuffer(S.data(), static_cast<int64_t>(S.size())); }

  int32_t Line() const { return FLine; }
  int32_t Column() const { return FColumn; }

  std::string_view Token;
  TPendingChar Pending = pNone;
  char SavedChar = 0;
  // Blanks belong to items and only TABs split them.
  bool IncludeSpaces = false;
  // In error messages; "data file" when empty.
  std::string StreamName;
  static constexpr size_t MaxToken = 256;

private:
  // Takes the underlying stream's bytes as they are now for the reading that follows: it may
  // have been written or moved since the last item.
  void Look();
  // The next character into SavedChar (pCharSaved), or pEOF at a NUL or the end of the stream.
  void Advance();
  // The usual item, unquoted and within its line, read in one pass over the bytes. False, with
  // nothing consumed, when it needs the general reader: a quote, a separator or line end where
  // the item would start, the end of the text, or more than MaxToken characters.
  bool ReadPlainItem();
  // Past SavedChar, a blank, and the blanks after it.
  void SkipBlanks();
  // SavedChar, just read, onto the item.
  void Append();
  // The characters after SavedChar that belong to the item whatever follows (Quote: the open
  // quote, or 0).
  void AppendRun(char Quote);
  // Count bytes at Offset onto the item: they extend the item in place while they follow it, and
  // it moves into FScratch once they do not (a quote dropped, or a line end joined).
  void AppendBytes(int64_t Offset, size_t Count);
  size_t TokenLength() const { return FInScratch ? FScratch.size() : FTokenLength; }
  std::string_view CurrentToken() const;
  // The underlying stream's position, set from or into FPosition around its own operations.
  void SyncFrom();
  void SyncTo();

  std::unique_ptr<THugeMemoryStream> FUnderlying;
  const char* FData = nullptr;
  int64_t FLimit = 0;
  int32_t FLine = 1;
  int32_t FColumn = 0;
  bool FItemRead = false;
  int64_t FPosition = 0;
  int64_t FTokenStart = 0;
  size_t FTokenLength = 0;
  bool FInScratch = false;
  std::string FScratch;
};
