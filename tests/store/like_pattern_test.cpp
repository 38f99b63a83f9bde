// The LIKE matcher on its own: one table of (pattern, value, expected).
#include "store/like_pattern.h"

#include <gtest/gtest.h>

#include <QString>

#include "store/store_error.h"

namespace store {
namespace {

struct MatchCase {
  const char* pattern;  // UTF-8
  const char* value;
  bool expected;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << "LIKE \"" << c.pattern << "\" on \"" << c.value << "\"";
}

class LikeMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(LikeMatchTest, MatchesAsLikeDoes) {
  const MatchCase& c = GetParam();
  const LikePattern pattern(QString::fromUtf8(c.pattern));
  EXPECT_EQ(pattern.Matches(QString::fromUtf8(c.value)), c.expected);
}

const MatchCase kMatchCases[] = {
    // An apostrophe is an ordinary character.
    {"O'Brien", "o'brien", true},
    {"O'Brien", "OBrien", false},
    {"%'%", "d'Arc", true},
    {"'", "'", true},
    // The whole value must match; nothing is added around the pattern.
    {"ahm", "ahmed", false},
    {"ahmed", "ahmed ", false},
    {"ahm%", "ahmed", true},
    {"%med", "ahmed", true},
    {"%hme%", "ahmed", true},
    {"%x%", "ahmed", false},
    // "%" is any run, the empty run included.
    {"%", "", true},
    {"%", "anything at all", true},
    {"%%", "x", true},
    {"a%d", "ad", true},
    {"a%a", "a", false},
    {"%a%a%", "a", false},
    {"%a%a%", "aa", true},
    {"a%b%c", "abc", true},
    {"a%b%c", "acb", false},
    {"a%b%c", "axxbyybzzc", true},
    // "_" is exactly one character, whatever it is.
    {"_", "a", true},
    {"_", "", false},
    {"_", "ab", false},
    {"a_c", "abc", true},
    {"a_c", "a'c", true},
    {"a_c", "ac", false},
    {"a_c", "abcd", false},
    {"_", "ع", true},
    {"__", "ع", false},
    {"_", "😀", true},  // a surrogate pair is one character
    {"__", "😀", false},
    {"%__", "😀a", true},
    {"%_%", "", false},
    {"%_%", "x", true},
    {"_%_", "x", false},
    {"_%_", "xy", true},
    // A part that begins with a wildcard is placed by the text after it;
    // the first place of that text may leave no room before it.
    {"%_b%", "bab", true},
    {"%[a]b%", "bab", true},
    {"%[!a]b%", "bab", false},
    {"x%__yz%", "xayz", false},
    {"x%__yz%", "xyzayz", true},
    // Brackets: any one of the characters listed.
    {"[abc]", "b", true},
    {"[abc]", "d", false},
    {"[abc]", "ab", false},
    {"[abc]", "", false},
    {"x[abc]y", "xcy", true},
    {"[%]", "%", true},
    {"[%]", "a", false},
    {"[_]", "_", true},
    {"[_]", "a", false},
    {"[[]", "[", true},
    {"[a!]", "!", true},
    {"[-a]", "-", true},
    {"[a-]", "-", true},
    {"[a-]", "b", false},
    {"[عمر]", "م", true},
    // "[]" is no character at all, "[!]" any one, "]" alone itself.
    {"a[]b", "ab", true},
    {"[]", "", true},
    {"[]]", "]", true},
    {"]", "]", true},
    {"[!]", "q", true},
    {"[!]", "", false},
    // Ranges, by code point, ends included, in either letter case.
    {"[a-c]", "a", true},
    {"[a-c]", "c", true},
    {"[a-c]", "d", false},
    {"[0-9][0-9]", "42", true},
    {"[0-9]", "x", false},
    {"[A-C]", "b", true},
    {"[a-c]", "B", true},
    {"[ا-ي]", "ب", true},
    {"[٠-٩]%", "٣٤٥", true},
    {"[À-Å]", "ã", true},
    // Negation.
    {"[!abc]", "d", true},
    {"[!abc]", "a", false},
    {"[!abc]", "A", false},
    {"[!abc]", "", false},
    {"[!a-c]", "z", true},
    {"[!a-c]", "B", false},
    {"[!0-9]%", "x1", true},
    {"[!0-9]%", "1x", false},
    // The empty pattern matches the empty text only.
    {"", "", true},
    {"", " ", false},
    {"", "a", false},
    // "*", "?" and "#" are not wildcards here.
    {"a*", "abc", false},
    {"a*", "a*", true},
    {"?", "x", false},
    {"#", "1", false},
    // Letter case is ignored, beyond ASCII too; letters without case are
    // compared as they are.
    {"ahmed", "AHMED", true},
    {"AhMeD", "aHmEd", true},
    {"école", "ÉCOLE", true},
    {"[É]", "é", true},
    {"ΟΔΟΣ", "οδοσ", true},
    {"ΟΔΟΣ", "οδος", true},  // final sigma folds with sigma
    {"Москва", "МОСКВА", true},
    {"𐐀", "𐐨", true},  // Deseret, outside the BMP
    {"محمد", "محمد", true},
    {"محمد", "محمود", false},
    {"أحمد", "احمد", false},  // hamza is a different letter, not a case
    {"%محمد%", "عبد محمد علي", true},
    {"straße", "STRASSE", false},  // one character folds to one character
    // Many "%" in a row or spread out.
    {"%%%%%%%%%%%%b", "aaaaaaaaaaaaaaaaaaaab", true},
    {"%a%a%a%a%b", "aaaaab", true},
    {"%a%a%a%a%b", "aaaab", true},
    {"%a%a%a%a%a%b", "aaaab", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, LikeMatchTest, ::testing::ValuesIn(kMatchCases));

TEST(LikePatternTest, BadPatternsFailWithTheirCause) {
  for (const char* text : {"[abc", "[", "a[!", "%[", "[z-a]", "x[9-0]"}) {
    SCOPED_TRACE(text);
    try {
      LikePattern pattern{QString::fromUtf8(text)};
      ADD_FAILURE() << "compiled";
    } catch (const StoreError& e) {
      EXPECT_EQ(e.Cause(), StoreErrorCause::BadPattern);
      EXPECT_NE(e.Detail().find(text), std::string::npos) << e.Detail();
    }
  }
}

// The index path of a lookup relies on these; a wrong literal or prefix
// would find the wrong rows without any matcher test noticing.
TEST(LikePatternTest, LiteralAndPrefixAreFolded) {
  struct Case {
    const char* pattern;
    bool wildcards;
    const char* literal;
    const char* prefix;
  };
  const Case cases[] = {
      {"Ahmed", false, "ahmed", "ahmed"},
      {"a[]B", false, "ab", "ab"},
      {"", false, "", ""},
      {"AH%m", true, "", "ah"},
      {"[a]b", true, "", ""},
      {"_x", true, "", ""},
      {"ÉCOLE%", true, "", "école"},
      {"[!]", true, "", ""},
      {"O'Brien*?#", false, "o'brien*?#", "o'brien*?#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const LikePattern pattern(QString::fromUtf8(c.pattern));
    EXPECT_EQ(pattern.HasWildcards(), c.wildcards);
    EXPECT_EQ(pattern.FoldedLiteral(), c.literal);
    EXPECT_EQ(pattern.FoldedPrefix(), c.prefix);
  }
}

// A naive backtracking matcher takes exponential time on these and would
// never finish.
TEST(LikePatternTest, ManyPercentSignsStayFast) {
  const QString value(20000, QChar(u'a'));
  const QString patterns[] = {
      QString("%a").repeated(40) + "%b",
      QString("%").repeated(5000) + "b",
      QString("%_").repeated(200) + "%b",
      QString("%[a]").repeated(100) + "[!a]",
  };
  for (const QString& text : patterns) EXPECT_FALSE(LikePattern(text).Matches(value));
}

}  // namespace
}  // namespace store
