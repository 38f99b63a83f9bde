// The program on KDE Plasma under Wayland, against a real (headless) KWin,
// natively and as an X program through KWin's Xwayland: KWin owns the
// keyboard either way, so without the Plasma switch the keyboard stays Latin. The program selects
// the user's Arabic layout through KWin's keyboard-layout service when it opens and whenever a
// search box gains the focus, keeps an Arabic layout already selected, and leaves the layouts alone
// when none of them is Arabic; another program gets back the layout
// selected before.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "tests/keyboard/child_process.h"
#include "tests/keyboard/fake_wayland_keyboard.h"
#include "tests/keyboard/headless_kwin.h"

namespace keyboard_test {
namespace {

using namespace std::chrono_literals;

// Long enough for a sanitized program to open its window on a busy machine.
constexpr auto kWindowPatience = 60s;
constexpr auto kSwitchPatience = 5s;
// After the window is active, every switch the program makes has reached
// KWin long before this (each takes a few milliseconds).
constexpr auto kQuietAfterOpening = 1s;

class ProgramOnPlasmaWayland : public testing::Test {
 protected:
  // KWin with `layouts`, `selected` selected, and the program opened on it
  // with the Qt platform `platform` ("wayland", or "xcb" on Xwayland), its
  // window active.
  void Open(const std::string& layouts, unsigned selected, const QString& platform = "wayland",
            const std::string& switchMode = "Global") {
    try {
      kwin_ = std::make_unique<HeadlessKWin>(
          layouts, platform == "xcb" ? WithXwayland::Yes : WithXwayland::No, switchMode);
    } catch (const KWinCannotRun& e) {
      GTEST_SKIP() << "no headless KWin on this machine: " << e.what();
    }
    // A single layout leaves KWin without the service to select it with.
    if (layouts.find(',') != std::string::npos) {
      kwin_->SelectLayout(selected);
      ASSERT_EQ(kwin_->SelectedLayout(), selected);
    }

    QProcessEnvironment environment = kwin_->ClientEnvironment();
    environment.insert("QT_QPA_PLATFORM", platform);
    program_ =
        std::make_unique<ChildProcess>(MARVELAN_PROGRAM, QStringList{}, environment,
                                       QString::fromStdString(log_.Path()) + "/marvelan.log");
    ASSERT_TRUE(kwin_->WaitForActiveWindowOf(*program_, kWindowPatience))
        << "the program's window never became active; the program said:\n"
        << program_->Log().toStdString() << "\nKWin said:\n"
        << kwin_->Log();
  }

  bool WaitForLayout(unsigned index) const {
    return kwin_->WaitForSelectedLayout(index, kSwitchPatience);
  }

  testsupport::TemporaryFolder log_;
  std::unique_ptr<HeadlessKWin> kwin_;
  std::unique_ptr<ChildProcess> program_;
};

struct LayoutCase {
  const char* layouts;  // the kxkbrc LayoutList
  unsigned selectedBefore;
  unsigned selectedAfter;
  const char* platform = "wayland";
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.layouts << " at " << c.selectedBefore << " on " << c.platform;
}

class OpeningOnPlasmaWayland : public ProgramOnPlasmaWayland,
                               public testing::WithParamInterface<LayoutCase> {};

TEST_P(OpeningOnPlasmaWayland, SelectsTheArabicLayoutOrNone) {
  const LayoutCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open(c.layouts, c.selectedBefore, c.platform));
  if (IsSkipped()) return;
  EXPECT_TRUE(WaitForLayout(c.selectedAfter)) << "selected: " << *kwin_->SelectedLayout();
  std::this_thread::sleep_for(kQuietAfterOpening);
  EXPECT_EQ(kwin_->SelectedLayout(), c.selectedAfter);
  EXPECT_TRUE(program_->Running()) << program_->Log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, OpeningOnPlasmaWayland,
    testing::Values(LayoutCase{"us,ara", 0, 1},     // the usual pair
                    LayoutCase{"ara,us", 1, 0},     // Arabic first
                    LayoutCase{"fr,us,ara", 1, 2},  // never reordered
                    LayoutCase{"us,sy", 0, 1},      // "Arabic (Syria)"
                    LayoutCase{"us,ara,sy", 2, 2},  // the user's own Arabic stays
                    LayoutCase{"us,de", 1, 1},      // nothing to switch to
                    LayoutCase{"us,de", 0, 0},
                    // An X program: Xwayland's keyboard is KWin's too.
                    LayoutCase{"us,ara", 0, 1, "xcb"}, LayoutCase{"us,de", 1, 1, "xcb"}));

// The user switches to us while a box has the focus: nothing switches back
// behind the user's back, but the next box to get the focus does.
TEST_F(ProgramOnPlasmaWayland, TheNextBoxToGetTheFocusSelectsArabicAgain) {
  ASSERT_NO_FATAL_FAILURE(Open("us,ara", 0));
  if (IsSkipped()) return;
  ASSERT_TRUE(WaitForLayout(1));
  std::this_thread::sleep_for(kQuietAfterOpening);

  kwin_->SelectLayout(0);
  std::this_thread::sleep_for(kQuietAfterOpening);
  ASSERT_EQ(kwin_->SelectedLayout(), 0u);

  FakeWaylandKeyboard keyboard(kwin_->SocketPath());
  keyboard.TapKey(KEY_TAB);  // from Combo1 to Combo2
  EXPECT_TRUE(WaitForLayout(1)) << "selected: " << *kwin_->SelectedLayout();
}

struct LeavingCase {
  const char* switchMode;  // Plasma's policy, kxkbrc SwitchMode
  unsigned selectedWhileAway;
};

void PrintTo(const LeavingCase& c, std::ostream* os) {
  *os << c.switchMode;
}

class LeavingOnPlasmaWayland : public ProgramOnPlasmaWayland,
                               public testing::WithParamInterface<LeavingCase> {};

// Under Plasma's default policy, one layout for every window, another
// program that takes the keyboard gets the layout back that was selected
// before the program's switch; where Plasma keeps a layout per window, the
// other window's is Plasma's to choose (its first layout for a new window),
// and the program leaves it so. Arabic comes again when the
// program's window has the keyboard once more (here, as the other one goes).
TEST_P(LeavingOnPlasmaWayland, AnotherProgramGetsItsLayoutAndArabicReturns) {
  const LeavingCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open("fr,us,ara", 1, "wayland", c.switchMode));
  if (IsSkipped()) return;
  ASSERT_TRUE(WaitForLayout(2));
  std::this_thread::sleep_for(kQuietAfterOpening);

  QProcessEnvironment environment = kwin_->ClientEnvironment();
  environment.insert("QT_QPA_PLATFORM", "wayland");
  auto other = std::make_unique<ChildProcess>(ANOTHER_PROGRAM, QStringList{}, environment,
                                              QString::fromStdString(log_.Path()) + "/another.log");
  ASSERT_TRUE(kwin_->WaitForActiveWindowOf(*other, kWindowPatience)) << other->Log().toStdString();
  EXPECT_TRUE(WaitForLayout(c.selectedWhileAway)) << "selected: " << *kwin_->SelectedLayout();
  std::this_thread::sleep_for(kQuietAfterOpening);
  EXPECT_EQ(kwin_->SelectedLayout(), c.selectedWhileAway);

  other.reset();
  ASSERT_TRUE(kwin_->WaitForActiveWindowOf(*program_, kWindowPatience));
  EXPECT_TRUE(WaitForLayout(2)) << "selected: " << *kwin_->SelectedLayout();
  EXPECT_TRUE(program_->Running()) << program_->Log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Policies, LeavingOnPlasmaWayland,
                         testing::Values(LeavingCase{"Global", 1}, LeavingCase{"Desktop", 1},
                                         LeavingCase{"Window", 0}, LeavingCase{"WinClass", 0}));

// With a single layout KWin registers no keyboard-layout service at all: the
// program opens as usual and has nothing to switch.
TEST_F(ProgramOnPlasmaWayland, OpensWithASingleLatinLayout) {
  ASSERT_NO_FATAL_FAILURE(Open("us", 0));
  if (IsSkipped()) return;
  EXPECT_EQ(kwin_->SelectedLayout(), std::nullopt);
  std::this_thread::sleep_for(kQuietAfterOpening);
  EXPECT_TRUE(program_->Running()) << program_->Log().toStdString();
}

}  // namespace
}  // namespace keyboard_test

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
