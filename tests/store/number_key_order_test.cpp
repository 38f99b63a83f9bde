// The number keys' order by packed heads is the order of the whole keys:
// keys that tie on their first 16 characters, equal keys of different
// values, empty keys left out, read forwards and backwards, and keys the
// packing has no code for. Enough keys that the packing and the sort run
// in pieces on several threads.
#include "store/number_key_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace store {
namespace {

std::vector<std::uint32_t> PlainOrder(const std::vector<std::string>& keys, bool backwards) {
  std::vector<std::uint32_t> order;
  for (std::uint32_t value = 0; value < keys.size(); ++value) {
    if (!keys[value].empty()) order.push_back(value);
  }
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    std::string keyA = keys[a];
    std::string keyB = keys[b];
    if (backwards) {
      std::reverse(keyA.begin(), keyA.end());
      std::reverse(keyB.begin(), keyB.end());
    }
    return keyA != keyB ? keyA < keyB : a < b;
  });
  return order;
}

std::vector<std::string> NumberKeys(std::size_t count) {
  std::mt19937 random(7);
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < count; ++i) {
    switch (random() % 8) {
      case 0:
        keys.emplace_back();  // no number
        break;
      case 1:
        keys.push_back(keys.empty() ? "<+1>" : keys[random() % keys.size()]);  // the same number
        break;
      case 2:  // longer than the head: ties on it, told apart after it
        keys.push_back("<+96650123456789" + std::to_string(random() % 1000) + ">");
        break;
      default: {
        std::string key = "<+" + std::to_string(1 + random() % 999);
        const std::size_t digits = 4 + random() % 12;
        for (std::size_t d = 0; d < digits; ++d) key += static_cast<char>('0' + random() % 10);
        keys.push_back(key + ">");
      }
    }
  }
  return keys;
}

TEST(NumberKeyOrder, IsTheOrderOfTheWholeKeys) {
  const std::vector<std::string> keys = NumberKeys(60'000);
  const std::vector<std::string> withOther = [&] {
    std::vector<std::string> other = keys;
    other[123] = "<+966x1>";  // a character the heads have no code for
    return other;
  }();
  using Keys = std::vector<std::string>;
  for (const Keys* which : std::initializer_list<const Keys*>{&keys, &withOther}) {
    const auto keyOf = [which](std::uint32_t value) { return std::string_view((*which)[value]); };
    for (const bool backwards : {false, true}) {
      SCOPED_TRACE(testing::Message() << (which == &keys ? "numbers" : "with another character")
                                      << (backwards ? ", backwards" : ", forwards"));
      EXPECT_EQ(ValuesByNumberKey(static_cast<std::uint32_t>(which->size()), keyOf, backwards),
                PlainOrder(*which, backwards));
    }
  }
}

}  // namespace
}  // namespace store
