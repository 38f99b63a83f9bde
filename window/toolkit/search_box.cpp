#include "window/toolkit/search_box.h"

#include <malloc.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <algorithm>
#include <array>
#include <utility>

#include "background/run_in_background.h"
#include "window/toolkit/search_combo.h"

namespace window::toolkit {

namespace {

QLineEdit& PrepareCombo(QComboBox& combo) {
  SetUpSearchCombo(combo);
  QLineEdit& edit = *combo.lineEdit();
  // QComboBox looks the text up in its list whenever editing finishes (Enter,
  // focus leaving) and, on an exact hit, reports that entry as picked. Nothing
  // was picked then; only picks from the list raise Click.
  QObject::disconnect(&edit, &QLineEdit::editingFinished, &combo, nullptr);
  return edit;
}

struct SpecialKey {
  int key;
  char16_t code;
};
constexpr std::array kSpecialKeys{
    SpecialKey{Qt::Key_Backspace, kBackspaceKey},
    SpecialKey{Qt::Key_Return, kEnterKey},
    SpecialKey{Qt::Key_Enter, kEnterKey},
};

// Ctrl or Meta (a shortcut), or Alt on its own (a menu key). Ctrl+Alt is
// AltGr on Windows and types characters.
bool IsShortcut(Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::MetaModifier) return true;
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool alt = modifiers & Qt::AltModifier;
  return ctrl != alt;
}

bool HasControlCharacter(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.category() == QChar::Other_Control; });
}

// What KeyPress delivers for a key event: Backspace, Enter or the typed
// characters; empty when the key types nothing. Control characters (Escape,
// Tab, Ctrl+V's code ...) are not typed characters: they go to the edit field,
// whose own keys and shortcuts then work as usual.
QString TypedKey(const QKeyEvent& event) {
  if (IsShortcut(event.modifiers())) return {};
  for (const SpecialKey& special : kSpecialKeys) {
    if (event.key() == special.key) return QString(QChar(special.code));
  }
  QString text = event.text();
  if (text.isEmpty() || HasControlCharacter(text)) return {};
  return text;
}

struct StepKey {
  int key;
  Qt::KeyboardModifiers modifiers;
  int direction;
};
// Through the matches of the box's text.
constexpr std::array kMatchStepKeys{
    StepKey{Qt::Key_F3, Qt::NoModifier, +1},
    StepKey{Qt::Key_F3, Qt::ShiftModifier, -1},
};
// Through the list, in the closed box, as QComboBox itself does, but from
// the entry the list follows rather than from the last one picked.
constexpr std::array kListStepKeys{
    StepKey{Qt::Key_Down, Qt::NoModifier, +1},
    StepKey{Qt::Key_PageDown, Qt::NoModifier, +1},
    StepKey{Qt::Key_Up, Qt::NoModifier, -1},
    StepKey{Qt::Key_PageUp, Qt::NoModifier, -1},
};

// The direction `event` steps in by `keys`, or 0.
template <std::size_t N>
int StepOf(const std::array<StepKey, N>& keys, const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  for (const StepKey& step : keys) {
    if (event.key() == step.key && modifiers == step.modifiers) return step.direction;
  }
  return 0;
}

// The characters of a text, a surrogate pair counting as one.
QStringList Characters(const QString& text) {
  QStringList characters;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    characters << text.mid(i, width);
    i += width;
  }
  return characters;
}

}  // namespace

SearchBox::SearchBox(QComboBox& combo, text::SpellingFold spelling)
    : QObject(&combo),
      combo_(combo),
      edit_(PrepareCombo(combo)),
      list_(std::make_shared<EntryList>(spelling)),
      model_(*list_, this) {
  combo_.setModel(&model_);
  combo_.setCurrentIndex(-1);
  combo_.installEventFilter(this);
  popup_ = combo_.view()->parentWidget();
  if (popup_) popup_->installEventFilter(this);
  connect(&combo_, &QComboBox::editTextChanged, this, [this] {
    if (silenced_ > 0) return;
    ++changes_;
    FollowText();
    if (held_ == 0) Raise(change_);
  });
  connect(&combo_, &QComboBox::activated, this, [this](int entry) {
    followed_ = entry;
    RaiseClick(entry);
  });
}

SearchBox::~SearchBox() {
  // The list must outlive the sort's thread; the combo box is going away.
  if (sorting_) sorting_->waitForFinished();
}

void SearchBox::Raise(const std::function<void()>& handler) const {
  if (silenced_ == 0 && handler) handler();
}

void SearchBox::RaiseClick(qsizetype entry) {
  if (silenced_ == 0 && click_) click_(entry);
}

void SearchBox::FollowText() {
  const QString text = edit_.text();
  if (text.isEmpty()) {
    followed_ = -1;
    return;
  }
  SortList();
  const qsizetype count = list_->Count();
  if (followed_ >= 0 && followed_ < count && list_->Entry(followed_) == text) return;
  followed_ = count == 0 ? -1 : std::min(list_->LowerBound(text), count - 1);
}

void SearchBox::HighlightFollowed() {
  QAbstractItemView& view = *combo_.view();
  if (followed_ < 0 || followed_ >= model_.rowCount()) {
    view.setCurrentIndex({});
    return;
  }
  const QModelIndex entry = model_.index(static_cast<int>(followed_));
  view.selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
  view.scrollTo(entry, QAbstractItemView::PositionAtCenter);
}

void SearchBox::StepList(int direction) {
  SortList();
  const qsizetype count = list_->Count();
  const qsizetype next = followed_ < 0 ? (direction > 0 ? 0 : -1) : followed_ + direction;
  if (next < 0 || next >= count) return;  // nothing before the first or after the last
  followed_ = next;
  combo_.setCurrentIndex(static_cast<int>(next));
  RaiseClick(next);
}

bool SearchBox::TakeStepKey(const QKeyEvent& event) {
  if (const int direction = StepOf(kMatchStepKeys, event)) {
    if (stepMatch_) stepMatch_(direction);
    return true;
  }
  if (const int direction = StepOf(kListStepKeys, event)) {
    StepList(direction);
    return true;
  }
  return false;
}

QString SearchBox::Text() const {
  return edit_.text();
}

void SearchBox::SetText(const QString& text) {
  edit_.setText(text);
}

int SearchBox::SelStart() const {
  return edit_.hasSelectedText() ? edit_.selectionStart() : edit_.cursorPosition();
}

void SearchBox::SetSelStart(int start) {
  edit_.setCursorPosition(std::clamp(start, 0, static_cast<int>(edit_.text().size())));
}

int SearchBox::SelLength() const {
  return edit_.hasSelectedText() ? edit_.selectionLength() : 0;
}

void SearchBox::SetSelLength(int length) {
  const int start = SelStart();
  length = std::clamp(length, 0, static_cast<int>(edit_.text().size()) - start);
  if (length == 0) {
    edit_.setCursorPosition(start);
    return;
  }
  // Selecting backwards leaves the caret at the start of the highlight.
  edit_.setSelection(start + length, -length);
}

QString SearchBox::SelText() const {
  return edit_.selectedText();
}

void SearchBox::SetSelText(const QString& text) {
  edit_.insert(text);
}

void SearchBox::AddColumnEntries(std::shared_ptr<const text::TextColumn> texts,
                                 const std::function<void()>& stillWorking) {
  list_->AddColumn(std::move(texts), stillWorking);
}

void SearchBox::ReplaceList(std::shared_ptr<EntryList> list) {
  if (sorting_) FinishSorting();
  const SavedEdit saved = BeginListChange(false);
  std::swap(list_, list);
  model_.SetList(*list_);
  EndListChange(saved);
  followed_ = -1;
  FollowText();
  // A million entries take milliseconds to free: not on this thread.
  background::Run([old = std::move(list)]() mutable { old.reset(); },
                  background::Priority::BelowTheWindow);
}

void SearchBox::SortList() {
  if (sorting_) {
    FinishSorting();
    return;
  }
  if (!list_->HasUnsorted()) return;
  const SavedEdit saved = BeginListChange(false);
  list_->Sort();
  EndListChange(saved);
}

void SearchBox::StartSortingList() {
  if (sorting_ || !list_->HasUnsorted()) return;
  savedWhileSorting_ = BeginListChange(true);
  // Finished here once done, unless something needs the list sooner (a
  // later sort is finished by its own continuation).
  const auto finishIfDone = [this] {
    if (sorting_ && sorting_->isFinished()) FinishSorting();
  };
  sorting_ = background::RunThen([list = list_.get()] { list->Sort(); }, *this, finishIfDone);
}

void SearchBox::FinishSorting() {
  sorting_->waitForFinished();
  sorting_.reset();
  EndListChange(savedWhileSorting_);
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)  // ASan has a heap of its own
  // Sorting a million entries needs several times their size for a moment,
  // on threads whose malloc arenas would otherwise keep it from the rest of
  // the system for as long as the program runs.
  malloc_trim(0);
#endif
}

SearchBox::SavedEdit SearchBox::BeginListChange(bool onAnotherThread) {
  SavedEdit saved{edit_.text(), edit_.cursorPosition(), edit_.selectionStart(),
                  edit_.selectionLength()};
  ++silenced_;
  model_.BeginListChange(onAnotherThread);
  return saved;
}

void SearchBox::EndListChange(const SavedEdit& saved) {
  // Resetting the model makes QComboBox put its first entry into the edit
  // field; the box keeps its own text and selection, and raises nothing.
  model_.EndListChange();
  combo_.setCurrentIndex(-1);
  edit_.setText(saved.text);
  if (saved.selectionStart >= 0 && saved.selectionLength > 0) {
    const bool caretAtStart = saved.cursor == saved.selectionStart;
    caretAtStart
        ? edit_.setSelection(saved.selectionStart + saved.selectionLength, -saved.selectionLength)
        : edit_.setSelection(saved.selectionStart, saved.selectionLength);
  } else {
    edit_.setCursorPosition(saved.cursor);
  }
  --silenced_;
}

qsizetype SearchBox::EntryCount() {
  SortList();
  return list_->Count();
}

QString SearchBox::Entry(qsizetype n) {
  SortList();
  return list_->Entry(n);
}

qsizetype SearchBox::FindEntry(QStringView text) {
  SortList();
  return list_->FindPrefix(text);
}

qsizetype SearchBox::FindEntryBySpelling(QStringView text) {
  SortList();
  return list_->FindPrefixBySpelling(text);
}

bool SearchBox::SpellingSearchScans() {
  SortList();
  return !list_->SpellingIndexReady();
}

qsizetype SearchBox::EqualEntriesBefore(qsizetype n) {
  SortList();
  return list_->EqualEntriesBefore(n);
}

qsizetype SearchBox::EqualEntries(qsizetype n) {
  SortList();
  return list_->EqualEntries(n);
}

bool SearchBox::TakeKey(QKeyEvent& event) {
  QString key = TypedKey(event);
  if (key.isEmpty() || !keyPress_) return false;
  // One key can type several characters (the Arabic lam-alef key types two):
  // each is a typed character of its own.
  if (Characters(key).size() > 1) {
    TypeEach(key);
    return true;
  }
  const QString typed = key;
  keyPress_(key);
  if (key.isEmpty()) return true;  // consumed
  if (key == typed) return false;  // the box edits as usual
  SetSelText(key);                 // the handler typed another character
  return true;
}

bool SearchBox::TakeCommittedText(QInputMethodEvent& event) {
  // Text composed by an input method arrives in one piece.
  if (!keyPress_ || event.commitString().isEmpty() || !event.preeditString().isEmpty() ||
      event.replacementLength() != 0) {
    return false;
  }
  TypeEach(event.commitString());
  return true;
}

void SearchBox::TypeEach(const QString& text) {
  for (QString key : Characters(text)) {
    if (HasControlCharacter(key)) continue;
    keyPress_(key);
    if (!key.isEmpty()) SetSelText(key);  // not consumed: typed as usual
  }
}

bool SearchBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == popup_ && event->type() == QEvent::Show) {
    // The combo box has set the list's current row to its own last pick;
    // the list shows the entry that follows the text instead.
    HighlightFollowed();
    return false;
  }
  if (watched != &combo_) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      return TakeStepKey(static_cast<QKeyEvent&>(*event)) ||
             TakeKey(static_cast<QKeyEvent&>(*event));
    case QEvent::InputMethod:
      return TakeCommittedText(static_cast<QInputMethodEvent&>(*event));
    case QEvent::FocusIn:
      // The box's own list opening and closing moves the focus to the list
      // and back; the box never lost it for the user.
      if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) Raise(gotFocus_);
      return false;
    default:
      return false;
  }
}

}  // namespace window::toolkit
