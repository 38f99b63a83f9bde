// The values of a column of telephone numbers in the order of their number
// keys ("<+966545084150>"), read forwards for a lookup by a number or its
// start and backwards for one by its tail. The keys are held end to end in
// one block; sorting their value numbers by comparing the keys where they
// lie reads the block at random, once per comparison. Each key's first 16
// characters are packed, four bits each, next to its value number instead,
// so that nearly every comparison is settled by two numbers in the sort's
// own entries.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace store {

// The value numbers of `count` keys, `keyOf(value)` each, leaving out the
// empty ones, in the order of their keys (read backwards when asked), then
// of their numbers. `keyOf` is called from several threads at once.
std::vector<std::uint32_t> ValuesByNumberKey(
    std::uint32_t count, const std::function<std::string_view(std::uint32_t)>& keyOf,
    bool backwards);

}  // namespace store
