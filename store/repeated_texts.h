// Texts that recur down a column (a hundred organisations, thirty jobs over
// a million people) are stored once: a later cell refers to the first row
// that holds its text. This finds that row while the table is built, for
// one column. A column whose texts hardly recur (names, telephone numbers)
// is soon given up, so that it costs neither time nor memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace store {

class RepeatedTexts {
 public:
  // The earlier row whose cell holds `text`, if one is known; otherwise
  // `row` is remembered as holding it, while room is left. `textOf(r)` is
  // the text of an earlier row r that was remembered.
  template <typename TextOf>
  std::optional<std::size_t> Find(std::string_view text, std::size_t row, const TextOf& textOf) {
    if (givenUp_ || text.size() < kShortestText || row >= kNoRow) return std::nullopt;
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
    if (slots_.empty()) slots_.assign(kFirstSlots, Slot{});
    std::size_t slot = hash & (slots_.size() - 1);
    for (; slots_[slot].row != kNoRow; slot = (slot + 1) & (slots_.size() - 1)) {
      if (slots_[slot].hash == hash && textOf(slots_[slot].row) == text) {
        const std::size_t earlier = slots_[slot].row;
        Count(true);
        return earlier;
      }
    }
    Count(false);
    if (!givenUp_ && used_ < kMostTexts) Remember(slot, hash, row);
    return std::nullopt;
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t row = kNoRow;
  };
  static constexpr std::uint32_t kNoRow = UINT32_MAX;
  // A shorter text is stored in fewer bytes than a reference to it.
  static constexpr std::size_t kShortestText = 4;
  static constexpr std::size_t kFirstSlots = 256;
  // Texts remembered per column at most: a column of many distinct texts
  // keeps referring to those it has, without the table growing further.
  static constexpr std::size_t kMostTexts = std::size_t{1} << 16;
  // After this many texts a column that found fewer than a quarter of them
  // again is given up.
  static constexpr std::size_t kTrialTexts = 4096;

  void Count(bool found) {
    ++looked_;
    found_ += found ? 1 : 0;
    if (looked_ == kTrialTexts && 4 * found_ < looked_) {
      givenUp_ = true;
      slots_ = std::vector<Slot>();  // its room given back (= {} would keep it)
    }
  }
  void Remember(std::size_t slot, std::uint32_t hash, std::size_t row);

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  std::size_t looked_ = 0;
  std::size_t found_ = 0;
  bool givenUp_ = false;
};

}  // namespace store
