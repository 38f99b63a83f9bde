// The order of the search boxes' lists: ascending by the Arabic collation,
// without regard to letter case; the order QCollator gives for the Arabic
// locale with Qt::CaseInsensitive. Each text's ICU sort key is computed once
// and the keys sorted as bytes, on all cores.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace window::toolkit {

// The numbers 0 .. texts.size() - 1 of the UTF-8 texts in that order; texts
// that the collation holds equal keep the order of their numbers.
std::vector<std::uint32_t> CollationOrder(const std::vector<std::string_view>& texts);

// The sort key of one UTF-8 text under that order: keys compare as bytes
// the way the texts are ordered.
std::string CollationKey(std::string_view text);

}  // namespace window::toolkit
