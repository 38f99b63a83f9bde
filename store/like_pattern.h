// The LIKE test of a lookup, evaluated by the program itself (no SQL text is
// ever built from what the user typed).
//
// The pattern is the whole of the value: "%" stands for any run of
// characters (none included), "_" for any one character, "[abc]" for any one
// of the characters listed, "[a-z]" for any one in the range (by code point,
// ends included), "[!abc]" and "[!a-z]" for any one character not listed.
// Every other character, "*", "?" and "#" included, stands for itself.
// Letters compare without regard to case (text/case_fold.h); a character
// outside the Basic Multilingual Plane is one character.
//
// Inside brackets:
//   - "%", "_" and "[" are ordinary characters: "[%]" matches a "%".
//   - The first "]" closes the list, so "]" cannot be listed; outside
//     brackets it is an ordinary character ("[]]" is "[]" then "]").
//   - "!" negates only as the first character; "[a!]" lists "!".
//   - "-" lists itself when it is first (after any "!") or last: "[-a]".
//   - "[]" lists nothing and stands for no character at all ("a[]b" is
//     "ab"); "[!]" excludes nothing and stands for any one character.
//   - A range whose ends are reversed ("[z-a]") is a bad pattern, as is a
//     "[" that is never closed; both make the pattern fail to compile.
//
// Matching is linear in practice: the pattern is cut at each "%" into parts
// of fixed length, and each part is placed at its leftmost possible place
// (which is always a correct choice), so the time is bounded by the value's
// length times the pattern's, however many "%" it holds.
#pragma once

#include <QString>
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class LikePattern {
 public:
  // Throws StoreError (cause BadPattern) for an unclosed "[" or a reversed
  // range.
  explicit LikePattern(const QString& pattern);

  // `foldedValue` is a value already folded with FoldedUtf8.
  bool MatchesFolded(std::string_view foldedValue) const;
  bool Matches(const QString& value) const;

  // False when the pattern is a plain text, which then matches exactly the
  // values that fold to FoldedLiteral().
  bool HasWildcards() const { return hasWildcards_; }
  const std::string& FoldedLiteral() const { return literal_; }
  // The folded text every matching value begins with (may be empty).
  const std::string& FoldedPrefix() const { return prefix_; }
  // The longest run of plain text in the pattern, folded: every matching
  // value contains it (empty when the pattern has none).
  const std::string& FoldedRequiredText() const { return required_; }

 private:
  // One entry of a bracket list: a single character (stored folded) or a
  // range (stored as written; a folded value is in it when one of its case
  // forms is).
  struct SetEntry {
    char32_t low;
    char32_t high;
    bool single;
  };
  struct CharacterSet {
    std::vector<SetEntry> entries;
    bool negated = false;
    // The answer for each character below U+0800 (ASCII, Latin, Greek,
    // Cyrillic, Arabic ...), worked out once: the case forms of a character
    // are dear to find, and a scan asks about millions of characters.
    std::bitset<0x800> answerBelow800;
  };
  enum class ElementKind : unsigned char { Text, AnyOne, OneOf };
  struct Element {
    ElementKind kind;
    std::string text;     // Text: folded UTF-8
    std::size_t set = 0;  // OneOf: index into sets_
  };
  // A run of the pattern between two "%": it always spans `characters`
  // characters of the value.
  struct Part {
    std::vector<Element> elements;
    std::size_t characters = 0;
  };

  void AddCharacter(char32_t folded);
  void AddElement(ElementKind kind, std::size_t set);
  std::size_t ParseBrackets(const std::u32string& pattern, std::size_t open);
  bool MatchAt(const Part& part, std::string_view value, std::size_t& pos) const;

  bool FindFloating(const Part& part, std::string_view value, std::size_t& pos) const;
  bool MatchLast(const Part& part, std::string_view value, std::size_t pos) const;
  bool InSet(std::size_t set, char32_t foldedCharacter) const;
  static bool Lists(const CharacterSet& set, char32_t foldedCharacter);
  // The first plain text in `part` and how many characters precede it.
  static const Element* FirstText(const Part& part, std::size_t& charactersBefore);

  std::vector<Part> parts_;  // cut at "%": one part when there is none
  std::vector<CharacterSet> sets_;
  bool hasWildcards_ = false;
  std::string literal_;
  std::string prefix_;
  std::string required_;
};

}  // namespace store
