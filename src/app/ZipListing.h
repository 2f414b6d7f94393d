// The text Paste Special makes of a ZIP archive: "Zip Format", then for each member "File: ",
// its name and its content, each followed by a line feed.
#pragma once

#include "base/Streams.h"

#include <climits>
#include <cstdint>

// The most one clipboard transfer carries: a listing beyond it can only come from an archive
// that unpacks to far more than it holds.
constexpr int64_t MaxListingSize = INT_MAX;

// After the name of a member whose local header or data is missing, out of place or overlapping
// another, or whose data does not inflate to its declared size; such a member shows no content.
inline constexpr char ZipDamagedMarker[] = " [damaged]";
// After the name of a member whose content does not have the CRC-32 the archive gives.
inline constexpr char ZipCrcMarker[] = " [CRC mismatch]";
// The last line when the directory cannot hold its members or an entry of it is cut short.
inline constexpr char ZipDamagedArchiveLine[] = "[damaged archive]";

// Writes the listing of Data to Out; false, with nothing written, when Data holds no ZIP end
// record. A member that would take the listing past Limit raises EReportException naming it
// before its content is read; a central directory offset beyond 2 GiB raises ERangeError.
bool WriteZipListing(TStream& Data, TStream& Out, int64_t Limit = MaxListingSize);
