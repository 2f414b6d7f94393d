// What the build fixed: the version from the project, the build date and the build tools.
#pragma once

#include <cstdint>
#include <string>

// "0.1" from the project's version, its major and minor parts.
std::string BuildVersion();
// The patch part of the project's version, 0 when it has none.
int32_t BuildNumber();
// When the program was configured, "14 Dec 2026 9:05" in UTC; SOURCE_DATE_EPOCH, when set,
// gives the time instead, so the same source builds to the same bytes.
std::string BuildDate();
// " (gcc 12.2.0 x86_64-Linux)": compiler, its version, target processor and system.
std::string BuildToolTag();
