// Memory advice for large fresh blocks: huge pages where the kernel offers them.
#pragma once

#include <cstddef>

// Asks for transparent huge pages over the whole 2 MiB frames of Data[0, Size), which must not
// have been touched yet: filling a gigabyte then takes hundreds of times fewer page faults. A
// kernel without them, or with them turned off, refuses and the block keeps small pages.
void AdviseHugePages(void* Data, size_t Size);
