// How far a read of the directory file has got, for a progress display.
#pragma once

#include <cstdint>
#include <functional>

namespace store {

// The rows read so far, and the rows the file says its table holds (0 while
// unknown; a damaged file may send more or fewer). Called on the thread
// that reads, as rows arrive.
using ReadProgress = std::function<void(std::uint64_t rowsRead, std::uint64_t rowsExpected)>;

}  // namespace store
