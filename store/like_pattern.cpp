/*
 * Compiles a search pattern into parts cut at each "%", then tests folded UTF-8 values against
 * them. The constructor folds plain characters, so matching text is a byte comparison, and it
 * derives the literal, prefix and required text from the finished parts. A match pins the first
 * part to the value's start, lets the middle parts float left to right, and pins the last to the
 * value's end. One byte position runs through these steps, so no part can overlap the one before
 * it.
 */
#include "store/like_pattern.h"

#include <QChar>
#include <array>
#include <stdexcept>
#include <string>

#include "store/store_error.h"
#include "store/text_search.h"
#include "text/case_fold.h"
#include "text/utf8.h"

namespace store {
namespace {

std::u32string CodePointsOf(const QString& text) {
  std::u32string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const QChar unit = text[i];
    // A surrogate pair is one character; a lone surrogate stands for U+FFFD.
    if (unit.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
      out.push_back(QChar::surrogateToUcs4(unit, text[i + 1]));
      ++i;
    } else if (unit.isSurrogate()) {
      out.push_back(text::kReplacementCharacter);
    } else {
      out.push_back(unit.unicode());
    }
  }
  return out;
}

[[noreturn]] void ThrowBadPattern(const QString& pattern, const std::string& what) {
  throw StoreError(StoreErrorCause::BadPattern, "",
                   what + " in the search pattern \"" + pattern.toStdString() + "\"");
}

// Moves `pos` past the code point that starts there.
void SkipCodePoint(std::string_view value, std::size_t& pos) {
  ++pos;
  while (pos < value.size() && !text::StartsCodePoint(value[pos])) ++pos;
}

// Whether some character of [low, high] folds to `folded`: the range is
// written in the pattern's own case, the value is folded.
bool RangeHoldsFolded(char32_t low, char32_t high, char32_t folded) {
  // With "q" as the folded character, "[A-Z]" holds it through the form "Q". Folding the form back
  // keeps out a case form that belongs to another folded character.
  const std::array<char32_t, 4> caseForms = {folded, QChar::toUpper(folded),
                                             QChar::toTitleCase(folded), QChar::toLower(folded)};
  for (const char32_t form : caseForms) {
    if (form >= low && form <= high && text::FoldCodePoint(form) == folded) return true;
  }
  return false;
}

}  // namespace

LikePattern::LikePattern(const QString& pattern) {
  const std::u32string chars = CodePointsOf(pattern);
  // There is at least one part from here on, which parts_.front() and parts_.back() rely on; "%"
  // alone gives two empty ones.
  parts_.emplace_back();
  std::size_t i = 0;
  while (i < chars.size()) {
    switch (chars[i]) {
      case U'%':
        hasWildcards_ = true;
        parts_.emplace_back();
        ++i;
        break;
      case U'_':
        hasWildcards_ = true;
        AddElement(ElementKind::AnyOne, 0);
        ++i;
        break;
      case U'[':
        try {
          i = ParseBrackets(chars, i);
        } catch (const std::invalid_argument& e) {
          ThrowBadPattern(pattern, e.what());
        }
        break;
      default:
        AddCharacter(text::FoldCodePoint(chars[i]));
        ++i;
    }
  }
  const auto& first = parts_.front().elements;
  if (!first.empty() && first.front().kind == ElementKind::Text) prefix_ = first.front().text;
  if (!hasWildcards_) literal_ = prefix_;
  // Length is in bytes and the earliest of equals wins: "ab%cde_f" gives "cde".
  for (const Part& part : parts_) {
    for (const Element& element : part.elements) {
      if (element.kind == ElementKind::Text && element.text.size() > required_.size()) {
        required_ = element.text;
      }
    }
  }
}

// Adjoining characters share one Text element, so "abc" is a single comparison, yet each still
// counts in `characters`, which MatchLast needs to step back from the end.
void LikePattern::AddCharacter(char32_t folded) {
  Part& part = parts_.back();
  if (part.elements.empty() || part.elements.back().kind != ElementKind::Text) {
    part.elements.push_back({ElementKind::Text, {}, 0});
  }
  text::AppendUtf8(folded, part.elements.back().text);
  ++part.characters;
}

void LikePattern::AddElement(ElementKind kind, std::size_t set) {
  Part& part = parts_.back();
  part.elements.push_back({kind, {}, set});
  ++part.characters;
}

// Reads the list that opens at `open`; returns the index after its "]".
std::size_t LikePattern::ParseBrackets(const std::u32string& chars, std::size_t open) {
  std::size_t i = open + 1;
  CharacterSet set;
  if (i < chars.size() && chars[i] == U'!') {
    set.negated = true;
    ++i;
  }
  while (i < chars.size() && chars[i] != U']') {
    const char32_t low = chars[i];
    // "[a-c-e]" reads as the range a to c, then a plain "-", then "e", since the range has already
    // used up its "c".
    const bool isRange = i + 2 < chars.size() && chars[i + 1] == U'-' && chars[i + 2] != U']';
    if (!isRange) {
      const char32_t folded = text::FoldCodePoint(low);
      set.entries.push_back({folded, folded, true});
      ++i;
      continue;
    }
    const char32_t high = chars[i + 2];
    if (high < low) {
      throw std::invalid_argument("a range with its ends reversed at character " +
                                  std::to_string(i + 1));
    }
    // The ends stay unfolded, because folding them could change which characters lie between;
    // RangeHoldsFolded deals with case instead.
    set.entries.push_back({low, high, false});
    i += 3;
  }
  if (i >= chars.size()) {
    throw std::invalid_argument("a \"[\" that is not closed at character " +
                                std::to_string(open + 1));
  }
  if (set.entries.empty()) {
    // "[]" stands for nothing; "[!]" for any one character.
    if (set.negated) {
      hasWildcards_ = true;
      AddElement(ElementKind::AnyOne, 0);
    }
    // No element is added for "[]", so the text on both sides joins into one and "a[]b" still
    // counts as having no wildcards.
    return i + 1;
  }
  hasWildcards_ = true;
  // Needs the finished entries and negation, and uses the same test as InSet does from U+0800 up,
  // so the two must change together.
  for (char32_t c = 0; c < set.answerBelow800.size(); ++c) {
    set.answerBelow800[c] = Lists(set, c) != set.negated;
  }
  sets_.push_back(std::move(set));
  // An index, since a pointer into sets_ would dangle once a later list makes the vector grow.
  AddElement(ElementKind::OneOf, sets_.size() - 1);
  return i + 1;
}

bool LikePattern::Lists(const CharacterSet& set, char32_t folded) {
  for (const SetEntry& entry : set.entries) {
    if (entry.single ? entry.low == folded : RangeHoldsFolded(entry.low, entry.high, folded)) {
      return true;
    }
  }
  return false;
}

bool LikePattern::InSet(std::size_t setIndex, char32_t folded) const {
  const CharacterSet& set = sets_[setIndex];
  if (folded < set.answerBelow800.size()) return set.answerBelow800[folded];
  return Lists(set, folded) != set.negated;
}

const LikePattern::Element* LikePattern::FirstText(const Part& part,
                                                   std::size_t& charactersBefore) {
  charactersBefore = 0;
  for (const Element& element : part.elements) {
    if (element.kind == ElementKind::Text) return &element;
    ++charactersBefore;
  }
  return nullptr;
}

// On failure pos is left as it was. Near the end of the value substr comes back shorter than the
// text and so compares unequal; p never passes the end, which substr requires.
bool LikePattern::MatchAt(const Part& part, std::string_view value, std::size_t& pos) const {
  std::size_t p = pos;
  for (const Element& element : part.elements) {
    switch (element.kind) {
      case ElementKind::Text:
        if (value.substr(p, element.text.size()) != element.text) return false;
        p += element.text.size();
        break;
      case ElementKind::AnyOne:
        if (p >= value.size()) return false;
        SkipCodePoint(value, p);
        break;
      case ElementKind::OneOf:
        if (p >= value.size() || !InSet(element.set, text::DecodeUtf8At(value, p))) return false;
        break;
    }
  }
  pos = p;
  return true;
}

// Places `part` at its leftmost place at or after `pos`; `pos` moves past it.
bool LikePattern::FindFloating(const Part& part, std::string_view value, std::size_t& pos) const {
  // "%%" leaves an empty part in between, which fits anywhere and takes no room.
  if (part.elements.empty()) return true;
  std::size_t before = 0;
  if (const Element* text = FirstText(part, before)) {
    // Jump between the places where its first plain text occurs; the part
    // starts `before` characters earlier. Later places give later starts, so
    // the first that fits is the leftmost.
    for (std::size_t at = FindText(value, text->text, pos); at != std::string_view::npos;
         at = FindText(value, text->text, at + 1)) {
      // For "_b" in "bab" from 0, the "b" at 0 has no character before it and is passed over; the
      // one at 2 steps back to 1, and the match ends at 3.
      std::size_t start = at;
      std::size_t stepped = 0;
      while (stepped < before && start > pos) {
        --start;
        while (start > pos && !text::StartsCodePoint(value[start])) --start;
        ++stepped;
      }
      if (stepped < before) continue;  // too close to where the part may begin
      std::size_t p = start;
      if (MatchAt(part, value, p)) {
        pos = p;
        return true;
      }
    }
    return false;
  }
  for (std::size_t start = pos; start < value.size(); SkipCodePoint(value, start)) {
    std::size_t p = start;
    if (MatchAt(part, value, p)) {
      pos = p;
      return true;
    }
  }
  return false;
}

// The last part ends the value, so it can only start its length before the end.
bool LikePattern::MatchLast(const Part& part, std::string_view value, std::size_t pos) const {
  // Steps back one character at a time, refusing to enter what earlier parts used: "ab%ba" fails
  // on "aba", as the first part ends at 2 and the last would have to start at 1.
  std::size_t start = value.size();
  for (std::size_t k = 0; k < part.characters; ++k) {
    if (start <= pos) return false;
    --start;
    while (start > pos && !text::StartsCodePoint(value[start])) --start;
  }
  return MatchAt(part, value, start) && start == value.size();
}

bool LikePattern::MatchesFolded(std::string_view value) const {
  std::size_t pos = 0;
  // For "a%b%c" on "axbyc", pos goes to 1, the "b" is found at 2 and moves pos to 3, and the "c"
  // at 4 is allowed.
  if (!MatchAt(parts_.front(), value, pos)) return false;
  if (parts_.size() == 1) return pos == value.size();
  for (std::size_t i = 1; i + 1 < parts_.size(); ++i) {
    if (!FindFloating(parts_[i], value, pos)) return false;
  }
  return MatchLast(parts_.back(), value, pos);
}

bool LikePattern::Matches(const QString& value) const {
  return MatchesFolded(text::FoldedUtf8(value));
}

}  // namespace store
