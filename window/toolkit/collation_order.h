// The order of the search boxes' lists: ascending by the Arabic collation,
// without regard to letter case; the order QCollator gives for the Arabic
// locale with Qt::CaseInsensitive. The texts are sorted by the bytes of
// their ICU sort keys, on all cores (parallel/order_by_key.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace window::toolkit {

// The UTF-8 texts textOf(0) .. textOf(count - 1), by number, in that order;
// texts that the collation holds equal keep the order of their numbers.
// textOf is called from several threads at once.
using TextOf = std::function<std::string_view(std::uint32_t)>;
struct Collated {
  std::vector<std::uint32_t> order;
  // Every text is a telephone number as usually written (spaces, "+" and
  // ASCII digits alone), which the collation orders as their bytes: the
  // order is then also that of their code points, and of their case-folded
  // texts, which are the texts themselves.
  bool byBytes = false;
};
Collated CollationOrder(std::size_t count, const TextOf& textOf);

// The sort key of one UTF-8 text under that order: keys compare as bytes
// the way the texts are ordered.
std::string CollationKey(std::string_view text);

}  // namespace window::toolkit
