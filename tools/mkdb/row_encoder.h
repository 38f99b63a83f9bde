// Encodes one row of cells into the bytes a data page stores.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tools/mkdb/jet_format.h"
#include "tools/mkdb/long_values.h"
#include "tools/mkdb/table_layout.h"
#include "tools/mkdb/text_encoding.h"

namespace tools::mkdb {

// A cell seen without copying: NULL, or UTF-8 text.
struct CellView {
  bool null = true;
  std::string_view text;
};

// Where a row came from, for error messages.
struct RowOrigin {
  int line = 0;             // CSV line, 0 when none
  long long rowNumber = 0;  // 1-based
};

class RowEncoder {
 public:
  // longValues (may be null) takes memos that do not fit in their row.
  RowEncoder(const TableLayout& layout, const JetFormat& format, TextEncoder& text,
             LongValueStore* longValues = nullptr);

  // One cell per column. The bytes stay valid until the next call. Memos
  // stay in the row when the row then fits a page; otherwise every
  // non-empty memo of the row moves to long-value pages.
  // Throws InputError naming the row's line (or number) and the column.
  std::span<const std::uint8_t> encode(std::span<const CellView> cells, RowOrigin origin);

 private:
  void encodeCells(std::span<const CellView> cells, RowOrigin origin);
  void encodeFixed(const ColumnLayout& column, std::string_view text);
  void encodeVariable(const ColumnLayout& column, std::string_view text);
  void encodeMemo(std::string_view text);
  void assemble();
  void appendJet3Trailer();

  const TableLayout& layout_;
  const JetFormat& format_;
  TextEncoder& text_;
  LongValueStore* longValues_;
  bool memosOutside_ = false;  // this attempt moves memos to long-value pages
  bool rowHasMemo_ = false;
  int maskBytes_;
  std::vector<std::uint8_t> fixed_;    // the fixed area
  std::vector<std::uint8_t> varData_;  // variable data, in variable-index order
  std::vector<int> varStarts_;         // start of each variable column in varData_
  std::vector<std::uint8_t> mask_;
  std::vector<std::uint8_t> memo_;  // a memo's stored text
  std::vector<std::uint8_t> row_;
};

// "line 7" / "row 7" prefix for an error in this row.
InputError rowError(const std::string& reason, RowOrigin origin, const std::string& column);

}  // namespace tools::mkdb
