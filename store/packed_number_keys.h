// A column's number keys (text/text_comparison.h, "<+966545084150>"), 64
// bits a value: the characters between "<" and ">" four bits each, the last
// character lowest, zeros before the first. A key of up to sixteen
// characters, which every number libphonenumber reads in full and every
// caller's digits of up to sixteen are, fits; a longer one is kept aside as
// text. A million numbers take 8 MB, against 27 MB as text keys with their
// starts and two orders.
//
// The 64 bits of each key are held in three arrays, the last four
// characters on their own in 16 bits, and the values are listed by those
// last four characters (4 MB more at a million numbers): a lookup by a
// number or by a tail (which a key ends with, as phones match a caller)
// reads only the keys that end as it does, a hundred or so, however many
// cores there are. (A piece of fewer than four characters, which no typed
// number gives, reads the 2 MB of last characters on all cores instead.) A
// lookup by a number's start reads every key, unless none begins with its
// first characters, which the distinct starts of the keys (a few thousand
// where most numbers are of one country) tell at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/text_comparison.h"

namespace store {

class PackedNumberKeys {
 public:
  // A key as 64 bits, 0 for the empty key (no number), and kLong for one
  // that does not fit.
  static constexpr std::uint64_t kLong = ~std::uint64_t{0};
  static std::uint64_t Pack(std::string_view key);

  // A key too long for its 64 bits: its value and its whole text.
  using LongKey = std::pair<std::uint32_t, std::string>;

  PackedNumberKeys() = default;
  // Room for `count` empty keys; Set gives each its key, Pack of its text
  // (from several threads at once, each value from one), then Finish the
  // keys that packed as kLong, by ascending value.
  explicit PackedNumberKeys(std::size_t count);
  void Set(std::size_t value, std::uint64_t packed);
  void Finish(std::vector<LongKey> longKeys);

  std::size_t Count() const { return lastFour_.size(); }

  // What a typed number finds (text/text_comparison.h, PiecesOfTypedNumber):
  // the values keyed as the number ("<+966545084150>"), the first value
  // whose key begins with its start ("<+9665450"), and the values whose key
  // ends with its tail ("4150>"), ascending. An empty piece finds nothing.
  struct Matches {
    std::vector<std::uint32_t> number;
    std::optional<std::uint32_t> firstStarting;
    std::vector<std::uint32_t> tail;
  };
  Matches Find(const text::TypedNumberPieces& pieces) const;

 private:
  std::uint64_t Key(std::size_t value) const;
  void KeepStarts();
  bool MayBegin(std::uint64_t codes, std::size_t characters) const;
  void IndexByLastFour();
  void FindByLastFour(const text::TypedNumberPieces& pieces, Matches& found) const;
  std::span<const std::uint32_t> EndingIn(std::uint16_t lastFour) const;
  std::optional<std::uint32_t> FirstStarting(std::string_view piece, std::size_t before) const;
  void AddLongKeys(const text::TypedNumberPieces& pieces, Matches& found) const;

  std::vector<std::uint32_t> firstHalf_;  // all but the last eight characters
  std::vector<std::uint16_t> thirdQuarter_;
  std::vector<std::uint16_t> lastFour_;
  std::vector<LongKey> longKeys_;
  // The values with a packed key, by their last four characters, ascending
  // within each; where those of each last four begin, and the end.
  std::vector<std::uint32_t> byLastFour_;
  std::vector<std::uint32_t> lastFourStart_;
  // The distinct first kStartCharacters characters of the keys, ascending,
  // those of a shorter key as that key; empty with startsKnown_ false when
  // they are too many to keep.
  std::vector<std::uint32_t> starts_;
  bool startsKnown_ = false;
};

}  // namespace store
