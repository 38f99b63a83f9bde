// Numbers of texts (a column's values, its words) by the hash of their text:
// open addressing, at most two thirds full, grown as texts come (a column of
// a hundred organisations needs a few slots, not one per row). A slot holds
// a text's number + 1, or 0 when free; the texts stay with the caller, which
// gives each by its number through `textOf`. Beside each slot, a byte of
// its text's hash: a probe reads a text only when that byte agrees, not at
// every slot it passes (the texts of a million numbers lie all over memory,
// and read at each probe they made the table the slowest part of folding a
// column).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace store {

class TextNumberTable {
 public:
  TextNumberTable() = default;
  // Room for `expected` texts from the start, so that the slots are never
  // grown (and held twice) while they come.
  explicit TextNumberTable(std::size_t expected) {
    std::size_t size = slots_.size();
    while (3 * expected >= 2 * size) size *= 2;
    slots_.assign(size, 0);
    tags_.assign(size, 0);
  }

  // The slot holding `text`'s number + 1, else the free slot where it goes.
  template <typename TextOf>
  std::uint32_t* Find(std::string_view text, const TextOf& textOf) {
    const std::size_t hash = hash_(text);
    found_ = SlotOf(text, hash, textOf);
    foundTag_ = TagOf(hash);
    return &slots_[found_];
  }
  template <typename TextOf>
  const std::uint32_t* Find(std::string_view text, const TextOf& textOf) const {
    return &slots_[SlotOf(text, hash_(text), textOf)];
  }
  // After a number was put in the slot the last Find gave; may move the
  // slots.
  template <typename TextOf>
  void Added(const TextOf& textOf) {
    tags_[found_] = foundTag_;
    if (3 * ++used_ < 2 * slots_.size()) return;
    std::vector<std::uint32_t> old(2 * slots_.size(), 0);
    old.swap(slots_);
    tags_.assign(slots_.size(), 0);
    for (const std::uint32_t entry : old) {
      if (entry == 0) continue;
      const std::size_t hash = hash_(textOf(entry - 1));
      std::size_t slot = hash & (slots_.size() - 1);
      while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
      slots_[slot] = entry;
      tags_[slot] = TagOf(hash);
    }
  }

 private:
  // The hash's top byte: its low bits choose the slot.
  static std::uint8_t TagOf(std::size_t hash) {
    return static_cast<std::uint8_t>(hash >> (8 * sizeof(std::size_t) - 8));
  }
  template <typename TextOf>
  std::size_t SlotOf(std::string_view text, std::size_t hash, const TextOf& textOf) const {
    const std::uint8_t tag = TagOf(hash);
    std::size_t slot = hash & (slots_.size() - 1);
    while (slots_[slot] != 0 && (tags_[slot] != tag || textOf(slots_[slot] - 1) != text)) {
      slot = (slot + 1) & (slots_.size() - 1);
    }
    return slot;
  }

  std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(1024, 0);
  std::vector<std::uint8_t> tags_ = std::vector<std::uint8_t>(1024, 0);
  std::size_t used_ = 0;
  std::size_t found_ = 0;  // the last Find's slot, and its text's tag
  std::uint8_t foundTag_ = 0;
  std::hash<std::string_view> hash_;
};

}  // namespace store
