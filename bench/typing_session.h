// A scripted typing session for one search box: words taken from the box's
// own list typed a character at a time, with Backspace, a mistyped letter now
// and then, and Enter after each word. No wildcard characters are typed.
#pragma once

#include <QChar>
#include <vector>

class QComboBox;

namespace bench {

enum class KeyKind { Character, Backspace, Enter };

struct ScriptedKey {
  KeyKind kind = KeyKind::Character;
  QChar character;          // for KeyKind::Character
  bool startsWord = false;  // focus the box and select its text first (not timed)
};

// About 11 keys per word; `words` words spread over the box's list.
std::vector<ScriptedKey> TypingSession(const QComboBox& box, int words);

// Plays `session` into `box` and returns the time of each key in
// milliseconds: the key's press and release and everything they set off
// (completion, lookups, label updates, focus moves, repaints).
std::vector<double> PlaySession(QComboBox& box, const std::vector<ScriptedKey>& session);

}  // namespace bench
