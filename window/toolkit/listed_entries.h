// The entries of a sorted list (entry_list.h), each the id of its string.
// Equal entries lie side by side, so a list of a few strings each listed many
// times (a hundred organisations down a million rows) is held as its runs:
// each string once, with where its run ends, in a few kilobytes rather than
// the 4 MB of an id an entry. A list of mostly different strings keeps an id
// an entry, which reads faster and is no larger there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace window::toolkit {

class ListedEntries {
 public:
  using StringId = std::uint32_t;

  ListedEntries() = default;
  // `order`: the strings in the list's order; `counts[id]`: how many
  // entries string `id` has (none leaves it out).
  ListedEntries(const std::vector<StringId>& order, const std::vector<std::uint32_t>& counts);

  std::size_t Count() const { return size_; }
  bool Empty() const { return size_ == 0; }
  StringId operator[](std::size_t n) const { return runEnds_.empty() ? ids_[n] : ids_[RunOf(n)]; }

  // The entries [first, last) equal to entry n, n among them.
  std::pair<std::size_t, std::size_t> EqualTo(std::size_t n) const;
  // Whether entry n (> 0) is the same string as entry n - 1.
  bool SameAsBefore(std::size_t n) const;
  // Adds each string's entries to `counts[id]`.
  void CountInto(std::vector<std::uint32_t>& counts) const;
  // Whether the entries are held an id each; the ids held, an entry's each
  // or a run's.
  bool OneIdAnEntry() const { return runEnds_.empty(); }
  const std::vector<StringId>& Ids() const { return ids_; }

 private:
  std::size_t RunOf(std::size_t n) const;

  std::size_t size_ = 0;
  std::vector<StringId> ids_;           // an entry's, or a run's
  std::vector<std::uint32_t> runEnds_;  // per run, the entry after it; empty: an id an entry
};

}  // namespace window::toolkit
