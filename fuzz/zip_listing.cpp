// Fuzzes the ZIP listing Paste Special makes of clipboard bytes: any input gives a listing, no
// archive, or one of the listing's own errors, and never reads or writes outside its data.
#include "app/ZipListing.h"
#include "app/ZipLoader.h"

#include "base/Exceptions.h"
#include "base/Streams.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TStringStream Archive(std::string(reinterpret_cast<const char*>(Data), Size));
  TStringStream Listing;
  // Small enough that claimed sizes cannot exhaust the fuzzer's memory, large enough for the seeds.
  constexpr int64_t Limit = 16 << 20;
  try {
    WriteZipListing(Archive, Listing, Limit);
  } catch (const EReportException&) {
  } catch (const ERangeError&) {
  }
  return 0;
}
