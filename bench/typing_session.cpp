#include "bench/typing_session.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include "bench/timings.h"
#include "bench/window_fixture.h"

namespace bench {
namespace {

constexpr int kTypedPerWord = 6;
constexpr QChar kMistyped = u'q';

bool IsWildcard(QChar c) {
  return c == u'%' || c == u'_' || c == u'[' || c == u']';
}

void AddCharacter(std::vector<ScriptedKey>& keys, QChar c) {
  keys.push_back({KeyKind::Character, c, false});
}

// Typing a word: its first characters past the start every entry shares
// (completion offers the rest), a mistyped letter taken back every third
// word, two Backspaces and the two characters again, then Enter.
void AddWord(std::vector<ScriptedKey>& keys, const QString& word, qsizetype shared,
             int wordNumber) {
  const qsizetype typed = std::min<qsizetype>(shared + kTypedPerWord, word.size());
  if (typed < 2) return;
  for (qsizetype i = 0; i < typed; ++i) AddCharacter(keys, word[i]);
  keys[keys.size() - static_cast<std::size_t>(typed)].startsWord = true;
  if (wordNumber % 3 == 2) {
    AddCharacter(keys, kMistyped);
    keys.push_back({KeyKind::Backspace, {}, false});
  }
  keys.push_back({KeyKind::Backspace, {}, false});
  keys.push_back({KeyKind::Backspace, {}, false});
  AddCharacter(keys, word[typed - 2]);
  AddCharacter(keys, word[typed - 1]);
  keys.push_back({KeyKind::Enter, {}, false});
}

bool HasWildcard(const QString& text) {
  return std::any_of(text.begin(), text.end(), IsWildcard);
}

QWidget& KeyTarget(QComboBox& box) {
  QWidget* focus = QApplication::focusWidget();
  return focus && (focus == &box || box.isAncestorOf(focus)) ? *focus : box;
}

void Press(QWidget& target, const ScriptedKey& key) {
  switch (key.kind) {
    case KeyKind::Backspace:
      QTest::keyClick(&target, Qt::Key_Backspace);
      return;
    case KeyKind::Enter:
      QTest::keyClick(&target, Qt::Key_Return);
      return;
    case KeyKind::Character:
      // keyClick(char) is Latin-1 only; other characters go as text.
      if (key.character.unicode() < 0x80) {
        QTest::keyClick(&target, key.character.toLatin1());
      } else {
        QTest::sendKeyEvent(QTest::Click, &target, Qt::Key_unknown, QString(key.character),
                            Qt::NoModifier);
      }
      return;
  }
}

void StartWord(QComboBox& box) {
  box.window()->activateWindow();
  box.setFocus(Qt::OtherFocusReason);
  Settle();
  if (box.lineEdit()) box.lineEdit()->selectAll();
}

}  // namespace

// How many leading characters the first and last entries share: every
// mobile number starts "+966 5", and typing only that finds one entry.
qsizetype SharedStart(const QComboBox& box) {
  const QString first = box.itemText(0);
  const QString last = box.itemText(box.count() - 1);
  qsizetype shared = 0;
  while (shared < first.size() && shared < last.size() && first[shared] == last[shared]) ++shared;
  return shared;
}

std::vector<ScriptedKey> TypingSession(const QComboBox& box, int words) {
  std::vector<ScriptedKey> keys;
  const int count = box.count();
  if (count == 0) return keys;
  const qsizetype shared = SharedStart(box);
  for (int word = 0, tried = 0; word < words && tried < 4 * words; ++tried) {
    // Spread over the list, skipping short entries and any with a wildcard.
    const int index = static_cast<int>((static_cast<long long>(tried) * 7919 + 13) % count);
    const QString text = box.itemText(index);
    if (text.size() < shared + kTypedPerWord || HasWildcard(text)) continue;
    AddWord(keys, text, shared, word++);
  }
  return keys;
}

KeyTimes PlaySession(QComboBox& box, const std::vector<ScriptedKey>& session) {
  KeyTimes times;
  times.handling.reserve(session.size());
  times.repaint.reserve(session.size());
  for (const ScriptedKey& key : session) {
    if (key.startsWord) StartWord(box);
    QWidget& target = KeyTarget(box);
    const Stopwatch clock;
    Press(target, key);
    // Calls the window queued for itself (the focus move after Enter).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    const double handled = clock.milliseconds();
    Settle();
    times.handling.push_back(handled);
    times.repaint.push_back(clock.milliseconds() - handled);
  }
  return times;
}

}  // namespace bench
