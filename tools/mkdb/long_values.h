// Memo values too long to stay in their row go to long-value (LVAL) pages:
// one LVAL row when it fits a page, otherwise a chain of rows that each
// begin with the row pointer of the next.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "tools/mkdb/data_page.h"
#include "tools/mkdb/jet_format.h"

namespace tools::mkdb {

struct StoredLongValue {
  std::uint32_t rowPointer;  // page << 8 | row of the (first) LVAL row
  bool chained;
};

class LongValueStore {
 public:
  // allocatePage hands out a fresh page number; writePage stores a page.
  LongValueStore(const JetFormat& format, std::function<std::uint32_t()> allocatePage,
                 std::function<void(std::uint32_t, std::span<const std::uint8_t>)> writePage);

  StoredLongValue store(std::span<const std::uint8_t> bytes);
  // Writes the page being filled, if any.
  void finish();

 private:
  std::uint32_t addRow(std::span<const std::uint8_t> row);

  const JetFormat& format_;
  std::function<std::uint32_t()> allocatePage_;
  std::function<void(std::uint32_t, std::span<const std::uint8_t>)> writePage_;
  DataPage page_;
  std::uint32_t pageNumber_ = 0;
  std::vector<std::uint8_t> chunk_;
};

}  // namespace tools::mkdb
