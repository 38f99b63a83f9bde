/*
 * Drives a SearchWindow with synthetic events built from a key script. The constructor writes the
 * directory file, lets the test alter it, and only then builds the store functions and the window
 * on top of them. Type splits a script into characters and brace names; both end as events sent
 * straight to the widget KeyTarget picks at that moment, with Settle after each so that the next
 * one finds the focus where the last left it. The remaining methods read back what the window
 * shows.
 */
#include "tests/window/window_on_directory.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <filesystem>
#include <map>

#include "tools/mkdb/mkdb.h"
#include "window/directory_setup.h"
#include "window/layout/caption_label.h"
#include "window/layout/match_stepper.h"
#include "window/toolkit/search_box.h"

namespace windowtest {

namespace {

struct NamedKey {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

// Looked up by the exact text between the braces, upper case included. Names that carry an
// argument, such as "PICK 2", and the stepper's names are not in here; Key handles them before it
// looks.
const std::map<QString, NamedKey>& NamedKeys() {
  static const std::map<QString, NamedKey> keys{
      {"BS", {Qt::Key_Backspace, Qt::NoModifier}},
      {"ENTER", {Qt::Key_Return, Qt::NoModifier}},
      {"TAB", {Qt::Key_Tab, Qt::NoModifier}},
      {"ESC", {Qt::Key_Escape, Qt::NoModifier}},
      {"LEFT", {Qt::Key_Left, Qt::NoModifier}},
      {"RIGHT", {Qt::Key_Right, Qt::NoModifier}},
      {"HOME", {Qt::Key_Home, Qt::NoModifier}},
      {"END", {Qt::Key_End, Qt::NoModifier}},
      {"DOWN", {Qt::Key_Down, Qt::NoModifier}},
      {"OPEN", {Qt::Key_F4, Qt::NoModifier}},
      {"CTRL+A", {Qt::Key_A, Qt::ControlModifier}},
      {"CTRL+C", {Qt::Key_C, Qt::ControlModifier}},
      {"CTRL+V", {Qt::Key_V, Qt::ControlModifier}},
      {"CTRL+X", {Qt::Key_X, Qt::ControlModifier}},
      {"CTRL+Z", {Qt::Key_Z, Qt::ControlModifier}},
      {"UP", {Qt::Key_Up, Qt::NoModifier}},
      {"F3", {Qt::Key_F3, Qt::NoModifier}},
      {"SHIFT+F3", {Qt::Key_F3, Qt::ShiftModifier}},
      {"CTRL+L", {Qt::Key_L, Qt::ControlModifier}},
      {"CTRL+SHIFT+C", {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier}},
      {"CTRL+SHIFT+M", {Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier}},
  };
  return keys;
}

// Where a key typed now goes: the open list, or the focused control.
QWidget* KeyTarget() {
  // Synthetic events go to the widget they are given, so an open popup has to be chosen here ahead
  // of the focused control behind it.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    return popup->focusWidget() ? popup->focusWidget() : popup;
  }
  return QApplication::focusWidget();
}

// A combo's view sits in its popup, so it is visible only while that list is open. Returns null
// when no list is.
QComboBox* OpenBox(const window::SearchWindow& window) {
  for (std::size_t box = 0; box < window::kSearchBoxes.size(); ++box) {
    QComboBox& combo = window.Box(box).Combo();
    if (combo.view()->isVisible()) return &combo;
  }
  return nullptr;
}

void TypeCharacter(QChar c) {
  QWidget* target = KeyTarget();
  ASSERT_NE(target, nullptr) << "nothing has the focus";
  // QTest's own key clicks are Latin-1 only; Arabic goes in as the text of a
  // key the keyboard map does not name.
  if (c.unicode() < 0x80 && c.isLetterOrNumber()) {
    // Only ASCII letters and digits come this way: 'a' (0x61) does, while a space (0x20) fails
    // isLetterOrNumber and goes in as text below, like Arabic.
    QTest::keyClick(target, c.toLatin1());
  } else {
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

}  // namespace

// Handling one event can post another, so a single pass may leave work queued. The fixed three
// rounds also end when something keeps posting events.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

DirectoryFile Csv(std::string csv) {
  return DirectoryFile{std::move(csv), "tel", {}};
}

WindowOnDirectory::WindowOnDirectory(const DirectoryFile& file) {
  const std::string path = DirectoryPath();
  if (!file.csv.empty()) {
    tools::mkdb::TableData table = tools::mkdb::parseCsv(file.csv);
    table.name = file.tableName;
    tools::mkdb::writeMdb(table, path);
  }
  // Runs after the write so that it can change the finished file, and before the window exists.
  // With an empty csv nothing was written, and the path holds only what this call puts there.
  if (file.alter) file.alter(path);

  const QString folder = QString::fromStdString(folder_.Path());
  functions_ = std::make_unique<store::Functions>(
      window::DirectorySetup(folder, QStringLiteral(MARVELAN_READER_PATH)));
  window_ = std::make_unique<window::SearchWindow>(*functions_);
  window_->show();
  window_->activateWindow();
  // A fatal ASSERT cannot be used in a constructor, so a window that fails to become active is
  // recorded as a failure and the test carries on.
  EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  Settle();
}

// The window was built on *functions_, so it goes first. The folder is a member, destroyed after
// this body, when both are already gone.
WindowOnDirectory::~WindowOnDirectory() {
  window_.reset();
  functions_.reset();
}

std::string WindowOnDirectory::DirectoryPath() const {
  return store::DirectoryFilePath(QString::fromStdString(folder_.Path())).toStdString();
}

void WindowOnDirectory::Type(const QString& keys) {
  for (qsizetype i = 0; i < keys.size(); ++i) {
    if (keys[i] != u'{') {
      TypeCharacter(keys[i]);
    } else {
      // For "ab{BS}" the brace is at 2 and end is 5, so Key gets mid(3, 2), "BS", and i resumes
      // after the brace. A name ends at the first '}', so a literal '{' can be typed as {KEY {}.
      const qsizetype end = keys.indexOf(u'}', i);
      ASSERT_GT(end, i) << "unclosed key name in " << keys.toStdString();
      Key(keys.mid(i + 1, end - i - 1));
      i = end;
    }
    Settle();
  }
}

void WindowOnDirectory::Key(const QString& name) {
  // The number counts from 0: "PICK 2" clicks the third entry.
  if (name.startsWith(u"PICK ")) {
    PickWithMouse(name.mid(5).toInt());
    return;
  }
  if (name == u"COUNT") {
    ClickStepper(QStringLiteral("MatchPosition"));
    return;
  }
  if (name == u"NEXT" || name == u"PREVIOUS") {
    ClickStepper(name == u"NEXT" ? QStringLiteral("NextMatch") : QStringLiteral("PreviousMatch"));
    return;
  }
  if (name.startsWith(u"KEY ")) {
    QTest::sendKeyEvent(QTest::Click, KeyTarget(), Qt::Key_unknown, name.mid(4), Qt::NoModifier);
    return;
  }
  if (name.startsWith(u"IME ")) {
    QInputMethodEvent committed;
    committed.setCommitString(name.mid(4));
    QApplication::sendEvent(KeyTarget(), &committed);
    return;
  }
  if (name.startsWith(u"PASTE ")) {
    QGuiApplication::clipboard()->setText(name.mid(6));
    // Goes back through Key so that the paste takes the same route as a scripted {CTRL+V}. The
    // text stays on the clipboard for later pastes.
    Key(QStringLiteral("CTRL+V"));
    return;
  }
  const auto key = NamedKeys().find(name);
  ASSERT_NE(key, NamedKeys().end()) << "no key named " << name.toStdString();
  QWidget* target = KeyTarget();
  ASSERT_NE(target, nullptr) << "nothing has the focus";
  QTest::keyClick(target, key->second.key, key->second.modifiers);
  if (name == u"OPEN") {
    // The popup is a window of its own; waiting until it is exposed lets the next key or {PICK n}
    // find the list on screen.
    QComboBox* box = OpenBox(*window_);
    ASSERT_NE(box, nullptr) << "no list opened";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box->view()->window()));
  }
}

void WindowOnDirectory::PickWithMouse(int entry) {
  QComboBox* box = OpenBox(*window_);
  ASSERT_NE(box, nullptr) << "{PICK} needs an open list";
  QAbstractItemView& view = *box->view();
  const QModelIndex index = view.model()->index(entry, 0);
  // Scrolling must come before visualRect, whose viewport coordinates change as the list scrolls.
  view.scrollTo(index);
  const QPoint where = view.visualRect(index).center();
  QTest::mouseMove(view.viewport(), where);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, where);
}

void WindowOnDirectory::ClickStepper(const QString& button) {
  // Looks the button up by its Qt object name, so renaming that object in the stepper breaks
  // {NEXT}, {PREVIOUS} or {COUNT}.
  auto* target = window_->Stepper().findChild<QWidget*>(button);
  ASSERT_NE(target, nullptr) << "no button " << button.toStdString();
  // The click is sent directly to the widget, so a stepper the user could not see has to be ruled
  // out first.
  ASSERT_TRUE(target->isVisible()) << "the match stepper is hidden";
  QTest::mouseClick(target, Qt::LeftButton);
}

QString WindowOnDirectory::MatchPosition() const {
  return window_->Stepper().PositionText();
}

QStringList WindowOnDirectory::Entries(std::size_t box) const {
  // As the box's own list shows them.
  QStringList entries;
  const QComboBox& combo = window_->Box(box).Combo();
  for (int n = 0; n < combo.count(); ++n) entries << combo.itemText(n);
  return entries;
}

std::array<QString, 5> WindowOnDirectory::Labels() const {
  std::array<QString, 5> labels;
  for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = window_->ValueLabel(i).Caption();
  return labels;
}

// The result is the same index that Window().Box() and Entries() take.
int WindowOnDirectory::FocusedBox() const {
  for (std::size_t box = 0; box < window::kSearchBoxes.size(); ++box) {
    if (window_->Box(box).Combo().hasFocus()) return static_cast<int>(box);
  }
  return -1;
}

}  // namespace windowtest
