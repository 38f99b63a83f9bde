/*
 * Fills one page buffer from both sides: row bytes grow down from the end, two-byte slots grow up
 * after the header. add() checks nothing, so fits() must have accepted the same length first.
 * bytes() fills in the header from the current counts.
 */
#include "tools/mkdb/data_page.h"

#include <algorithm>

#include "tools/mkdb/little_endian.h"

namespace tools::mkdb {

DataPage::DataPage(const JetFormat& format, std::uint32_t owner)
    : format_(format), owner_(owner), page_(format.pageSize, 0), rowsStart_(format.pageSize) {}

bool DataPage::fits(std::size_t rowLength) const {
  if (rowCount_ >= kMaxRowsPerPage) return false;
  // Includes the new row's own slot: with a 14-byte header the first row's slot ends at 16.
  const std::size_t slotsEnd = format_.dataHeaderSize + 2 * (rowCount_ + 1);
  return slotsEnd + rowLength <= rowsStart_;
}

int DataPage::add(std::span<const std::uint8_t> row) {
  rowsStart_ -= row.size();
  std::copy(row.begin(), row.end(), page_.begin() + static_cast<std::ptrdiff_t>(rowsStart_));
  putU16(page_.data() + format_.dataHeaderSize + 2 * static_cast<std::size_t>(rowCount_),
         static_cast<unsigned>(rowsStart_));
  return rowCount_++;
}

std::span<const std::uint8_t> DataPage::bytes() {
  std::uint8_t* page = page_.data();
  const std::size_t slotsEnd = format_.dataHeaderSize + 2 * rowCount_;
  putU8(page, 0x01);
  putU8(page + 1, 0x01);
  putU16(page + 2, static_cast<unsigned>(rowsStart_ - slotsEnd));  // free space
  putU32(page + 4, owner_);
  putU16(page + format_.dataRowCountOffset, static_cast<unsigned>(rowCount_));
  return page_;
}

void DataPage::clear() {
  // Zeroing keeps old row bytes out of the next page's free space.
  std::fill(page_.begin(), page_.end(), 0);
  rowCount_ = 0;
  rowsStart_ = page_.size();
}

}  // namespace tools::mkdb
