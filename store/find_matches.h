// The rows of a column that match a LIKE pattern, in the file's order.
//
// A text without wildcards is looked up as a stored value (Functions), not
// here; a pattern without them still finds its rows, by the scan below. A
// pattern that begins with plain text narrows the rows to those whose value
// begins with it, when that is a small share of the table. Any other pattern
// tests every row, split over several threads on a large table.
#pragma once

#include <cstdint>
#include <vector>

#include "store/folded_column.h"
#include "store/like_pattern.h"

namespace store {

std::vector<std::uint32_t> FindMatches(const FoldedColumn& column, const LikePattern& pattern);

}  // namespace store
