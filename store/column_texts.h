// The values of one column over a cursor's rows, as the window's lists take
// them in (text::TextColumn). It keeps the table it reads from alive, and
// nothing else of the snapshot: a list that refers to its texts holds them
// once, in the table, and the search index of a copy replaced by a re-read
// goes as soon as the cursors leave it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "store/directory_table.h"
#include "text/text_column.h"

namespace store {

class ColumnTexts final : public text::TextColumn {
 public:
  // Text n is the column's value in row rows[n], or in row n when `rows` is
  // absent (the whole table).
  ColumnTexts(std::shared_ptr<const DirectoryTable> table, std::size_t column,
              std::optional<std::vector<std::uint32_t>> rows);

  std::size_t Count() const override;
  std::optional<std::string_view> Text(std::size_t n) const override;

 private:
  std::shared_ptr<const DirectoryTable> table_;
  std::size_t column_;
  std::optional<std::vector<std::uint32_t>> rows_;
};

}  // namespace store
