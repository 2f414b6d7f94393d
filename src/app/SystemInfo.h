// The running system in one text for the about box: kernel, machine, processors, memory in use.
#pragma once

#include <cstdint>
#include <string>

// "8 cpus:Model Name 2400.000 MHz" from the text of /proc/cpuinfo: the count only when more
// than one processor is listed, then the first model name and the first speed.
std::string ProcessorText(const std::string& CpuInfo);

// Bytes the program's heaps of all threads hand out now.
uint64_t HeapBytesInUse();

// System name, release, version, machine, host name and processor text, each followed by a
// blank (worked out once per run); with ShowMemory then a line end and "Memory Used: N M".
std::string DetermineCPU(bool ShowMemory);
