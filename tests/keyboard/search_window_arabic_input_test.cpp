// The Search window on a real X server with the layouts us,ara: it switches
// the keyboard to Arabic when it opens and whenever a search box gains the
// focus, however the focus arrives. Within the program it never switches
// back; another program gets the user's layout back, and Arabic returns
// with the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "store/functions.h"
#include "tests/keyboard/qt_on_test_server.h"
#include "tests/keyboard/server_keyboard.h"
#include "tests/keyboard/test_x_server.h"
#include "tests/support/temporary_folder.h"
#include "window/directory_setup.h"
#include "window/search_window.h"

// Xlib last: its macros (Bool, Status) break Qt headers included after it.
#include <X11/keysym.h>

namespace keyboard_test {
namespace {

constexpr int kUs = 0;
constexpr int kArabic = 1;

class SearchWindowOnX11 : public testing::Test {
 protected:
  void SetUp() override {
    Server().SetLayouts("us,ara");
    keyboard_ = std::make_unique<ServerKeyboard>(Server().DisplayName());
    keyboard_->LockGroup(kUs);
    // No dalvorin.mdb in the folder: the window opens with empty lists and
    // a notice, which is all the keyboard needs.
    functions_ = std::make_unique<store::Functions>(
        window::DirectorySetup(QString::fromStdString(folder_.Path())));
  }

  void OpenWindow() {
    window_ = std::make_unique<window::SearchWindow>(*functions_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  // With no window manager the test hands the X focus to the window itself.
  void FocusWindow() {
    window_->activateWindow();
    ASSERT_TRUE(keyboard_->Focus(window_->winId()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->isActiveWindow(); }));
  }

  QComboBox& Box(const char* name) const {
    auto* box = window_->findChild<QComboBox*>(name);
    if (box == nullptr) throw std::runtime_error(std::string("no ") + name);
    return *box;
  }

  // The focus in `name`, the keyboard Arabic again, then the user switches
  // to us while the box keeps the focus.
  void UserSwitchesToUsIn(const char* name) {
    QComboBox& box = Box(name);
    box.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.hasFocus(); }));
    SyncQtDisplay();  // the box's own switch has reached the server
    ASSERT_EQ(keyboard_->LockedGroup(), kArabic);
    keyboard_->LockGroup(kUs);
    QTest::qWait(50);
    ASSERT_EQ(keyboard_->LockedGroup(), kUs);
  }

  // Another program's window takes the focus from the box that has it.
  void GiveTheFocusToAnotherWindow() {
    QWidget* box = QApplication::focusWidget();
    ASSERT_NE(box, nullptr);
    elsewhere_ = std::make_unique<QLineEdit>();
    elsewhere_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(elsewhere_.get()));
    ASSERT_TRUE(keyboard_->Focus(elsewhere_->winId()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->hasFocus(); }));
    QTest::qWait(200);
    SyncQtDisplay();
  }

  // A window of another X client (the test's own connection) takes the
  // focus: the program has no active window left.
  void GiveTheFocusToAnotherProgram() {
    const XWindowId other = keyboard_->MakeOtherProgramsWindow();
    ASSERT_TRUE(keyboard_->Focus(other));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }));
    SyncQtDisplay();
  }

  void ClickOn(QComboBox& box) const {
    const QPoint centre = box.lineEdit()->mapToGlobal(box.lineEdit()->rect().center());
    keyboard_->Click(centre.x(), centre.y());
  }

  testsupport::TemporaryFolder folder_;
  std::unique_ptr<ServerKeyboard> keyboard_;
  std::unique_ptr<store::Functions> functions_;
  std::unique_ptr<window::SearchWindow> window_;
  std::unique_ptr<QLineEdit> elsewhere_;
};

// Started with no window manager, the window asks for the focus itself and
// gets it, in Combo1, with no help from the test.
TEST_F(SearchWindowOnX11, TheWindowTakesTheFocusWhenItFirstShows) {
  OpenWindow();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_->isActiveWindow(); }));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Box("Combo1").hasFocus(); }));
  EXPECT_TRUE(keyboard_->WaitForLockedGroup(kArabic)) << "locked: " << keyboard_->LockedGroup();
}

TEST_F(SearchWindowOnX11, OpeningTheWindowLocksArabic) {
  OpenWindow();
  EXPECT_TRUE(keyboard_->WaitForLockedGroup(kArabic)) << "locked: " << keyboard_->LockedGroup();
  ASSERT_NO_FATAL_FAILURE(FocusWindow());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Box("Combo1").hasFocus(); }));
  EXPECT_EQ(keyboard_->LockedGroup(), kArabic);
}

class FocusMoveToCombo3 : public SearchWindowOnX11,
                          public testing::WithParamInterface<const char*> {};

TEST_P(FocusMoveToCombo3, SwitchesBackToArabic) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  ASSERT_NO_FATAL_FAILURE(FocusWindow());
  ASSERT_NO_FATAL_FAILURE(UserSwitchesToUsIn("Combo2"));

  const std::string how = GetParam();
  if (how == "Tab") keyboard_->TapKey(XK_Tab);
  if (how == "Enter") keyboard_->TapKey(XK_Return);
  if (how == "click") ClickOn(Box("Combo3"));

  ASSERT_TRUE(QTest::qWaitFor([&] { return Box("Combo3").hasFocus(); }));
  EXPECT_TRUE(keyboard_->WaitForLockedGroup(kArabic)) << "locked: " << keyboard_->LockedGroup();
}

INSTANTIATE_TEST_SUITE_P(Ways, FocusMoveToCombo3, testing::Values("Tab", "Enter", "click"));

// A user with no Arabic layout keeps the keyboard as it is and a window
// that works: no other layout is locked in its place.
TEST_F(SearchWindowOnX11, WithoutAnArabicLayoutNothingChanges) {
  Server().SetLayouts("us,de");
  keyboard_->LockGroup(kUs);
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  ASSERT_NO_FATAL_FAILURE(FocusWindow());
  keyboard_->TapKey(XK_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Box("Combo2").hasFocus(); }));
  keyboard_->TapKey(XK_a);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Box("Combo2").currentText() == "a"; }))
      << Box("Combo2").currentText().toStdString();
  SyncQtDisplay();
  EXPECT_EQ(keyboard_->LockedGroup(), kUs);
}

// Nothing runs when a box loses the focus: whatever is locked then stays,
// the user's own choice as much as the Arabic the box switched to.
TEST_F(SearchWindowOnX11, LosingTheFocusKeepsTheUsersChoice) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  ASSERT_NO_FATAL_FAILURE(FocusWindow());
  ASSERT_NO_FATAL_FAILURE(UserSwitchesToUsIn("Combo2"));

  ASSERT_NO_FATAL_FAILURE(GiveTheFocusToAnotherWindow());
  EXPECT_EQ(keyboard_->LockedGroup(), kUs);
}

TEST_F(SearchWindowOnX11, LosingTheFocusRestoresNoEarlierLayout) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  ASSERT_NO_FATAL_FAILURE(FocusWindow());
  ASSERT_NO_FATAL_FAILURE(UserSwitchesToUsIn("Combo1"));
  keyboard_->TapKey(XK_Tab);  // Combo2 switches from us to Arabic
  ASSERT_TRUE(QTest::qWaitFor([&] { return Box("Combo2").hasFocus(); }));
  ASSERT_TRUE(keyboard_->WaitForLockedGroup(kArabic));

  ASSERT_NO_FATAL_FAILURE(GiveTheFocusToAnotherWindow());
  EXPECT_EQ(keyboard_->LockedGroup(), kArabic);
}

struct LeavingCase {
  const char* layouts;
  int lockedBefore;     // when the window opens
  int userLocksInside;  // the user's own switch in Combo1, or -1
  bool tabAfterwards;   // then Tab to Combo2, which switches to Arabic again
  int lockedOnLeaving;  // once another program has the focus
  int lockedOnReturn;   // once the window has it again
};

void PrintTo(const LeavingCase& c, std::ostream* os) {
  *os << c.layouts << " from " << c.lockedBefore << ", user " << c.userLocksInside
      << (c.tabAfterwards ? " then Tab" : "");
}

class LeavingForAnotherProgram : public SearchWindowOnX11,
                                 public testing::WithParamInterface<LeavingCase> {};

TEST_P(LeavingForAnotherProgram, PutsBackTheUsersGroupAndArabicOnReturn) {
  const LeavingCase& c = GetParam();
  Server().SetLayouts(c.layouts);
  keyboard_->LockGroup(c.lockedBefore);
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  ASSERT_NO_FATAL_FAILURE(FocusWindow());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Box("Combo1").hasFocus(); }));
  SyncQtDisplay();
  if (c.userLocksInside >= 0) keyboard_->LockGroup(c.userLocksInside);
  if (c.tabAfterwards) {
    keyboard_->TapKey(XK_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Box("Combo2").hasFocus(); }));
    SyncQtDisplay();
  }

  ASSERT_NO_FATAL_FAILURE(GiveTheFocusToAnotherProgram());
  EXPECT_TRUE(keyboard_->WaitForLockedGroup(c.lockedOnLeaving))
      << "locked: " << keyboard_->LockedGroup();
  QTest::qWait(100);
  SyncQtDisplay();
  EXPECT_EQ(keyboard_->LockedGroup(), c.lockedOnLeaving);

  ASSERT_NO_FATAL_FAILURE(FocusWindow());
  EXPECT_TRUE(keyboard_->WaitForLockedGroup(c.lockedOnReturn))
      << "locked: " << keyboard_->LockedGroup();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingForAnotherProgram,
    testing::Values(LeavingCase{"us,ara", 0, -1, false, 0, 1},  // the usual pair
                    LeavingCase{"fr,us,ara", 1, -1, false, 1,
                                2},                             // the group before, not the first
                    LeavingCase{"us,ara", 1, -1, false, 1, 1},  // Arabic already: nothing to undo
                    // The user chose us in the window: that stays theirs.
                    LeavingCase{"us,ara", 0, 0, false, 0, 1},
                    // ... and Tab switched from it to Arabic: us comes back.
                    LeavingCase{"fr,us,ara", 0, 1, true, 1, 2},
                    // A layout the user picked by hand over ours stays.
                    LeavingCase{"fr,us,ara", 1, 0, false, 0, 2},
                    LeavingCase{"us,de", 0, -1, false, 0, 0}));  // no Arabic: nothing at all

// The server translates a raw key press with its locked group, as it does a
// real keyboard's: the key marked "a" types the Arabic letter on it once a
// box has switched the keyboard. (xdotool's typing picks keycodes of its own
// and would show nothing.)
TEST_F(SearchWindowOnX11, TheAKeyTypesSheenOnceABoxHasSwitched) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  ASSERT_NO_FATAL_FAILURE(FocusWindow());
  ASSERT_NO_FATAL_FAILURE(UserSwitchesToUsIn("Combo2"));

  keyboard_->TapKey(XK_a);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Box("Combo2").currentText() == "a"; }))
      << Box("Combo2").currentText().toStdString();

  keyboard_->TapKey(XK_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Box("Combo3").hasFocus(); }));
  ASSERT_TRUE(keyboard_->WaitForLockedGroup(kArabic));
  keyboard_->TapKey(XK_a);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Box("Combo3").currentText() == u"ش"; }))
      << Box("Combo3").currentText().toStdString();
}

}  // namespace
}  // namespace keyboard_test

int main(int argc, char** argv) {
  return keyboard_test::RunTestsOnOwnServer(
      argc, argv, [](int& n, char** v) { return std::make_unique<QApplication>(n, v); });
}
