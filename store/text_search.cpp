#include "store/text_search.h"

#include <string.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace store {

#if defined(__SSE2__)
namespace {

// Sixteen places at a time: a place is a candidate when it holds the
// needle's first byte and the byte needle.size() - 1 further on holds its
// last one; only candidates are compared in full. About as fast as memchr,
// several times faster than memmem on this kind of text.
std::size_t FindFirstLast(const char* text, std::size_t size, std::string_view needle) {
  const std::size_t n = needle.size();
  const __m128i first = _mm_set1_epi8(needle.front());
  const __m128i last = _mm_set1_epi8(needle.back());
  std::size_t i = 0;
  for (; i + n - 1 + 16 <= size; i += 16) {
    const __m128i atFirst =
        _mm_cmpeq_epi8(first, _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)));
    const __m128i atLast =
        _mm_cmpeq_epi8(last, _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + n - 1)));
    auto candidates = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(atFirst, atLast)));
    while (candidates != 0) {
      const auto bit = static_cast<std::size_t>(__builtin_ctz(candidates));
      if (std::memcmp(text + i + bit + 1, needle.data() + 1, n - 2) == 0) return i + bit;
      candidates &= candidates - 1;
    }
  }
  // The tail, shorter than one block.
  for (; i + n <= size; ++i) {
    if (text[i] == needle.front() && std::memcmp(text + i, needle.data(), n) == 0) return i;
  }
  return std::string_view::npos;
}

}  // namespace
#endif

std::size_t FindText(std::string_view haystack, std::string_view needle, std::size_t from) {
  if (from > haystack.size()) return std::string_view::npos;
  if (needle.empty()) return from;
  const char* text = haystack.data() + from;
  const std::size_t size = haystack.size() - from;
  if (needle.size() > size) return std::string_view::npos;
  if (needle.size() == 1) {
    const void* found = std::memchr(text, needle.front(), size);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - haystack.data())
                 : std::string_view::npos;
  }
#if defined(__SSE2__)
  const std::size_t at = FindFirstLast(text, size, needle);
  return at == std::string_view::npos ? at : from + at;
#else
  const void* found = memmem(text, size, needle.data(), needle.size());
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - haystack.data())
               : std::string_view::npos;
#endif
}

}  // namespace store
