#include "text/spelling_fold.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <QChar>
#include <QList>
#include <algorithm>
#include <array>
#include <span>

#include "text/utf8.h"

namespace text {
namespace {

enum class Rule : unsigned char {
  Replace,  // the character stands for `to`
  Drop,     // the character is left out
  Digit,    // a digit whose zero is `low`: the ASCII digit of the same value
};

struct Spelling {
  char32_t low;
  char32_t high;
  Rule rule;
  char32_t to = 0;
};

// What typists write one way or another, or leave out. Each character
// folds to one or none, so a folded text never grows.
constexpr std::array kWordSpellings{
    Spelling{U'آ', U'أ', Rule::Replace, U'ا'},  // alef with madda, with hamza above
    Spelling{U'إ', U'إ', Rule::Replace, U'ا'},  // alef with hamza below
    Spelling{U'ٱ', U'ٱ', Rule::Replace, U'ا'},  // alef wasla
    Spelling{U'ؤ', U'ؤ', Rule::Replace, U'و'},  // waw with hamza
    Spelling{U'ئ', U'ئ', Rule::Replace, U'ي'},  // yeh with hamza
    Spelling{U'ة', U'ة', Rule::Replace, U'ه'},  // teh marbuta
    Spelling{U'ى', U'ى', Rule::Replace, U'ي'},  // alef maksura
    Spelling{U'ـ', U'ـ', Rule::Drop},           // tatweel
    // Tanween, harakat, shadda, sukun, and the combining madda and hamzas
    // that the decomposition of the hamza letters leaves behind.
    Spelling{0x064B, 0x065F, Rule::Drop}, Spelling{0x0670, 0x0670, Rule::Drop},  // superscript alef
    Spelling{U'٠', U'٩', Rule::Digit},  // Arabic-Indic digits
    Spelling{U'۰', U'۹', Rule::Digit},  // Eastern Arabic-Indic digits
};

// Telephone numbers are written with groups apart in many ways.
constexpr std::array kNumberSpellings{
    Spelling{U' ', U' ', Rule::Drop},     Spelling{U'(', U')', Rule::Drop},
    Spelling{U'-', U'-', Rule::Drop},     Spelling{U'.', U'.', Rule::Drop},
    Spelling{U'[', U'[', Rule::Drop},     Spelling{U']', U']', Rule::Drop},
    Spelling{0x2010, 0x2015, Rule::Drop},  // hyphens and dashes
    Spelling{0x2212, 0x2212, Rule::Drop},  // minus sign
};

const Spelling* FindSpelling(std::span<const Spelling> table, char32_t c) {
  for (const Spelling& spelling : table) {
    if (c >= spelling.low && c <= spelling.high) return &spelling;
  }
  return nullptr;
}

// The table's answer for `c`, or false when the table has no rule for it.
bool ApplyTables(char32_t c, SpellingFold kind, std::string& out) {
  const Spelling* spelling = FindSpelling(kWordSpellings, c);
  if (!spelling && kind == SpellingFold::Number) spelling = FindSpelling(kNumberSpellings, c);
  if (!spelling) return false;
  switch (spelling->rule) {
    case Rule::Replace:
      AppendUtf8(spelling->to, out);
      break;
    case Rule::Drop:
      break;
    case Rule::Digit:
      out.push_back(static_cast<char>('0' + (c - spelling->low)));
      break;
  }
  return true;
}

void FoldUncached(char32_t c, SpellingFold kind, std::string& out) {
  if (ApplyTables(c, kind, out)) return;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
  icu::UnicodeString decomposed;
  if (U_FAILURE(status) || !nfkd->getDecomposition(static_cast<UChar32>(c), decomposed)) {
    decomposed = icu::UnicodeString(static_cast<UChar32>(c));
  }
  for (std::int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1)) {
    const auto part = static_cast<char32_t>(QChar::toCaseFolded(decomposed.char32At(i)));
    if (!ApplyTables(part, kind, out)) AppendUtf8(part, out);
  }
}

// Latin, Greek, Cyrillic, Hebrew and Arabic, worked out once: a list of a
// million names folds tens of millions of characters.
constexpr char32_t kCachedBelow = 0x800;

const std::array<std::string, kCachedBelow>& CachedFolds(SpellingFold kind) {
  static const auto build = [](SpellingFold k) {
    std::array<std::string, kCachedBelow> folds;
    for (char32_t c = 0; c < kCachedBelow; ++c) FoldUncached(c, k, folds[c]);
    return folds;
  };
  static const std::array<std::string, kCachedBelow> words = build(SpellingFold::Words);
  static const std::array<std::string, kCachedBelow> numbers = build(SpellingFold::Number);
  return kind == SpellingFold::Words ? words : numbers;
}

}  // namespace

void AppendSpellingFolded(char32_t codePoint, SpellingFold kind, std::string& out) {
  if (codePoint < kCachedBelow) {
    out.append(CachedFolds(kind)[codePoint]);
  } else {
    FoldUncached(codePoint, kind, out);
  }
}

std::string SpellingFoldedUtf8(std::string_view utf8, SpellingFold kind) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    AppendSpellingFolded(DecodeUtf8At(utf8, pos), kind, out);
  }
  return out;
}

namespace {

// Folds `utf8` from `pos` on into `start` until it is as long as `folded`;
// false as soon as it no longer agrees, or when `utf8` ends first.
bool FoldStart(std::string_view utf8, std::string_view folded, SpellingFold kind, std::size_t& pos,
               std::string& start) {
  while (pos < utf8.size() && start.size() < folded.size()) {
    AppendSpellingFolded(DecodeUtf8At(utf8, pos), kind, start);
    const std::size_t common = std::min(start.size(), folded.size());
    if (std::string_view(start).substr(0, common) != folded.substr(0, common)) return false;
  }
  return start.size() >= folded.size();
}

}  // namespace

bool SpellingFoldedStartsWith(std::string_view utf8, std::string_view folded, SpellingFold kind) {
  std::size_t pos = 0;
  std::string start;
  return FoldStart(utf8, folded, kind, pos, start);
}

FoldedStart SpellingFoldedStart(std::string_view utf8, std::string_view folded, SpellingFold kind) {
  std::size_t pos = 0;
  std::string start;
  if (!FoldStart(utf8, folded, kind, pos, start)) return FoldedStart::No;
  if (start.size() > folded.size()) return FoldedStart::Begins;
  // What is left must fold to nothing (marks after the last letter).
  while (pos < utf8.size()) {
    start.clear();
    AppendSpellingFolded(DecodeUtf8At(utf8, pos), kind, start);
    if (!start.empty()) return FoldedStart::Begins;
  }
  return FoldedStart::Is;
}

// A character that folds to nothing (a mark, tatweel, a number's spaces)
// leaves the answer to the characters after it.
SpellingStartFilter::SpellingStartFilter(std::string_view folded, SpellingFold kind)
    : rejects_(kCachedBelow, false) {
  if (folded.empty()) return;
  const std::array<std::string, kCachedBelow>& folds = CachedFolds(kind);
  for (char32_t c = 0; c < kCachedBelow; ++c) {
    const std::string_view fold = folds[c];
    const std::size_t common = std::min(fold.size(), folded.size());
    rejects_[c] = !fold.empty() && fold.substr(0, common) != folded.substr(0, common);
  }
}

bool SpellingStartFilter::MayStart(std::string_view utf8) const {
  if (utf8.empty()) return true;
  std::size_t pos = 0;
  const char32_t first = DecodeUtf8At(utf8, pos);
  return first >= kCachedBelow || !rejects_[first];
}

std::string SpellingFolded(QStringView text, SpellingFold kind) {
  std::string out;
  for (const char32_t c : text.toUcs4()) AppendSpellingFolded(c, kind, out);
  return out;
}

qsizetype SpelledPrefixLength(QStringView stored, QStringView typed, SpellingFold kind) {
  const std::string target = SpellingFolded(typed, kind);
  std::string folded;
  qsizetype pos = 0;
  // Folds the code point at `pos` into `into` and moves past it.
  const auto foldNext = [&](SpellingFold as, std::string& into) {
    char32_t c = stored[pos].unicode();
    ++pos;
    if (QChar::isHighSurrogate(c) && pos < stored.size() && stored[pos].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(static_cast<char16_t>(c), stored[pos].unicode());
      ++pos;
    }
    AppendSpellingFolded(c, as, into);
  };
  while (folded.size() < target.size()) {
    if (pos >= stored.size()) return -1;
    foldNext(kind, folded);
    if (!std::string_view(target).starts_with(folded) &&
        !std::string_view(folded).starts_with(target)) {
      return -1;
    }
  }
  // Marks and tatweel after the last letter belong to it; the separators of
  // a number after its last digit were not typed.
  while (pos < stored.size()) {
    const qsizetype before = pos;
    std::string mark;
    foldNext(SpellingFold::Words, mark);
    if (!mark.empty()) {
      pos = before;
      break;
    }
  }
  return pos;
}

}  // namespace text
