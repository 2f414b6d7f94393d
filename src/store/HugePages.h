// Memory advice for large fresh blocks: huge pages where the kernel offers them.
#pragma once

#include <cstddef>

// Asks for transparent huge pages over the whole 2 MiB frames of Data[0, Size), which must not
// have been touched yet: filling a gigabyte then takes hundreds of times fewer page faults. A
// kernel without them, or with them turned off, refuses and the block keeps small pages.
void AdviseHugePages(void* Data, size_t Size);
// Transparent huge pages exist and are not turned off.
bool HugePagesOffered();
// Advises the whole pages of Data[0, Size) to take huge pages, or small ones outright: where
// huge pages are the default, leaving a range unadvised would not give small ones.
void AdvisePageSize(void* Data, size_t Size, bool Huge);

// The frame of a transparent huge page.
constexpr size_t HugeFrameBytes = size_t(2) << 20;
// Fresh memory of whole, aligned frames for at least Size bytes (rounded up to the room it has),
// with huge pages asked for; freed with std::free. Where a block begins or ends inside a frame,
// that frame is mapped page by page, and on some virtual machines each such fault costs as much
// as filling a huge page. Null when the memory cannot be had.
void* AllocateHugeFrames(size_t& Size);
// Whole aligned frames (Size a multiple of HugeFrameBytes) mapped from the system, with huge
// pages asked for, and given back to it by UnmapHugeFrames at once. From the heap, a freed
// frame-aligned allocation leaves gaps that small ones fill, and a process that keeps freeing
// them and asking for more grows without end. Null when the memory cannot be had.
void* MapHugeFrames(size_t Size);
void UnmapHugeFrames(void* Frames, size_t Size);
// Maps in the pages of Data[0, Size), whole pages, as writes would, without changing their bytes;
// false where the kernel cannot (before Linux 5.14), and the first writes then take the faults.
bool MapInPages(void* Data, size_t Size);
// Gives the whole pages inside Data[0, Size) of such a mapping back to the system, which reads
// them as zeros after; the mapping stays.
void DiscardPages(void* Data, size_t Size);
