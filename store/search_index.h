// The search form of the key columns of a table (the search boxes'
// columns), built once per read of the file. Every lookup of a search box
// runs on it.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "store/directory_table.h"
#include "store/folded_column.h"
#include "store/key_column.h"

namespace store {

class SearchIndex {
 public:
  // Folds and sorts those of `keys` the table has, one thread per column.
  SearchIndex(const DirectoryTable& table, const KeyColumns& keys);

  // The folded form of `column`, or nullptr when it is not a key column.
  const FoldedColumn* Column(std::size_t column) const;
  // Waits until the number columns' keys are made.
  void AwaitNumberKeys() const;

 private:
  std::vector<std::pair<std::size_t, std::unique_ptr<FoldedColumn>>> columns_;
};

}  // namespace store
