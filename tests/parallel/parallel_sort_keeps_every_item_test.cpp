// The sort that runs on several threads in place: every item comes out
// once, in order, whatever the input's shape (already sorted, reversed,
// all equal, few distinct keys) and size (below one part, at the cuts,
// many parts), and whichever way the pivots cut it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "parallel/parallel_work.h"

namespace {

// Runs parallel::ParallelSort on each pairing of key shape and size, then checks that the keys
// ascend and that no id shows up twice. An id is the item's starting index, so with n items still
// in the vector, no repeat means that none is missing. The comparison reads the key alone, so
// equal keys may come out in either order.
struct Item {
  std::uint32_t key;
  std::uint32_t id;
};

using Shape = std::function<std::uint32_t(std::size_t i, std::size_t n, std::mt19937& random)>;

struct Case {
  std::string name;
  Shape keyOf;
};

const std::vector<Case>& Shapes() {
  // Organ pipe for n = 100 climbs from 0 to 50 at index 50, then falls to 1 at index 99. The lone
  // 0 of "one apart" sits at index 5, so sizes 0 to 2 see equal keys there.
  static const std::vector<Case> shapes = {
      {"random", [](std::size_t, std::size_t, std::mt19937& r) { return std::uint32_t(r()); }},
      {"sorted", [](std::size_t i, std::size_t, std::mt19937&) { return std::uint32_t(i); }},
      {"reversed",
       [](std::size_t i, std::size_t n, std::mt19937&) { return std::uint32_t(n - i); }},
      {"all equal", [](std::size_t, std::size_t, std::mt19937&) { return 7u; }},
      {"two keys",
       [](std::size_t, std::size_t, std::mt19937& r) { return std::uint32_t(r() % 2); }},
      {"a hundred keys",
       [](std::size_t, std::size_t, std::mt19937& r) { return std::uint32_t(r() % 100); }},
      {"organ pipe", [](std::size_t i, std::size_t n,
                        std::mt19937&) { return std::uint32_t(i < n / 2 ? i : n - i); }},
      {"one apart", [](std::size_t i, std::size_t, std::mt19937&) { return i == 5 ? 0u : 1u; }},
  };
  return shapes;
}

TEST(ParallelSort, KeepsEveryItemAndPutsThemInOrder) {
  const std::size_t part = parallel::kSmallestSortPart;
  for (const std::size_t n :
       std::vector<std::size_t>{0, 1, 2, 100, 2 * part - 1, 2 * part + 1, 300'000}) {
    for (const Case& shape : Shapes()) {
      // Seeding with the size gives each shape the same input on every run, so a failure can be
      // repeated.
      std::mt19937 random(static_cast<std::uint32_t>(n));
      std::vector<Item> items(n);
      for (std::size_t i = 0; i < n; ++i) {
        items[i] = {shape.keyOf(i, n, random), static_cast<std::uint32_t>(i)};
      }
      parallel::ParallelSort(items, [](const Item& a, const Item& b) { return a.key < b.key; });
      ASSERT_TRUE(std::is_sorted(items.begin(), items.end(),
                                 [](const Item& a, const Item& b) { return a.key < b.key; }))
          << shape.name << ", " << n << " items";
      std::vector<bool> seen(n, false);
      for (const Item& item : items) {
        ASSERT_FALSE(seen[item.id]) << shape.name << ", " << n << " items: " << item.id << " twice";
        seen[item.id] = true;
      }
    }
  }
}

}  // namespace
