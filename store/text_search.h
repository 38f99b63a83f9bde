// Finding a piece of text in a long one, fast: a lookup whose pattern holds
// plain text runs this over the whole folded column, tens of megabytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace store {

// Where `needle` first occurs in `haystack` at or after `from`, or
// std::string_view::npos. An empty needle occurs at `from`.
std::size_t FindText(std::string_view haystack, std::string_view needle, std::size_t from);

}  // namespace store
