// Fuzzing the squashed-table reader: any bytes as the selected text. "Token too long" is the one
// error it may raise; the list it makes never holds a NUL.
#include "app/SquashedTable.h"
#include "app/TextStream.h"
#include "base/Exceptions.h"
#include "text/Huge.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TTextStream Reader;
  Reader.WriteBuffer(Data, static_cast<int64_t>(Size));
  Reader.PutString(std::string_view("\0", 1));
  try {
    SquashTable(Reader);
  } catch (const EReportException&) {
    return 0;
  }
  THugeMemoryStream& Out = Reader.UnderlyingStream();
  if (Out.GetSize() > 0 && std::memchr(Out.Memory(), 0, static_cast<size_t>(Out.GetSize()))) std::abort();
  return 0;
}
