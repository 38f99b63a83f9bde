// Sessions that go past typing a stored text as stored: the same texts typed
// as people spell them (the list's spelling search then completes them),
// picks of the k-th of several equal entries from the open list, and steps
// through the matches of a lookup with F3 and Shift+F3.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "bench/typing_session.h"
#include "text/spelling_fold.h"

class QComboBox;

namespace bench {

// A stored text as a typist may write it: bare alef for the hamza forms,
// heh for teh marbuta, yeh for alef maksura and yeh with hamza, waw for waw
// with hamza; in a number, Arabic-Indic digits. Character for character, so
// that the typed and the stored text line up.
QString Respelled(const QString& stored, text::SpellingFold kind);

// `words` entries of the box that read otherwise when respelled, typed so
// up to their last respelled character (at least as far as TypingSession
// types), as TypingSession types words.
std::vector<ScriptedKey> OtherSpellingSession(const QComboBox& box, text::SpellingFold kind,
                                              int words);

// For up to `runs` runs of equal entries spread over the list: a pick of the
// 2nd, a middle and the last entry of the run, each followed by F3 twice and
// Shift+F3 three times (past the last match and before the first on short
// runs). Nothing when the list holds no equal entries.
std::vector<ScriptedKey> DuplicatePickSession(QComboBox& box, int runs);

// A pattern with many matches ("%" and the last two characters of an entry) given as the
// box's text, then F3 four times and Shift+F3 six times: before the first
// match to the last.
std::vector<ScriptedKey> PatternStepSession(const QComboBox& box);

// The first key, among the box's entries respelled, that the list search
// misses where the spelling search would hit: the text the box holds before
// it (in the stored spelling, as a completion leaves it) and the key.
struct FallbackKey {
  QString before;
  QChar key;
};
std::optional<FallbackKey> FirstFallbackKey(QComboBox& box, text::SpellingFold kind);

}  // namespace bench
