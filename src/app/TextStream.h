// TTextStream: an item reader over a memory stream it owns: items split by TABs (and, unless
// IncludeSpaces, by blanks), quoted items, line ends of any kind, and writing back into the same
// memory.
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

  // Reading goes through a buffer; writing and seeking go straight to the underlying stream and
  // drop the buffer. Seeking to the start also forgets the look-ahead.
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override;
  void SetSize(int64_t NewSize) override;
  THugeMemoryStream& UnderlyingStream() const { return *FUnderlying; }

  // Back to the start of the text, on line 1, column 0.
  void Rewind();
  // The next item of the current line into Token; true when it is not empty. A TAB with no item
  // before it is an empty item. Raises "Token too long" past MaxToken characters.
  bool GetFreeItem();
  // What ended the last item: the saved character, a line feed at a line end, else NUL.
  char ItemTerminator() const;
  bool AtEndOfLine() const { return Pending == pNewline || Pending == pEOF; }
  bool AtEndOfFile() const { return Pending == pEOF; }
  // Skips the rest of the line with its line end (CR LF and LF CR are one); true when the text
  // has ended.
  bool NextLine();
  void PutString(std::string_view S) { WriteBuffer(S.data(), static_cast<int64_t>(S.size())); }

  int32_t Line() const { return FLine; }
  int32_t Column() const { return FColumn; }

  std::string Token;
  TPendingChar Pending = pNone;
  char SavedChar = 0;
  // Blanks belong to items and only TABs split them.
  bool IncludeSpaces = false;
  // In error messages; "data file" when empty.
  std::string StreamName;
  static constexpr size_t MaxToken = 256;

private:
  // The next character into SavedChar (pCharSaved), or pEOF at a NUL or the end of the stream.
  void Advance();
  void Append(char C);
  // The characters after SavedChar that belong to the item whatever follows (Quote: the open
  // quote, or 0).
  void AppendRun(char Quote);
  void DropBuffer();

  std::unique_ptr<THugeMemoryStream> FUnderlying;
  int32_t FLine = 1;
  int32_t FColumn = 0;
  bool FItemRead = false;
  char FBuffer[65536];
  int64_t FBufferPos = 0;
  int64_t FBufferEnd = 0;
};
