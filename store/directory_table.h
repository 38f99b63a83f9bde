// The table `tel` as read from the directory file: column names, and rows of
// UTF-8 text cells that are either a value or NULL. Cells of number and date
// columns are already in the text form for the user's locale.
//
// Built once per read and then only read (cursors share it), so it is safe to
// hand a finished table from the thread that read it to the UI thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/frames/column_kind.h"

namespace store {

using frames::ColumnKind;

struct TableColumn {
  std::string name;
  ColumnKind kind = ColumnKind::Text;
};

class DirectoryTable {
 public:
  DirectoryTable();
  explicit DirectoryTable(std::vector<TableColumn> columns);
  DirectoryTable(DirectoryTable&&) noexcept;
  DirectoryTable& operator=(DirectoryTable&&) noexcept;
  ~DirectoryTable();

  // Building: a row is `columnCount()` cells, in column order.
  void AppendRow(const std::vector<std::optional<std::string_view>>& cells);

  const std::vector<TableColumn>& Columns() const;
  std::size_t ColumnCount() const;
  std::size_t RowCount() const;

  // Moves `tail`'s rows after this table's, their text where it lies (a
  // table read in shares is joined without copying it). `tail` must have
  // the same columns; it is left empty.
  void AppendTable(DirectoryTable&& tail);

  // Releases the slack left by building; call once the last row is in.
  void ShrinkToFit();

  // Case-insensitive lookup of a column by name (Unicode case folding for
  // names that are not plain ASCII).
  std::optional<std::size_t> FindColumn(std::string_view name) const;

  // std::nullopt for NULL. The view stays valid as long as the table lives.
  // Throws std::out_of_range for a row or column the table does not have.
  std::optional<std::string_view> Cell(std::size_t row, std::size_t column) const;

  // Bytes of UTF-8 text in the cells (a text in many cells counted in
  // each, though held once), and bytes the table takes in all, for memory
  // figures.
  std::size_t TextBytes() const;
  std::size_t MemoryBytes() const;

 private:
  struct Storage;
  std::unique_ptr<Storage> storage_;
};

}  // namespace store
