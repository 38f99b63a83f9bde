// The search form of the three key columns of a table (Name, Place,
// Mobile), built once per read of the file. Every lookup of a search box
// runs on it.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "store/directory_table.h"
#include "store/folded_column.h"

namespace store {

class SearchIndex {
 public:
  // Folds and sorts the key columns the table has, one thread per column.
  explicit SearchIndex(const DirectoryTable& table);

  // The folded form of `column`, or nullptr when it is not a key column.
  const FoldedColumn* Column(std::size_t column) const;

 private:
  std::vector<std::pair<std::size_t, std::unique_ptr<FoldedColumn>>> columns_;
};

}  // namespace store
