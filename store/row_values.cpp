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
  asideRows_.push_back(static_cast<std::uint32_t>(row));
  asideValues_.push_back(value);
  // Eight bytes a row aside against four a row in the other form: past a
  // quarter of the rows, the other form is the smaller.
  if (asideRows_.size() > std::max(expectedRows_, rows_) / 4) ToOneNumberARow();
}

std::uint32_t RowValues::AsideValue(std::size_t row) const {
  const auto found = std::lower_bound(asideRows_.begin(), asideRows_.end(), row);
  return asideValues_[static_cast<std::size_t>(found - asideRows_.begin())];
}

void RowValues::ToOneNumberARow() {
  perRow_.reserve(std::max(expectedRows_, rows_));
  for (std::size_t row = 0; row < rows_; ++row) perRow_.push_back((*this)[row]);
  perRowForm_ = true;
  // Their room given back (= {} would keep it).
  begins_ = std::vector<std::uint64_t>();
  beganBefore_ = std::vector<std::uint32_t>();
  asideRows_ = std::vector<std::uint32_t>();
  asideValues_ = std::vector<std::uint32_t>();
}

}  // namespace store
