#include "store/row_values.h"

#include <algorithm>

namespace store {

RowValues::RowValues(std::size_t rows) : expectedRows_(rows) {
  begins_.reserve((rows + 63) / 64);
  beganBefore_.reserve((rows + 63) / 64);
}

void RowValues::Append(std::uint32_t value) {
  const std::size_t row = rows_++;
  if (perRowForm_) {
    perRow_.push_back(value);
    return;
  }
  if (row % 64 == 0) {
    begins_.push_back(0);
    beganBefore_.push_back(begun_);
  }
  if (value == begun_) {
    begins_.back() |= std::uint64_t{1} << (row % 64);
    ++begun_;
    return;
  }
  aside_.push_back(value);
  // Past half the rows aside, the other form is hardly larger and reads
  // faster.
  if (aside_.size() > std::max(expectedRows_, rows_) / 2) ToOneNumberARow();
}

void RowValues::ToOneNumberARow() {
  perRow_.reserve(std::max(expectedRows_, rows_));
  for (std::size_t row = 0; row < rows_; ++row) perRow_.push_back((*this)[row]);
  perRowForm_ = true;
  // Their room given back (= {} would keep it).
  begins_ = std::vector<std::uint64_t>();
  beganBefore_ = std::vector<std::uint32_t>();
  aside_ = std::vector<std::uint32_t>();
}

}  // namespace store
