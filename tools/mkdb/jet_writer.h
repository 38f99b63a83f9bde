// The writer proper: streams the table's data pages to the file as rows
// arrive, then adds the usage maps, the catalog and the table definition.
//
// Page plan: 0 database header; 1 usage-map rows; 2 MSysObjects definition
// (readers start there); 3 MSysObjects data; 4.. the table's definition;
// then its data pages in row order, with long-value pages among them as
// memos need them; then its map pages, if any.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "tools/mkdb/agile_encryption.h"
#include "tools/mkdb/data_page.h"
#include "tools/mkdb/jet_format.h"
#include "tools/mkdb/long_values.h"
#include "tools/mkdb/mkdb.h"
#include "tools/mkdb/page_file.h"
#include "tools/mkdb/row_encoder.h"
#include "tools/mkdb/table_layout.h"
#include "tools/mkdb/text_encoding.h"

namespace tools::mkdb {

class TableWriter::Impl {
 public:
  // headerLine names the column header in errors (1 for a CSV, else 0).
  Impl(const std::filesystem::path& path, const std::vector<ColumnSpec>& columns,
       const WriteOptions& options, const std::string& tableName, int headerLine);

  std::size_t columnCount() const { return layout_.columns.size(); }
  void addRow(std::span<const CellView> cells, int line);
  void addRow(std::span<const Cell> cells, int line);
  void commit();

 private:
  std::uint32_t allocatePage();
  void finishDataPage();

  const JetFormat& format_;
  int codePage_;
  std::string password_;
  std::unique_ptr<AgileEncryption> encryption_;  // an ACE file's with a password
  TextEncoder text_;
  TableLayout layout_;
  TableLayout catalog_;
  std::vector<std::uint8_t> catalogRow_;
  std::uint32_t definitionPages_;
  std::uint32_t firstDataPage_;
  PageFile file_;
  std::uint32_t nextPage_;  // the next page number not yet handed out
  LongValueStore longValues_;
  RowEncoder encoder_;
  DataPage page_;
  std::vector<std::uint32_t> dataPages_;
  std::vector<CellView> views_;  // reused by addRow(Cell)
  std::uint32_t rowCount_ = 0;
};

}  // namespace tools::mkdb
