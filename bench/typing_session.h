// A scripted typing session for one search box: words taken from the box's
// own list typed a character at a time, with Backspace, a mistyped letter now
// and then, and Enter after each word. No wildcard characters are typed.
// Sessions of bench/lookup_sessions.h add picks from the open list and steps
// through the matches; each key's time is counted under what it set off.
#pragma once

#include <QChar>
#include <QString>
#include <vector>

#include "bench/timings.h"

class QComboBox;

namespace bench {

enum class KeyKind { Character, Backspace, Enter, NextMatch, PreviousMatch, Pick };

struct ScriptedKey {
  explicit ScriptedKey(KeyKind k, QChar c = {}) : kind(k), character(c) {}

  KeyKind kind;
  QChar character;          // for KeyKind::Character
  bool startsWord = false;  // focus the box and select its text first (not timed)
  // With startsWord: the text the box is given first instead (not timed).
  QString startText;
  int entry = -1;  // for KeyKind::Pick: the entry clicked in the open list
};

// About 11 keys per word; `words` words spread over the box's list.
std::vector<ScriptedKey> TypingSession(const QComboBox& box, int words);

// How many leading characters every entry of the box shares ("+966 5").
qsizetype SharedStart(const QComboBox& box);

// The typed words of a session: as many characters as given, a mistyped
// letter taken back every third word, two Backspaces and the last two
// characters again, then Enter.
void AddWord(std::vector<ScriptedKey>& keys, const QString& word, qsizetype typed, int wordNumber);

// What a key's time counts towards.
enum class KeyFigure {
  Typed,     // a typed key whose text the list search completed, or nothing did
  Fallback,  // a typed key the list search missed and the spelling search hit
  Pick,      // a click on an entry of the open list
  Step,      // F3 or Shift+F3
};

// The time of each key of a session, in milliseconds.
struct KeyTimes {
  // The key's press and release and everything they set off, up to the
  // labels updated: completion, lookups, label captions, the focus move
  // after Enter (work the window posts to itself included).
  std::vector<double> handling;
  // Then the repaint of what changed, which the event loop does next.
  std::vector<double> repaint;
  std::vector<KeyFigure> figure;
  int picksMissed = 0;  // picks after which the box did not read as the entry

  void Append(const KeyTimes& more);

  Summary Handling(KeyFigure which) const;
  Summary Repaint(KeyFigure which) const;
  std::size_t Count(KeyFigure which) const;
};

KeyTimes PlaySession(QComboBox& box, const std::vector<ScriptedKey>& session);

// Whether the list search finds no entry beginning with `typed` and the
// spelling search finds one (waiting for its index if need be).
bool TakesSpellingSearch(QComboBox& box, const QString& typed);

// The time of the box's spelling search for `typed` alone, in ms.
double SpellingSearchMs(QComboBox& box, const QString& typed);

// Gives the box its text as a user leaves it before the next key: focused,
// the caret at the end (not timed).
void StartWith(QComboBox& box, const QString& text);

// Presses one key as a user does, to the box (or whatever in it has the
// focus); KeyKind::Pick is not a key.
void Press(QComboBox& box, const ScriptedKey& key);

}  // namespace bench
