/*
 * Packs byte strings into rows of shared pages and returns a pointer to each. store() cuts a value
 * into rows if it must, and addRow() puts them on the open page, replacing that page when it is
 * full. The open page stays in memory, so finish() has to follow the last store().
 */
#include "tools/mkdb/long_values.h"

#include <algorithm>
#include <utility>

#include "tools/mkdb/little_endian.h"

namespace tools::mkdb {

namespace {

// LVAL pages are data pages whose owner field reads "LVAL".
constexpr std::uint32_t kLvalMarker =
    'L' | 'V' << 8 | 'A' << 16 | static_cast<std::uint32_t>('L') << 24;
constexpr std::size_t kNextPointerSize = 4;

}  // namespace

LongValueStore::LongValueStore(
    const JetFormat& format, std::function<std::uint32_t()> allocatePage,
    std::function<void(std::uint32_t, std::span<const std::uint8_t>)> writePage)
    : format_(format),
      allocatePage_(std::move(allocatePage)),
      writePage_(std::move(writePage)),
      page_(format, kLvalMarker) {}

std::uint32_t LongValueStore::addRow(std::span<const std::uint8_t> row) {
  // A page number is taken only when a row needs it, so a store without values uses no page.
  if (page_.empty() || !page_.fits(row.size())) {
    finish();
    pageNumber_ = allocatePage_();
  }
  return pageNumber_ << 8 | static_cast<std::uint32_t>(page_.add(row));
}

// A chain is written from its last row back to its first, so that every row
// already knows where its successor went.
StoredLongValue LongValueStore::store(std::span<const std::uint8_t> bytes) {
  const auto maxRow = static_cast<std::size_t>(format_.maxRowLength);
  if (bytes.size() <= maxRow) return {addRow(bytes), false};
  const std::size_t perRow = maxRow - kNextPointerSize;
  // Rounds up: with 4056 bytes per row, 10000 bytes take 3 rows, the last holding 1888.
  const std::size_t rows = (bytes.size() + perRow - 1) / perRow;
  // The chain's last row carries 0 as its next pointer.
  std::uint32_t next = 0;
  for (std::size_t i = rows; i-- > 0;) {
    const std::size_t from = i * perRow;
    const std::size_t to = std::min(bytes.size(), from + perRow);
    chunk_.assign(kNextPointerSize, 0);
    putU32(chunk_.data(), next);
    chunk_.insert(chunk_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from),
                  bytes.begin() + static_cast<std::ptrdiff_t>(to));
    next = addRow(chunk_);
  }
  // The loop ended with row 0, so next points at the start of the chain.
  return {next, true};
}

void LongValueStore::finish() {
  if (page_.empty()) return;
  writePage_(pageNumber_, page_.bytes());
  page_.clear();
}

}  // namespace tools::mkdb
