#include "store/packed_number_keys.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <unordered_set>

#include "background/give_way.h"
#include "parallel/parallel_work.h"

namespace store {
namespace {

constexpr std::size_t kWordCharacters = 16;
constexpr std::size_t kBitsPerCharacter = 4;
constexpr std::size_t kWordBits = 64;
constexpr std::size_t kLastCharacters = 4;  // those lastFour_ holds
// The first characters a key's start is known by: "+9665450", eight of
// the twelve or so of a number, 32 bits.
constexpr std::size_t kStartCharacters = 8;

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

// The characters of `text` as one code each, the last lowest; nothing
// when one of them has no code or there are more than 64 bits hold.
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

// The lowest `characters` characters' bits.
std::uint64_t LowMask(std::size_t characters) {
  if (characters >= kWordCharacters) return ~std::uint64_t{0};
  return (std::uint64_t{1} << (kBitsPerCharacter * characters)) - 1;
}

// How many characters a key (not 0) has: its first character's code is
// not zero.
std::size_t Length(std::uint64_t key) {
  const auto bits = kWordBits - static_cast<std::size_t>(std::countl_zero(key));
  return (bits + kBitsPerCharacter - 1) / kBitsPerCharacter;
}

// A key's first kStartCharacters characters (a shorter key's all, followed
// by zeros).
std::uint32_t StartOf(std::uint64_t key) {
  const std::size_t length = Length(key);
  if (length >= kStartCharacters) {
    return static_cast<std::uint32_t>(key >> (kBitsPerCharacter * (length - kStartCharacters)));
  }
  return static_cast<std::uint32_t>(key << (kBitsPerCharacter * (kStartCharacters - length)));
}

// What a lookup's piece asks of a key: to be it ("<+966545084150>"), begin
// with it ("<+9665450") or end with it ("4150>"), by the codes of the
// characters asked for. As no character's code is zero, a key shorter than
// the piece never passes.
enum class Part { Whole, Start, End };

struct Probe {
  bool packable = false;  // false: only a long key can hold the piece
  std::size_t characters = 0;
  std::uint64_t codes = 0;

  bool Holds(std::uint64_t key, Part part) const {
    if (key == 0 || !packable) return false;
    switch (part) {
      case Part::Whole:
        return key == codes;
      case Part::End:
        return (key & LowMask(characters)) == codes;
      case Part::Start: {
        const std::size_t length = Length(key);
        return length >= characters && key >> (kBitsPerCharacter * (length - characters)) == codes;
      }
    }
    return false;
  }
  // What a key's last four characters must be, under a mask, to hold the
  // piece: with mask 0 and codes 1, none.
  std::uint16_t LastFourMask() const {
    return packable ? static_cast<std::uint16_t>(LowMask(std::min(characters, kLastCharacters)))
                    : 0;
  }
  std::uint16_t LastFourCodes() const {
    return packable ? static_cast<std::uint16_t>(codes & LastFourMask()) : 1;
  }
};

Part PartOf(std::string_view piece) {
  if (!piece.starts_with('<')) return Part::End;
  return piece.size() > 1 && piece.ends_with('>') ? Part::Whole : Part::Start;
}

Probe ProbeOf(std::string_view piece, Part part) {
  Probe probe;
  if (piece.empty() || PartOf(piece) != part) return probe;
  if (part == Part::End && !piece.ends_with('>')) return probe;  // no key ends so
  std::string_view inside = piece;
  if (part != Part::End) inside.remove_prefix(1);
  if (part != Part::Start) inside.remove_suffix(1);
  const std::optional<std::uint64_t> codes = Codes(inside);
  if (!codes) return probe;
  probe.packable = true;
  probe.characters = inside.size();
  probe.codes = *codes;
  return probe;
}

// The same for a key kept as text.
bool TextHolds(std::string_view key, std::string_view piece, Part part) {
  if (piece.empty() || key.empty() || PartOf(piece) != part) return false;
  if (part == Part::End) return key.ends_with(piece);
  return key.starts_with(piece);
}

}  // namespace

std::uint64_t PackedNumberKeys::Pack(std::string_view key) {
  if (key.empty()) return 0;
  if (key.size() < 3 || key.front() != '<' || key.back() != '>') return kLong;
  return Codes(key.substr(1, key.size() - 2)).value_or(kLong);
}

PackedNumberKeys::PackedNumberKeys(std::size_t count)
    : firstHalf_(count), thirdQuarter_(count), lastFour_(count) {}

void PackedNumberKeys::Set(std::size_t value, std::uint64_t packed) {
  if (packed == kLong) packed = 0;  // found through longKeys_
  firstHalf_[value] = static_cast<std::uint32_t>(packed >> 32);
  thirdQuarter_[value] = static_cast<std::uint16_t>(packed >> 16);
  lastFour_[value] = static_cast<std::uint16_t>(packed);
}

void PackedNumberKeys::Finish(std::vector<LongKey> longKeys) {
  longKeys_ = std::move(longKeys);
  KeepStarts();
  IndexByLastFour();
}

// A counting sort of the values by their last four characters, which keeps
// each one's values in ascending order.
void PackedNumberKeys::IndexByLastFour() {
  constexpr std::size_t kLastFours = std::size_t{1} << (kBitsPerCharacter * kLastCharacters);
  lastFourStart_.assign(kLastFours + 1, 0);
  std::size_t keyed = 0;
  for (std::size_t value = 0; value < Count(); ++value) {
    if (Key(value) == 0) continue;  // no number, or one kept as text
    ++lastFourStart_[lastFour_[value] + std::size_t{1}];
    ++keyed;
  }
  for (std::size_t i = 1; i <= kLastFours; ++i) lastFourStart_[i] += lastFourStart_[i - 1];
  byLastFour_.resize(keyed);
  std::vector<std::uint32_t> next(lastFourStart_.begin(), lastFourStart_.end() - 1);
  for (std::size_t value = 0; value < Count(); ++value) {
    if (Key(value) == 0) continue;
    byLastFour_[next[lastFour_[value]]++] = static_cast<std::uint32_t>(value);
  }
}

std::span<const std::uint32_t> PackedNumberKeys::EndingIn(std::uint16_t lastFour) const {
  return std::span<const std::uint32_t>(byLastFour_)
      .subspan(lastFourStart_[lastFour],
               lastFourStart_[lastFour + std::size_t{1}] - lastFourStart_[lastFour]);
}

std::uint64_t PackedNumberKeys::Key(std::size_t value) const {
  return std::uint64_t{firstHalf_[value]} << 32 | std::uint64_t{thirdQuarter_[value]} << 16 |
         lastFour_[value];
}

// Each piece of the keys gathers its distinct starts, and gives up past
// a bound: numbers of many countries and areas are then read through.
void PackedNumberKeys::KeepStarts() {
  const std::size_t most = std::max<std::size_t>(4096, Count() / 64);
  const std::size_t chunks = parallel::ChunkCount(Count());
  std::vector<std::unordered_set<std::uint32_t>> sets(chunks);
  std::atomic<bool> tooMany = false;
  parallel::RunInChunks(Count(), chunks,
                        [&](std::size_t chunk, std::size_t first, std::size_t last) {
                          std::uint32_t previous = 0;
                          for (std::size_t value = first; value < last; ++value) {
                            background::GiveWay();
                            const std::uint64_t key = Key(value);
                            if (key == 0) continue;
                            const std::uint32_t start = StartOf(key);
                            if (start == previous || tooMany.load(std::memory_order_relaxed))
                              continue;
                            previous = start;
                            sets[chunk].insert(start);
                            if (sets[chunk].size() > most) tooMany = true;
                          }
                        });
  if (tooMany) return;
  std::unordered_set<std::uint32_t> all;
  for (auto& set : sets) {
    all.insert(set.begin(), set.end());
    std::unordered_set<std::uint32_t>().swap(set);
  }
  if (all.size() > most) return;
  starts_.assign(all.begin(), all.end());
  std::sort(starts_.begin(), starts_.end());
  startsKnown_ = true;
}

// Whether a key may begin with the start of `characters` characters
// `codes`: false only when no key's first characters do.
bool PackedNumberKeys::MayBegin(std::uint64_t codes, std::size_t characters) const {
  if (!startsKnown_) return true;
  if (characters > kStartCharacters) {
    const auto first =
        static_cast<std::uint32_t>(codes >> (kBitsPerCharacter * (characters - kStartCharacters)));
    return std::binary_search(starts_.begin(), starts_.end(), first);
  }
  const std::size_t shift = kBitsPerCharacter * (kStartCharacters - characters);
  const std::uint64_t low = codes << shift;
  const std::uint64_t high = (codes + 1) << shift;
  const auto at = std::lower_bound(starts_.begin(), starts_.end(), low);
  return at != starts_.end() && *at < high;
}

// The values keyed as the number or ending with the tail: those whose last
// four characters agree, and then their whole keys. The last four are
// read a block at a time by a loop without branches, which the compiler
// turns into vector instructions; a block is looked into only when one of
// its values may hold (one in a hundred at a million numbers). Inside the
// window one thread reads these 2 MB at a quarter of the speed it does in a
// program of its own (0.46–0.77 ms against 0.10–0.14), so the blocks are
// read in pieces on all cores.
void PackedNumberKeys::FindByLastFour(const text::TypedNumberPieces& pieces, Matches& found) const {
  const Probe number = ProbeOf(pieces.number, Part::Whole);
  const Probe tail = ProbeOf(pieces.tail, Part::End);
  if (!number.packable && !tail.packable) return;
  // A whole key's last four characters are its codes' lowest sixteen bits,
  // a shorter key's with zeros before them; a tail's when it has four.
  if (!tail.packable || tail.characters >= kLastCharacters) {
    const auto findIn = [this](const Probe& probe, Part part, std::vector<std::uint32_t>& into) {
      if (!probe.packable) return;
      for (const std::uint32_t value : EndingIn(static_cast<std::uint16_t>(probe.codes))) {
        if (probe.Holds(Key(value), part)) into.push_back(value);
      }
    };
    findIn(number, Part::Whole, found.number);
    findIn(tail, Part::End, found.tail);
    return;
  }
  const std::uint16_t numberMask = number.LastFourMask();
  const std::uint16_t numberCodes = number.LastFourCodes();
  const std::uint16_t tailMask = tail.LastFourMask();
  const std::uint16_t tailCodes = tail.LastFourCodes();
  constexpr std::size_t kBlock = 64;
  const std::uint16_t* lastFour = lastFour_.data();
  const std::size_t count = Count();
  const std::size_t chunks = parallel::ChunkCount(count / kBlock, 2048);
  std::vector<Matches> slices(chunks);
  parallel::RunInChunks(count / kBlock + 1, chunks,
                        [&](std::size_t chunk, std::size_t from, std::size_t to) {
                          Matches& slice = slices[chunk];
                          for (std::size_t block = from * kBlock;
                               block < std::min(count, to * kBlock); block += kBlock) {
                            const std::size_t end = std::min(count, block + kBlock);
                            if (end - block == kBlock) {
                              unsigned any = 0;
                              for (std::size_t i = 0; i < kBlock; ++i) {
                                const unsigned last = lastFour[block + i];
                                any |= static_cast<unsigned>((last & numberMask) == numberCodes) |
                                       static_cast<unsigned>((last & tailMask) == tailCodes);
                              }
                              if (any == 0) continue;
                            }
                            for (std::size_t value = block; value < end; ++value) {
                              const std::uint64_t key = Key(value);
                              const auto v = static_cast<std::uint32_t>(value);
                              if (number.Holds(key, Part::Whole)) slice.number.push_back(v);
                              if (tail.Holds(key, Part::End)) slice.tail.push_back(v);
                            }
                          }
                        });
  for (const Matches& slice : slices) {
    found.number.insert(found.number.end(), slice.number.begin(), slice.number.end());
    found.tail.insert(found.tail.end(), slice.tail.begin(), slice.tail.end());
  }
}

// The keys before `before` are read in pieces on all cores; each piece
// stops at its first, or once an earlier piece has found one (looked at
// every few thousand values).
std::optional<std::uint32_t> PackedNumberKeys::FirstStarting(std::string_view piece,
                                                             std::size_t before) const {
  const Probe start = ProbeOf(piece, Part::Start);
  if (!start.packable || !MayBegin(start.codes, start.characters)) return std::nullopt;
  std::atomic<std::size_t> earliest{before};
  constexpr std::size_t kBetweenLooks = 4096;
  parallel::RunInChunks(
      before, parallel::ChunkCount(before, 32768),
      [&](std::size_t, std::size_t first, std::size_t last) {
        for (std::size_t from = first; from < last; from += kBetweenLooks) {
          if (earliest.load() <= from) return;
          const std::size_t to = std::min(last, from + kBetweenLooks);
          for (std::size_t value = from; value < to; ++value) {
            if (!start.Holds(Key(value), Part::Start)) continue;
            std::size_t known = earliest.load();
            while (value < known && !earliest.compare_exchange_weak(known, value)) {
            }
            return;
          }
        }
      });
  if (earliest.load() == before) return std::nullopt;
  return static_cast<std::uint32_t>(earliest.load());
}

// The keys kept as text, few, looked through one by one and put in order
// among the others.
void PackedNumberKeys::AddLongKeys(const text::TypedNumberPieces& pieces, Matches& found) const {
  const auto addTo = [](std::vector<std::uint32_t>& values, std::uint32_t value) {
    values.insert(std::upper_bound(values.begin(), values.end(), value), value);
  };
  for (const auto& [value, key] : longKeys_) {
    if (TextHolds(key, pieces.number, Part::Whole)) addTo(found.number, value);
    if (TextHolds(key, pieces.start, Part::Start) &&
        (!found.firstStarting || value < *found.firstStarting)) {
      found.firstStarting = value;
    }
    if (TextHolds(key, pieces.tail, Part::End)) addTo(found.tail, value);
  }
}

// A number found that begins with the start bounds the search for the
// first that does: only the values before it need be read.
PackedNumberKeys::Matches PackedNumberKeys::Find(const text::TypedNumberPieces& pieces) const {
  Matches found;
  FindByLastFour(pieces, found);
  std::size_t before = Count();
  const Probe start = ProbeOf(pieces.start, Part::Start);
  if (!found.number.empty() && start.Holds(Key(found.number.front()), Part::Start)) {
    before = found.number.front();
    found.firstStarting = found.number.front();
  }
  if (const auto earlier = FirstStarting(pieces.start, before)) found.firstStarting = earlier;
  AddLongKeys(pieces, found);
  return found;
}

}  // namespace store
