/*
 * Finds the table row behind text n, through the row list or directly, and returns the table's own
 * cell without copying it.
 */
#include "store/column_texts.h"

#include <utility>

namespace store {

ColumnTexts::ColumnTexts(std::shared_ptr<const DirectoryTable> table, std::size_t column,
                         std::optional<std::vector<std::uint32_t>> rows)
    : table_(std::move(table)), column_(column), rows_(std::move(rows)) {}

std::size_t ColumnTexts::Count() const {
  // A list that is present but empty means no texts; only an absent one means the whole table.
  return rows_ ? rows_->size() : table_->RowCount();
}

std::optional<std::string_view> ColumnTexts::Text(std::size_t n) const {
  return table_->Cell(rows_ ? (*rows_)[n] : n, column_);
}

}  // namespace store
