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

// The time of each key of a session, in milliseconds.
struct KeyTimes {
  // The key's press and release and everything they set off, up to the
  // labels updated: completion, lookups, label captions, the focus move
  // after Enter (work the window posts to itself included).
  std::vector<double> handling;
  // Then the repaint of what changed, which the event loop does next.
  std::vector<double> repaint;
};

KeyTimes PlaySession(QComboBox& box, const std::vector<ScriptedKey>& session);

}  // namespace bench
