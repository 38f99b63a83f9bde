// Sorting a million texts quickly: each is sorted by its first eight bytes
// held beside its number, and only texts whose eight bytes tie are compared
// in full. Texts that all begin alike (telephone numbers that all begin
// "+966 5") would tie on every comparison, so the bytes every text shares are
// skipped first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace text {

// How many leading bytes all of `texts` have in common.
template <typename Texts>
std::size_t SharedPrefixLength(const Texts& texts) {
  if (texts.empty()) return 0;
  const std::string_view first = texts.front();
  std::size_t shared = first.size();
  for (const std::string_view text : texts) {
    const auto mismatch = std::mismatch(first.begin(), first.begin() + std::ptrdiff_t(shared),
                                        text.begin(), text.end());
    shared = std::size_t(mismatch.first - first.begin());
    if (shared == 0) break;
  }
  return shared;
}

// Bytes `skip` to `skip + 8` of `text` as one number that orders as they do
// (missing bytes count as 0, below any byte of UTF-8 text).
inline std::uint64_t HeadAfter(std::string_view text, std::size_t skip) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < 8 && skip + i < text.size(); ++i) {
    head |= std::uint64_t(static_cast<unsigned char>(text[skip + i])) << (56 - 8 * i);
  }
  return head;
}

// Eight bytes of a text beside the text's number, in twelve bytes rather
// than the sixteen a 64-bit member pads them to: a million of them and the
// sort's copy of them take 8 MB less at the moment memory peaks.
struct NumberedHead {
  NumberedHead() = default;
  NumberedHead(std::uint64_t head, std::uint32_t textNumber)
      : high(static_cast<std::uint32_t>(head >> 32)),
        low(static_cast<std::uint32_t>(head)),
        number(textNumber) {}
  std::uint64_t Head() const { return std::uint64_t{high} << 32 | low; }

  std::uint32_t high = 0;
  std::uint32_t low = 0;
  std::uint32_t number = 0;
};

}  // namespace text
