// What marvelan-reader does to itself before it touches the file: a fault in
// reading a hostile file must cost no more than this process, so it
// caps its memory and CPU time, may create no file and no process, dumps no
// core and dies with the thread that started it (Linux sends the death
// signal when that thread ends; the window's side waits for the reader on
// that very thread, so the two end together).
#pragma once

#include <cstdint>
#include <string>

namespace store::reader {

struct SelfLimits {
  std::uint64_t addressSpaceBytes = 1ull << 30;
  std::uint64_t cpuSeconds = 120;
};

// Empty on success, else what could not be set.
std::string ApplySelfLimits(const SelfLimits& limits);

}  // namespace store::reader
