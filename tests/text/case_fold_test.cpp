// Folding the directory's UTF-8 text: one character to one character, and
// malformed bytes (which a damaged file can bring) read as U+FFFD, never as
// the start of the next character.
#include "text/case_fold.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

TEST(CaseFoldTest, FoldsEachCharacterToOne) {
  struct Case {
    std::string text;
    std::string folded;
  };
  const Case cases[] = {
      {"AHMED ali", "ahmed ali"},
      {"ÉCOLE", "école"},
      {"ΟΔΟΣ", "οδοσ"},
      {"محمد", "محمد"},
      {"STRAẞE", "straße"},                      // capital sharp s folds to one character
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // Deseret, four bytes
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},                                                     // a byte that starts nothing
      {"\xD8", "\xEF\xBF\xBD"},                                  // cut short
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong "/"
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xD8"
       "A",
       "\xEF\xBF\xBD"
       "a"},  // the next character survives
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FoldedUtf8(std::string_view(c.text)), c.folded);
  }
}

}  // namespace
}  // namespace text
