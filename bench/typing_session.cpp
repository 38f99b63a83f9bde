/*
 * Turns entries of a search box's own list into scripted keys, then plays them as Qt test events
 * and times each one. A flag on a word's first key makes playback prepare the box before the clock
 * starts. For each key it measures the handling, then the repaint, and afterwards asks the box's
 * searches which figure a typed key counts under. The results go into parallel vectors, which the
 * summaries filter by figure.
 */
#include "bench/typing_session.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWindow>

#include "bench/window_fixture.h"
#include "window/toolkit/search_box.h"

namespace bench {
namespace {

constexpr int kTypedPerWord = 6;
constexpr QChar kMistyped = u'q';

bool IsWildcard(QChar c) {
  return c == u'%' || c == u'_' || c == u'[' || c == u']';
}

void AddCharacter(std::vector<ScriptedKey>& keys, QChar c) {
  keys.emplace_back(KeyKind::Character, c);
}

bool HasWildcard(const QString& text) {
  return std::any_of(text.begin(), text.end(), IsWildcard);
}

// An editable box usually has the focus in its line edit, so keys go to that child. With the focus
// elsewhere or nowhere, the box itself gets them.
QWidget& KeyTarget(QComboBox& box) {
  QWidget* focus = QApplication::focusWidget();
  return focus && (focus == &box || box.isAncestorOf(focus)) ? *focus : box;
}

void Focus(QComboBox& box) {
  box.window()->activateWindow();
  box.setFocus(Qt::OtherFocusReason);
  Settle();
}

void StartWord(QComboBox& box, const ScriptedKey& key) {
  if (!key.startText.isEmpty()) {
    StartWith(box, key.startText);
    return;
  }
  Focus(box);
  // With the old text selected, the word's first character replaces it instead of being added to
  // it.
  if (box.lineEdit()) box.lineEdit()->selectAll();
}

// The box's text once the window has applied a typed key, before it
// completes anything: the highlight replaced by the character, or
// Backspace taking the character before the highlight and all after it.
// Empty for keys the window does not complete after.
QString TextBeforeCompletion(const QComboBox& box, const ScriptedKey& key) {
  const QLineEdit* edit = box.lineEdit();
  if (!edit) return {};
  QString text = edit->text();
  // Without a highlight the caret is a selection of length 0. With "Annabel" and "abel"
  // highlighted, start is 3: typing e gives "Anne", and Backspace gives "An".
  const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  const int length = edit->hasSelectedText() ? edit->selectionLength() : 0;
  if (key.kind == KeyKind::Character) return text.replace(start, length, key.character);
  if (key.kind == KeyKind::Backspace && start > 0) return text.left(start - 1);
  return {};
}

bool PopupShown(QComboBox& box) {
  QAbstractItemView* view = box.view();
  const QWindow* handle = view->window()->windowHandle();
  // A visible view may not be on screen yet: its window may still lack a native handle or be
  // waiting to be exposed.
  return view->isVisible() && handle && handle->isExposed();
}

// Opens the list and puts the mouse over the entry (not timed); where to click.
QPoint PointAtEntry(QComboBox& box, int entry) {
  Focus(box);
  box.showPopup();
  while (!PopupShown(box)) QCoreApplication::processEvents(QEventLoop::AllEvents);
  QAbstractItemView& view = *box.view();
  const QModelIndex index = view.model()->index(entry, 0);
  // Scrolling comes before visualRect, as an entry outside the viewport has no point there to
  // click.
  view.scrollTo(index);
  Settle();
  const QPoint where = view.visualRect(index).center();
  QTest::mouseMove(view.viewport(), where);
  Settle();
  return where;
}

// Characters, Backspace and Enter all start as Typed; PlaySession turns some into Fallback once it
// knows what the search did.
KeyFigure FigureOf(KeyKind kind) {
  switch (kind) {
    case KeyKind::Pick:
      return KeyFigure::Pick;
    case KeyKind::NextMatch:
    case KeyKind::PreviousMatch:
      return KeyFigure::Step;
    default:
      return KeyFigure::Typed;
  }
}

}  // namespace

void AddWord(std::vector<ScriptedKey>& keys, const QString& word, qsizetype typed, int wordNumber) {
  typed = std::min(typed, word.size());
  if (typed < 2) return;
  for (qsizetype i = 0; i < typed; ++i) AddCharacter(keys, word[i]);
  // Marked before any further keys are added, while the word's first character is still exactly
  // `typed` places from the end.
  keys[keys.size() - static_cast<std::size_t>(typed)].startsWord = true;
  if (wordNumber % 3 == 2) {
    AddCharacter(keys, kMistyped);
    keys.emplace_back(KeyKind::Backspace);
  }
  keys.emplace_back(KeyKind::Backspace);
  keys.emplace_back(KeyKind::Backspace);
  // Puts back what the two Backspaces took. "Anderson" with typed 6 and wordNumber 2 gives A n d e
  // r s q, three Backspaces, r s, Enter: 13 keys.
  AddCharacter(keys, word[typed - 2]);
  AddCharacter(keys, word[typed - 1]);
  keys.emplace_back(KeyKind::Enter);
}

// How many leading characters the first and last entries share: every
// mobile number starts "+966 5", and typing only that finds one entry.
qsizetype SharedStart(const QComboBox& box) {
  // Comparing the two ends speaks for the entries between them only if the list is sorted.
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
  // Tries are capped at four per word, so a list of mostly unusable entries gives a shorter
  // session instead of an endless loop. With 1000 entries the first tries land on 13, 932 and 851.
  for (int word = 0, tried = 0; word < words && tried < 4 * words; ++tried) {
    // Spread over the list, skipping short entries and any with a wildcard.
    const int index = static_cast<int>((static_cast<long long>(tried) * 7919 + 13) % count);
    const QString text = box.itemText(index);
    if (text.size() < shared + kTypedPerWord || HasWildcard(text)) continue;
    AddWord(keys, text, shared + kTypedPerWord, word++);
  }
  return keys;
}

bool TakesSpellingSearch(QComboBox& box, const QString& typed) {
  auto* search = box.findChild<window::toolkit::SearchBox*>();
  // The order matters: the spelling search runs only after the list search has missed, and a box
  // without a SearchBox gives false.
  return search && !typed.isEmpty() && search->FindEntry(typed) < 0 &&
         search->FindEntryBySpelling(typed) >= 0;
}

double SpellingSearchMs(QComboBox& box, const QString& typed) {
  auto* search = box.findChild<window::toolkit::SearchBox*>();
  if (!search) return 0;
  const Stopwatch clock;
  search->FindEntryBySpelling(typed);
  return clock.Milliseconds();
}

void StartWith(QComboBox& box, const QString& text) {
  Focus(box);
  box.setEditText(text);
  Settle();
  // Drops any highlight as well as moving the caret, so the next character is appended.
  if (box.lineEdit()) box.lineEdit()->end(false);
}

void Press(QComboBox& box, const ScriptedKey& key) {
  // Looked up for each key, since an earlier key such as Enter may have moved the focus.
  QWidget& target = KeyTarget(box);
  switch (key.kind) {
    case KeyKind::Backspace:
      QTest::keyClick(&target, Qt::Key_Backspace);
      return;
    case KeyKind::Enter:
      QTest::keyClick(&target, Qt::Key_Return);
      return;
    case KeyKind::NextMatch:
      QTest::keyClick(&target, Qt::Key_F3);
      return;
    case KeyKind::PreviousMatch:
      QTest::keyClick(&target, Qt::Key_F3, Qt::ShiftModifier);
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
    case KeyKind::Pick:
      return;
  }
}

KeyTimes PlaySession(QComboBox& box, const std::vector<ScriptedKey>& session) {
  KeyTimes times;
  times.handling.reserve(session.size());
  times.repaint.reserve(session.size());
  for (const ScriptedKey& key : session) {
    if (key.startsWord) StartWord(box, key);
    const QPoint where = key.kind == KeyKind::Pick ? PointAtEntry(box, key.entry) : QPoint();
    // Read before the key is sent, because afterwards the edit may already hold a completion.
    const QString typedText = TextBeforeCompletion(box, key);
    const Stopwatch clock;
    if (key.kind == KeyKind::Pick) {
      QTest::mouseClick(box.view()->viewport(), Qt::LeftButton, {}, where);
    } else {
      Press(box, key);
    }
    // Calls the window queued for itself (the focus move after Enter).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    const double handled = clock.Milliseconds();
    Settle();
    times.handling.push_back(handled);
    // The clock runs on through Settle: 0.8 ms at `handled` and 3.0 ms now give a repaint of 2.2
    // ms.
    times.repaint.push_back(clock.Milliseconds() - handled);
    const KeyFigure figure = FigureOf(key.kind);
    // Asked after both times are taken, so these extra searches are not counted in the key's cost.
    const bool fallback = figure == KeyFigure::Typed && TakesSpellingSearch(box, typedText);
    times.figure.push_back(fallback ? KeyFigure::Fallback : figure);
    // Compares texts, so a pick that lands on a different entry with the same text is not counted
    // as missed.
    if (key.kind == KeyKind::Pick && box.currentText() != box.itemText(key.entry)) {
      ++times.picksMissed;
    }
  }
  return times;
}

namespace {

// Relies on samples[i] and figures[i] belonging to the same key.
std::vector<double> Of(const std::vector<double>& samples, const std::vector<KeyFigure>& figures,
                       KeyFigure which) {
  std::vector<double> chosen;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (figures[i] == which) chosen.push_back(samples[i]);
  }
  return chosen;
}

}  // namespace

// The three vectors must grow together, or the times would be filtered by other keys' figures.
void KeyTimes::Append(const KeyTimes& more) {
  handling.insert(handling.end(), more.handling.begin(), more.handling.end());
  repaint.insert(repaint.end(), more.repaint.begin(), more.repaint.end());
  figure.insert(figure.end(), more.figure.begin(), more.figure.end());
  picksMissed += more.picksMissed;
}

// A figure with no keys gives zeros; Count tells that apart from a real time.
Summary KeyTimes::Handling(KeyFigure which) const {
  return Summarise(Of(handling, figure, which));
}
Summary KeyTimes::Repaint(KeyFigure which) const {
  return Summarise(Of(repaint, figure, which));
}
std::size_t KeyTimes::Count(KeyFigure which) const {
  return static_cast<std::size_t>(std::count(figure.begin(), figure.end(), which));
}

}  // namespace bench
