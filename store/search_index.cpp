#include "store/search_index.h"

#include <malloc.h>

#include <exception>

#include "background/turn.h"
#include "parallel/parallel_work.h"

namespace store {

SearchIndex::SearchIndex(const DirectoryTable& table, const KeyColumns& keys) {
  std::vector<text::SpellingFold> spellings;
  for (const KeyColumn& key : keys) {
    if (const auto column = table.FindColumn(key.name)) {
      columns_.emplace_back(*column, nullptr);
      spellings.push_back(key.spelling);
    }
  }
  // Side by side, one thread per column: built one after the other they
  // would still be building when the window's lists are ready, and the first
  // lookup would wait for them.
  std::vector<std::exception_ptr> failures(columns_.size());
  const auto build = [&](std::size_t i) {
    const background::Turn turn(background::Urgency::UserWaits, table.RowCount());
    try {
      columns_[i].second =
          std::make_unique<FoldedColumn>(table, columns_[i].first, true, spellings[i]);
    } catch (...) {
      failures[i] = std::current_exception();
    }
  };
  if (!columns_.empty()) {
    parallel::RunInChunks(columns_.size(), columns_.size(),
                          [&](std::size_t i, std::size_t, std::size_t) { build(i); });
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)  // ASan has a heap of its own
  // The sort's working memory, freed into this thread's malloc arena,
  // would otherwise stay with the process for good.
  malloc_trim(0);
#endif
  // The number keys once the columns' working memory is given back: made
  // beside the columns' sorts and the window's lists, they added 8 MB to
  // the start-up's peak; below the window, after it, they waited for the
  // cores the window's own work held (84 ms for a lookup on short rows).
  for (const auto& column : columns_) column.second->MakeNumberKeys();
}

void SearchIndex::AwaitNumberKeys() const {
  for (const auto& column : columns_) column.second->AwaitNumberKeys();
}

const FoldedColumn* SearchIndex::Column(std::size_t column) const {
  for (const auto& [index, folded] : columns_) {
    if (index == column) return folded.get();
  }
  return nullptr;
}

}  // namespace store
