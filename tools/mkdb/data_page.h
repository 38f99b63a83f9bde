// A data page being filled: rows packed from the page end downwards, one
// slot per row after the header, in the order they are added.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/mkdb/jet_format.h"

namespace tools::mkdb {

class DataPage {
 public:
  DataPage(const JetFormat& format, std::uint32_t owner);

  bool empty() const { return rowCount_ == 0; }
  int rowCount() const { return rowCount_; }
  bool fits(std::size_t rowLength) const;
  // Adds a row that fits(); returns its row number on the page.
  int add(std::span<const std::uint8_t> row);
  // The finished page (header completed).
  std::span<const std::uint8_t> bytes();
  // Starts over as an empty page.
  void clear();

 private:
  const JetFormat& format_;
  std::uint32_t owner_;
  std::vector<std::uint8_t> page_;
  int rowCount_ = 0;
  std::size_t rowsStart_;  // where the last row added begins
};

}  // namespace tools::mkdb
