#include "store/packed_number_keys.h"

#include <algorithm>
#include <array>
#include <bit>

#include "parallel/parallel_work.h"

namespace store {
namespace {

constexpr std::size_t kWordCharacters = 16;
constexpr std::size_t kBitsPerCharacter = 4;
constexpr std::size_t kWordBits = 64;

// The characters of number keys' insides, '+' and the digits, as 1 to 11;
// 0 for any other.
constexpr std::array<std::uint8_t, 256> CharacterCodes() {
  std::array<std::uint8_t, 256> codes{};
  codes['+'] = 1;
  for (char digit = '0'; digit <= '9'; ++digit) {
    codes[static_cast<unsigned char>(digit)] = static_cast<std::uint8_t>(2 + (digit - '0'));
  }
  return codes;
}
constexpr std::array<std::uint8_t, 256> kCodes = CharacterCodes();

// The characters of `text` as one code each, the first highest; nothing
// when one of them has no code or there are more than a word holds.
std::optional<std::uint64_t> Codes(std::string_view text) {
  if (text.size() > kWordCharacters) return std::nullopt;
  std::uint64_t codes = 0;
  for (const char c : text) {
    const std::uint8_t code = kCodes[static_cast<unsigned char>(c)];
    if (code == 0) return std::nullopt;
    codes = codes << kBitsPerCharacter | code;
  }
  return codes;
}

// What a lookup's piece asks of a word: a whole key ("<+966545084150>"),
// a key's start ("<+9665450") or its end ("4150>"), as the codes its
// characters must have under a mask. A key's end is read off the word
// shifted right past its zeros; as no character's code is zero, a key
// shorter than the end asked for never passes.
enum class Part { Whole, Start, End };

struct Probe {
  bool asked = false;      // the piece is of its part's form: long keys are tested
  std::uint64_t mask = 0;  // with codes 1, no word passes
  std::uint64_t codes = 1;
};

Part PartOf(std::string_view piece) {
  if (!piece.starts_with('<')) return Part::End;
  return piece.size() > 1 && piece.ends_with('>') ? Part::Whole : Part::Start;
}

Probe ProbeOf(std::string_view piece, Part part) {
  Probe probe;
  if (piece.empty() || PartOf(piece) != part) return probe;
  if (part == Part::End && !piece.ends_with('>')) return probe;  // no key ends so
  probe.asked = true;
  std::string_view inside = piece;
  if (part != Part::End) inside.remove_prefix(1);
  if (part != Part::Start) inside.remove_suffix(1);
  const std::optional<std::uint64_t> codes = Codes(inside);
  if (!codes) return probe;  // only a key kept as text can hold it
  const std::size_t bits = kBitsPerCharacter * inside.size();
  const std::uint64_t ones = bits == kWordBits ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
  if (part == Part::End) {
    probe.mask = ones;
    probe.codes = *codes;
    return probe;
  }
  // Left-aligned, as the words are ("<" begins every key; "<>" is none).
  const std::uint64_t aligned = bits == 0 ? 0 : *codes << (kWordBits - bits);
  probe.mask =
      part == Part::Whole ? ~std::uint64_t{0} : (bits == 0 ? 0 : ones << (kWordBits - bits));
  probe.codes = aligned;
  return probe;
}

bool Holds(std::uint64_t word, const Probe& probe) {
  return (word & probe.mask) == probe.codes;
}

// A word (not 0) shifted right past its zeros: its key's end at the bottom.
std::uint64_t EndOf(std::uint64_t word) {
  const auto zeros = static_cast<std::size_t>(std::countr_zero(word));
  return word >> (zeros & ~(kBitsPerCharacter - 1));
}

// The same for a key kept as text.
bool TextHolds(std::string_view key, std::string_view piece) {
  if (piece.empty() || key.empty()) return false;
  if (piece.front() == '<') return key.starts_with(piece);
  return key.ends_with(piece);
}

}  // namespace

std::uint64_t PackedNumberKeys::Pack(std::string_view key) {
  if (key.empty()) return 0;
  if (key.size() < 2 || key.front() != '<' || key.back() != '>') return kLong;
  const std::string_view inside = key.substr(1, key.size() - 2);
  const std::optional<std::uint64_t> codes = Codes(inside);
  if (!codes || inside.empty()) return kLong;
  return *codes << (kBitsPerCharacter * (kWordCharacters - inside.size()));
}

PackedNumberKeys::PackedNumberKeys(std::vector<std::uint64_t> words, std::vector<LongKey> longKeys)
    : words_(std::move(words)), longKeys_(std::move(longKeys)) {}

std::string_view PackedNumberKeys::LongKeyOf(std::uint32_t value) const {
  const auto at =
      std::lower_bound(longKeys_.begin(), longKeys_.end(), value,
                       [](const LongKey& key, std::uint32_t v) { return key.first < v; });
  if (at == longKeys_.end() || at->first != value) return {};
  return at->second;
}

// Each piece of the pass gathers its own values, joined in order after.
// The pass reads 8 MB at a million numbers, the three tests of a word
// costing little beside reading it.
PackedNumberKeys::Matches PackedNumberKeys::Find(const text::TypedNumberPieces& pieces) const {
  const Probe number = ProbeOf(pieces.number, Part::Whole);
  const Probe start = ProbeOf(pieces.start, Part::Start);
  const Probe tail = ProbeOf(pieces.tail, Part::End);
  const std::size_t count = words_.size();
  const std::size_t chunks = parallel::ChunkCount(count, 32768);
  std::vector<Matches> slices(chunks);
  parallel::RunInChunks(count, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    Matches& slice = slices[chunk];
    for (std::size_t at = first; at < last; ++at) {
      const std::uint64_t word = words_[at];
      if (word == 0) continue;
      const auto value = static_cast<std::uint32_t>(at);
      if (word == kLong) {
        const std::string_view key = LongKeyOf(value);
        if (number.asked && TextHolds(key, pieces.number)) slice.number.push_back(value);
        if (start.asked && !slice.firstStarting && TextHolds(key, pieces.start)) {
          slice.firstStarting = value;
        }
        if (tail.asked && TextHolds(key, pieces.tail)) slice.tail.push_back(value);
        continue;
      }
      if (Holds(word, number)) slice.number.push_back(value);
      if (!slice.firstStarting && Holds(word, start)) slice.firstStarting = value;
      if (Holds(EndOf(word), tail)) slice.tail.push_back(value);
    }
  });
  Matches found;
  for (Matches& slice : slices) {
    found.number.insert(found.number.end(), slice.number.begin(), slice.number.end());
    if (!found.firstStarting) found.firstStarting = slice.firstStarting;
    found.tail.insert(found.tail.end(), slice.tail.begin(), slice.tail.end());
  }
  return found;
}

}  // namespace store
