// A large table is read by several reader processes side by side, each
// sending one share of the table's data pages (frame_format.h) and each
// decoded on a thread of its own into a table of its own; the shares' tables
// are then joined in page order, which is the table's own order, without
// copying their text. Any share that fails fails the whole read, with that
// share's cause; the others are stopped at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "store/directory_table.h"
#include "store/reading/read_directory.h"
#include "store/store_error.h"

namespace store::reading {

// How many shares to read a file of `bytes` in: one per core this process
// may run on (at most kMaxShares), and one for a small file, where starting
// more readers costs more than it saves.
inline constexpr std::uint32_t kMaxShares = 8;
inline constexpr std::uint64_t kBytesPerShare = 4ull << 20;
std::uint32_t SharesFor(std::uint64_t bytes);

// One share to read: the `index`-th (0-based) of `count`.
struct Share {
  std::uint32_t index = 0;
  std::uint32_t count = 1;
  const std::atomic<bool>* stop = nullptr;          // true: give up at once
  std::atomic<std::uint64_t>* rowsOfAll = nullptr;  // the rows all shares hold
  ReadProgress progress;                            // this share's rows so far
};

struct ShareRead {
  DirectoryTable table;
  std::uint64_t rowsExpected = 0;  // the table's own count, 0 when not sent
};

// Thrown by a share's read that was stopped before it finished: the read
// was cancelled, or another share failed.
class ShareStopped : public StoreError {
 public:
  using StoreError::StoreError;
};

// Reads one share; throws StoreError.
using ReadOneShare = std::function<ShareRead(const Share&)>;

// Reads `count` shares side by side and joins them. Progress and the
// request's cancel flag are looked at on the calling thread.
DirectoryTable ReadInShares(const ReadRequest& request, std::uint32_t count,
                            const ReadOneShare& readOne);

}  // namespace store::reading
