#include "tools/mkdb/row_encoder.h"

#include <string>

#include "tools/mkdb/cell_values.h"
#include "tools/mkdb/little_endian.h"
#include "tools/mkdb/value_error.h"

namespace tools::mkdb {

namespace {

constexpr std::uint32_t kMemoInline = 0x80000000;
constexpr std::uint32_t kMemoOneRow = 0x40000000;
constexpr std::size_t kMemoHeaderSize = 12;
constexpr std::size_t kMaxMemoBytes = 0xFFFFFF;

}  // namespace

InputError rowError(const std::string& reason, RowOrigin origin, const std::string& column) {
  if (origin.line > 0) return InputError(reason, origin.line, column);
  return InputError("row " + std::to_string(origin.rowNumber) + ": " + reason, 0, column);
}

RowEncoder::RowEncoder(const TableLayout& layout, const JetFormat& format, TextEncoder& text,
                       LongValueStore* longValues)
    : layout_(layout),
      format_(format),
      text_(text),
      longValues_(longValues),
      maskBytes_(static_cast<int>((layout.columns.size() + 7) / 8)),
      fixed_(layout.fixedSize),
      mask_(maskBytes_) {
  varStarts_.reserve(layout.varCount);
  varData_.reserve(format.pageSize);
  row_.reserve(format.pageSize);
}

std::span<const std::uint8_t> RowEncoder::encode(std::span<const CellView> cells,
                                                 RowOrigin origin) {
  const auto fits = [&] { return row_.size() <= static_cast<std::size_t>(format_.maxRowLength); };
  memosOutside_ = false;
  encodeCells(cells, origin);
  if (!fits() && rowHasMemo_ && longValues_ != nullptr) {
    memosOutside_ = true;
    encodeCells(cells, origin);
  }
  if (!fits())
    throw rowError("the row takes " + std::to_string(row_.size()) +
                       " bytes and does not fit a page (at most " +
                       std::to_string(format_.maxRowLength) + ")",
                   origin, "");
  return row_;
}

void RowEncoder::encodeCells(std::span<const CellView> cells, RowOrigin origin) {
  std::fill(fixed_.begin(), fixed_.end(), 0);
  std::fill(mask_.begin(), mask_.end(), 0);
  varData_.clear();
  varStarts_.clear();
  rowHasMemo_ = false;
  for (const ColumnLayout& column : layout_.columns) {
    const CellView& cell = cells[column.number];
    if (!column.fixed) varStarts_.push_back(static_cast<int>(varData_.size()));
    if (cell.null) continue;
    mask_[column.number / 8] |= static_cast<std::uint8_t>(1u << (column.number % 8));
    try {
      if (column.fixed)
        encodeFixed(column, cell.text);
      else
        encodeVariable(column, cell.text);
    } catch (const ValueError& error) {
      throw rowError(error.what(), origin, column.name);
    }
  }
  try {
    assemble();
  } catch (const ValueError& error) {
    throw rowError(error.what(), origin, "");
  }
}

void RowEncoder::encodeFixed(const ColumnLayout& column, std::string_view text) {
  std::uint8_t* at = fixed_.data() + column.fixedOffset;
  switch (column.type) {
    case StoredType::Integer:
      putU16(at, static_cast<std::uint16_t>(parseInteger(text)));
      break;
    case StoredType::Long:
      putU32(at, static_cast<std::uint32_t>(parseLong(text)));
      break;
    case StoredType::Double:
      putF64(at, parseDouble(text));
      break;
    case StoredType::DateTime:
      putF64(at, parseDate(text));
      break;
    default:
      throw ValueError("not a fixed-length column");
  }
}

void RowEncoder::encodeVariable(const ColumnLayout& column, std::string_view text) {
  switch (column.type) {
    case StoredType::Text: {
      const std::size_t length = text_.append(text, varData_);
      if (length > static_cast<std::size_t>(kMaxTextChars))
        throw ValueError("a text of " + std::to_string(length) +
                         (format_.version == JetVersion::Jet3 ? " bytes" : " characters") +
                         "; a Text column holds at most " + std::to_string(kMaxTextChars));
      return;
    }
    case StoredType::Memo:
      encodeMemo(text);
      return;
    default:
      throw ValueError("this column type holds only NULL here");
  }
}

// A memo starts with its byte length and flags, a row pointer and 4 unused
// bytes: then its text (flag 0x80), or nothing when the text is in one
// long-value row (0x40) or a chain of them (no flag).
void RowEncoder::encodeMemo(std::string_view text) {
  memo_.clear();
  text_.append(text, memo_);
  if (memo_.size() > kMaxMemoBytes) throw ValueError("memo too long");
  rowHasMemo_ = rowHasMemo_ || !memo_.empty();
  const std::size_t header = varData_.size();
  varData_.resize(header + kMemoHeaderSize, 0);
  const auto bytes = static_cast<std::uint32_t>(memo_.size());
  if (!memosOutside_ || memo_.empty()) {
    putU32(varData_.data() + header, kMemoInline | bytes);
    varData_.insert(varData_.end(), memo_.begin(), memo_.end());
    return;
  }
  const StoredLongValue stored = longValues_->store(memo_);
  putU32(varData_.data() + header, (stored.chained ? 0 : kMemoOneRow) | bytes);
  putU32(varData_.data() + header + 4, stored.rowPointer);
}

// Row layout, in address order: column count, fixed area, variable data,
// then (when the table has variable columns) the end-of-data offset, the
// variable offsets last column first, and the variable count; the null
// mask (bit set = value present) ends the row.
void RowEncoder::assemble() {
  const int countSize = format_.countSize;
  const std::size_t columnCount = layout_.columns.size();
  row_.clear();
  row_.push_back(static_cast<std::uint8_t>(columnCount));
  if (countSize == 2) row_.push_back(static_cast<std::uint8_t>(columnCount >> 8));
  row_.insert(row_.end(), fixed_.begin(), fixed_.end());
  if (layout_.varCount > 0) {
    row_.insert(row_.end(), varData_.begin(), varData_.end());
    if (countSize == 2) {
      const std::size_t base = 2 + fixed_.size();
      const std::size_t trailer = row_.size();
      row_.resize(trailer + 2 * static_cast<std::size_t>(layout_.varCount + 2));
      std::uint8_t* at = row_.data() + trailer;
      putU16(at, static_cast<unsigned>(base + varData_.size()));
      for (int i = layout_.varCount - 1; i >= 0; --i)
        putU16(at += 2, static_cast<unsigned>(base + varStarts_[i]));
      putU16(at + 2, static_cast<unsigned>(layout_.varCount));
    } else {
      appendJet3Trailer();
    }
  }
  row_.insert(row_.end(), mask_.begin(), mask_.end());
}

// Jet 3 offsets are single bytes. Rows past 256 bytes carry a jump table:
// entry j holds the first variable column (or the end-of-data entry) at or
// past offset 256*(j+1). Readers size the table from the row length,
// (length-1)/256 entries, and drop the last one when the end-of-data offset
// itself lies below its boundary: that dummy entry is still written.
void RowEncoder::appendJet3Trailer() {
  const std::size_t base = 1 + fixed_.size();
  const int varCount = layout_.varCount;
  std::vector<std::size_t> offsets(varCount + 1);
  for (int i = 0; i < varCount; ++i) offsets[i] = base + varStarts_[i];
  const std::size_t endOfData = base + varData_.size();
  offsets[varCount] = endOfData;

  const std::size_t lengthWithoutJumps = endOfData + 1 + varCount + 1 + mask_.size();
  if (lengthWithoutJumps > static_cast<std::size_t>(format_.maxRowLength)) {
    // Too long for a page whatever the table says: only the length matters.
    row_.resize(lengthWithoutJumps - mask_.size(), 0);
    return;
  }
  std::size_t jumps = 0;
  for (;;) {
    const std::size_t next = (lengthWithoutJumps + jumps - 1) / 256;
    if (next == jumps) break;
    jumps = next;
  }
  const std::size_t needed = endOfData / 256;
  if (needed != jumps && needed + 1 != jumps)
    throw ValueError("the row's offset table is too long for a Jet 3 page");

  row_.push_back(static_cast<std::uint8_t>(endOfData));
  for (int i = varCount - 1; i >= 0; --i) row_.push_back(static_cast<std::uint8_t>(offsets[i]));
  for (std::size_t j = jumps; j-- > 0;) {
    std::uint8_t entry = 0xFF;  // the dummy entry
    if (j < needed) {
      int first = 0;
      while (offsets[first] < 256 * (j + 1)) ++first;
      entry = static_cast<std::uint8_t>(first);
    }
    row_.push_back(entry);
  }
  row_.push_back(static_cast<std::uint8_t>(varCount));
}

}  // namespace tools::mkdb
