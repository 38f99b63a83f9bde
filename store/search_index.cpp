#include "store/search_index.h"

#include <malloc.h>

#include <array>
#include <exception>
#include <string_view>
#include <system_error>
#include <thread>

namespace store {
namespace {

constexpr std::array<std::string_view, 3> kKeyColumns = {"Name", "Place", "Mobile"};

}  // namespace

SearchIndex::SearchIndex(const DirectoryTable& table) {
  for (const std::string_view name : kKeyColumns) {
    if (const auto column = table.findColumn(name)) columns_.emplace_back(*column, nullptr);
  }
  // Each column is independent; building them side by side divides the
  // time (mostly the sort) by their number.
  std::vector<std::exception_ptr> failures(columns_.size());
  std::vector<std::thread> workers;
  auto build = [&](std::size_t i) {
    try {
      columns_[i].second = std::make_unique<FoldedColumn>(table, columns_[i].first, true);
    } catch (...) {
      failures[i] = std::current_exception();
    }
  };
  for (std::size_t i = 1; i < columns_.size(); ++i) {
    try {
      workers.emplace_back(build, i);
    } catch (const std::system_error&) {
      build(i);  // no thread to be had: build it here
    }
  }
  if (!columns_.empty()) build(0);
  for (std::thread& worker : workers) worker.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
#if defined(__GLIBC__)
  // The sort's working memory, freed in the workers' own malloc arenas,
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
