#include "store/search_index.h"

#include <malloc.h>

#include <array>
#include <string_view>

namespace store {
namespace {

constexpr std::array<std::string_view, 3> kKeyColumns = {"Name", "Place", "Mobile"};

}  // namespace

SearchIndex::SearchIndex(const DirectoryTable& table) {
  for (const std::string_view name : kKeyColumns) {
    if (const auto column = table.findColumn(name)) columns_.emplace_back(*column, nullptr);
  }
  // One column after the other: side by side they would be done sooner, but
  // each needs tens of megabytes of working memory for its sort, and the
  // process's peak is what the memory of a large directory is judged by.
  for (auto& [column, folded] : columns_) {
    folded = std::make_unique<FoldedColumn>(table, column, true);
  }
#if defined(__GLIBC__)
  // The sort's working memory, freed into this thread's malloc arena,
  // would otherwise stay with the process for good.
  malloc_trim(0);
#endif
}

const FoldedColumn* SearchIndex::Column(std::size_t column) const {
  for (const auto& [index, folded] : columns_) {
    if (index == column) return folded.get();
  }
  return nullptr;
}

std::size_t SearchIndex::MemoryBytes() const {
  std::size_t bytes = 0;
  for (const auto& entry : columns_) bytes += entry.second->MemoryBytes();
  return bytes;
}

}  // namespace store
