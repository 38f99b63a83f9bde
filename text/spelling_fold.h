// Spelling folding: what Arabic typists leave out or write one way or the
// other, taken out of a text, so that "احمد" finds "أحمد" and "فاطمه" finds
// "فاطمة". A second, looser search for when the exact one finds nothing.
//
// A text is folded one code point at a time: its compatibility
// decomposition (ICU's NFKD, which also turns presentation forms and the
// lam-alef ligatures into plain letters), then Unicode simple case folding,
// then the table in spelling_fold.cpp (hamza forms of alef to bare alef, teh
// marbuta to heh, alef maksura to yeh, waw and yeh with hamza to waw and yeh,
// harakat, shadda, sukun, tanween and tatweel dropped, Arabic-Indic digits to
// ASCII). Telephone numbers also lose their spaces, dashes, dots and
// brackets.
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>
#include <vector>

namespace text {

enum class SpellingFold {
  Words,   // names and organisations
  Number,  // telephone numbers: separators are not part of the number
};

// Appends the folded form of one code point (possibly nothing).
void AppendSpellingFolded(char32_t codePoint, SpellingFold kind, std::string& out);

// The folded form of a text as UTF-8; malformed UTF-8 reads as U+FFFD.
std::string SpellingFoldedUtf8(std::string_view utf8, SpellingFold kind);
std::string SpellingFolded(QStringView text, SpellingFold kind);

// SpellingFoldedUtf8(utf8, kind).starts_with(folded), folding only as much
// of `utf8` as the answer needs: a scan of a million entries mostly stops
// at the first letter.
bool SpellingFoldedStartsWith(std::string_view utf8, std::string_view folded, SpellingFold kind);

// How the folded form of `utf8` stands to `folded`, folding only as much as
// the answer needs: it does not begin with it, begins with it and goes on,
// or is it.
enum class FoldedStart { No, Begins, Is };
FoldedStart SpellingFoldedStart(std::string_view utf8, std::string_view folded, SpellingFold kind);

// A quicker first test for a scan of many texts for those whose folded form
// begins with `folded`: false only for a text whose first character alone
// already folds otherwise (most of them), without folding anything.
class SpellingStartFilter {
 public:
  SpellingStartFilter(std::string_view folded, SpellingFold kind);
  bool MayStart(std::string_view utf8) const;

 private:
  std::vector<bool> rejects_;  // per code point of the common ones
};

// How much of `stored` the user's `typed` stands for: the length, in UTF-16
// units, of the shortest start of `stored` whose folded form is the whole
// folded form of `typed`, together with any marks and tatweel that follow it
// (they belong to the last letter typed; separators after a number's last
// digit do not). -1 when `stored` does not begin so.
qsizetype SpelledPrefixLength(QStringView stored, QStringView typed, SpellingFold kind);

}  // namespace text
