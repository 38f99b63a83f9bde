// Words keys straight from UTF-8: a column's million names are cut into
// words at start-up and again by a lookup that scans them, so this walks
// the bytes with a table of what each common code point spells as, instead
// of going through QString.
#include <QChar>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/spelling_fold.h"
#include "text/text_comparison.h"
#include "text/utf8.h"

namespace text {
namespace {

// Words are the runs of letters, digits, marks and joining underscores
// ("Sara_1" is one word) between anything else: spaces, punctuation.
bool InWord(char32_t c) {
  return c > 0xFFFF || QChar::isLetterOrNumber(c) || QChar::isMark(c) ||
         QChar::category(c) == QChar::Punctuation_Connector;
}

// What a code point spells as, and whether that is all word, all between
// words, or some of each (a decomposition such as "⑴" into "(1)").
enum class Kind : unsigned char { Nothing, Word, Between, Mixed };

struct Spelled {
  std::string utf8;
  Kind kind = Kind::Nothing;
};

Spelled SpellingOf(char32_t c) {
  Spelled spelled;
  AppendSpellingFolded(c, SpellingFold::Words, spelled.utf8);
  bool word = false;
  bool between = false;
  for (std::size_t pos = 0; pos < spelled.utf8.size();) {
    (InWord(DecodeUtf8At(spelled.utf8, pos)) ? word : between) = true;
  }
  if (word && between) {
    spelled.kind = Kind::Mixed;
  } else if (word || between) {
    spelled.kind = word ? Kind::Word : Kind::Between;
  }
  return spelled;
}

// Latin, Greek, Cyrillic, Hebrew and Arabic, worked out once.
constexpr char32_t kTableEnd = 0x800;

const std::array<Spelled, kTableEnd>& SpellingTable() {
  static const auto table = [] {
    std::array<Spelled, kTableEnd> spellings;
    for (char32_t c = 0; c < kTableEnd; ++c) spellings[c] = SpellingOf(c);
    return spellings;
  }();
  return table;
}

// The article as spelling folding leaves it, in UTF-8.
constexpr std::string_view kArticle = "\u0627\u0644";

class KeyWriter {
 public:
  explicit KeyWriter(std::string& key) : key_(key) {}

  void Word(std::string_view utf8) {
    if (wordStart_ == kNoWord) {
      key_.push_back(' ');
      wordStart_ = key_.size();
    }
    key_ += utf8;
  }
  // "الخليفي" and "خليفي" are one word; "ال" alone stays itself.
  void Between() {
    if (wordStart_ == kNoWord) return;
    const std::string_view word = std::string_view(key_).substr(wordStart_);
    if (word.size() > kArticle.size() && word.starts_with(kArticle)) {
      key_.erase(wordStart_, kArticle.size());
    }
    wordStart_ = kNoWord;
  }
  // Spelled text one code point at a time, for the uncommon code points.
  void Spelling(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
      const std::size_t start = pos;
      if (InWord(DecodeUtf8At(utf8, pos))) {
        Word(utf8.substr(start, pos - start));
      } else {
        Between();
      }
    }
  }

 private:
  static constexpr std::size_t kNoWord = std::string::npos;
  std::string& key_;
  std::size_t wordStart_ = kNoWord;
};

}  // namespace

void AppendWordsKey(std::string_view utf8, std::string& key) {
  const std::array<Spelled, kTableEnd>& table = SpellingTable();
  KeyWriter writer(key);
  std::string uncommon;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = DecodeUtf8At(utf8, pos);
    if (c >= kTableEnd) {
      uncommon.clear();
      AppendSpellingFolded(c, SpellingFold::Words, uncommon);
      writer.Spelling(uncommon);
      continue;
    }
    const Spelled& spelled = table[c];
    switch (spelled.kind) {
      case Kind::Nothing:
        break;
      case Kind::Word:
        writer.Word(spelled.utf8);
        break;
      case Kind::Between:
        writer.Between();
        break;
      case Kind::Mixed:
        writer.Spelling(spelled.utf8);
        break;
    }
  }
  writer.Between();
}

// Which of the key's letters each of the table's code points may give:
// those its spelling holds, and all of them for a code point whose spelling
// holds both word and non-word characters (a word may begin inside it).
// Code points beyond the table may give any. A text can hold the key only
// if its code points together may give every letter of it: most names lack
// one of a typed word's letters, and are passed over without cutting them
// into words.
struct WordsKeyFilter::Letters {
  std::array<std::uint64_t, kTableEnd> gives{};
  std::uint64_t needed = 0;
};

namespace {

// The key's distinct letters (spaces left out), as many as a mask holds.
std::vector<std::string_view> LettersOf(std::string_view key) {
  std::vector<std::string_view> letters;
  for (std::size_t pos = 0; pos < key.size() && letters.size() < 64;) {
    const std::size_t start = pos;
    DecodeUtf8At(key, pos);
    const std::string_view letter = key.substr(start, pos - start);
    if (letter != " " && std::find(letters.begin(), letters.end(), letter) == letters.end()) {
      letters.push_back(letter);
    }
  }
  return letters;
}

}  // namespace

WordsKeyFilter::WordsKeyFilter(std::string_view typedKey) : letters_(std::make_unique<Letters>()) {
  const std::vector<std::string_view> letters = LettersOf(typedKey);
  const std::array<Spelled, kTableEnd>& table = SpellingTable();
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    letters_->needed |= bit;
    for (char32_t c = 0; c < kTableEnd; ++c) {
      if (table[c].kind == Kind::Mixed || table[c].utf8.find(letters[i]) != std::string::npos) {
        letters_->gives[c] |= bit;
      }
    }
  }
}

WordsKeyFilter::~WordsKeyFilter() = default;

bool WordsKeyFilter::MayHold(std::string_view utf8) const {
  const std::uint64_t needed = letters_->needed;
  if (needed == 0) return true;
  std::uint64_t given = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = DecodeUtf8At(utf8, pos);
    given |= c >= kTableEnd ? needed : letters_->gives[c];
    if ((given & needed) == needed) return true;
  }
  return false;
}

}  // namespace text
