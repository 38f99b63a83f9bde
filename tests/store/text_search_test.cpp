// FindText works sixteen places at a time; these cases put the needle at
// the edges of those blocks and of the text.
#include "store/text_search.h"

#include <gtest/gtest.h>

#include <string>

namespace store {
namespace {

TEST(TextSearchTest, FindsTheFirstPlaceAtOrAfterFrom) {
  const std::string text = std::string(15, 'a') + "xyz" + std::string(20, 'a') + "xyz" + "ab";
  struct Case {
    std::string needle;
    std::size_t from;
    std::size_t expected;
  };
  const std::size_t npos = std::string_view::npos;
  const Case cases[] = {
      {"xyz", 0, 15},   // across the first block's edge
      {"xyz", 16, 38},  // the second, after `from`
      {"xyz", 39, npos},
      {"ab", 0, 41},  // in the tail
      {"zab", 0, 40},
      {"aab", 0, npos},
      {"b", 0, 42},  // one byte
      {"", 7, 7},
      {"xyzx", 0, npos},
      {text, 0, 0},  // the whole text
      {text + "a", 0, npos},
      {"aa", 44, npos},  // `from` past the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.needle + " from " + std::to_string(c.from));
    EXPECT_EQ(FindText(text, c.needle, c.from), c.expected);
  }
}

TEST(TextSearchTest, AgreesWithStringFindEverywhere) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>("abcع"[i * 7 % 5]);
  for (const std::string needle : {"ab", "ca", "عa", "bcab", "aaa", "\xd8"}) {
    for (std::size_t from = 0; from <= text.size(); from += 13) {
      EXPECT_EQ(FindText(text, needle, from), std::string_view(text).find(needle, from))
          << needle << " from " << from;
    }
  }
}

}  // namespace
}  // namespace store
