// Peak resident memory of this process and of its finished children.
#pragma once

#include <cstdint>

namespace bench {

// VmHWM of this process, in bytes.
std::uint64_t PeakResidentBytes();

// VmRSS of this process now, in bytes.
std::uint64_t ResidentBytes();

// The largest ru_maxrss among this process's waited-for children, in bytes
// (the reader processes).
std::uint64_t PeakChildResidentBytes();

}  // namespace bench
