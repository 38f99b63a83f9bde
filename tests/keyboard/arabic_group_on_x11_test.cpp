// ActivateArabicInput on X11, straight against a real server: which group it
// locks for a given set of layouts, and that it locks none when no layout is
// Arabic.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <string>

#include "tests/keyboard/qt_on_test_server.h"
#include "tests/keyboard/server_keyboard.h"
#include "tests/keyboard/test_x_server.h"
#include "window/keyboard/arabic_input.h"

namespace keyboard_test {
namespace {

struct GroupCase {
  const char* layouts;  // for setxkbmap -layout
  int lockedBefore;
  int lockedAfter;
  bool switched;
  // The groups carry no names, as in a hand-written keymap: only the layouts
  // recorded in _XKB_RULES_NAMES tell which one is Arabic.
  bool unnamed = false;
};

void PrintTo(const GroupCase& c, std::ostream* os) {
  *os << c.layouts << (c.unnamed ? " unnamed" : "") << " locked at " << c.lockedBefore;
}

// A keymap with one group per layout in `layouts`, each named "" (a keymap
// that leaves the names out keeps the server's earlier ones). Each group
// types its own letter on one key, since identical groups would be merged.
std::string UnnamedKeymap(const std::string& layouts) {
  std::string names, symbols;
  char letter = 'a';
  for (size_t i = 0, start = 0; start <= layouts.size(); ++i, ++letter) {
    const std::string group = std::to_string(i + 1);
    names += "name[group" + group + "]=\"\"; ";
    symbols += std::string(symbols.empty() ? "" : ", ") + "[ " + letter + " ]";
    const size_t comma = layouts.find(',', start);
    start = comma == std::string::npos ? layouts.size() + 1 : comma + 1;
  }
  return "xkb_keymap {\n"
         "  xkb_keycodes { include \"evdev\" };\n"
         "  xkb_types { include \"complete\" };\n"
         "  xkb_compat { include \"complete\" };\n"
         "  xkb_symbols { " +
         names + "key <AC01> { " + symbols + " }; };\n};\n";
}

class ArabicGroupOnX11 : public testing::TestWithParam<GroupCase> {};

std::string Joined(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : ", ") + name;
  return all;
}

TEST_P(ArabicGroupOnX11, LocksTheArabicGroupOrNone) {
  const GroupCase& c = GetParam();
  Server().SetLayouts(c.layouts);
  if (c.unnamed) Server().LoadKeymap(UnnamedKeymap(c.layouts));
  const ServerKeyboard keyboard(Server().DisplayName());
  keyboard.LockGroup(c.lockedBefore);
  ASSERT_EQ(keyboard.LockedGroup(), c.lockedBefore);
  SCOPED_TRACE("groups: " + Joined(keyboard.GroupNames()));

  EXPECT_EQ(window::keyboard::ActivateArabicInput(), c.switched);
  EXPECT_TRUE(keyboard.WaitForLockedGroup(c.lockedAfter)) << "locked: " << keyboard.LockedGroup();
  SyncQtDisplay();  // nothing else on its way either
  EXPECT_EQ(keyboard.LockedGroup(), c.lockedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ArabicGroupOnX11,
    testing::Values(GroupCase{"us,ara", 0, 1, true},  // the usual pair
                    GroupCase{"ara,us", 1, 0, true},  // Arabic first
                    GroupCase{"fr,us,ara", 1, 2, true},
                    GroupCase{"us,sy", 0, 1, true},      // "Arabic (Syria)"
                    GroupCase{"us,sy,ara", 2, 2, true},  // the user's Arabic stays chosen
                    GroupCase{"us", 0, 0, false},        // nothing to switch to
                    GroupCase{"us,de", 1, 1, false},     // no blind lock of another group
                    GroupCase{"us,ara", 0, 1, true, true}, GroupCase{"us,de", 1, 1, false, true}));

// The server's own group names, on which the cases above rest.
TEST(ArabicGroupNames, AreTheLayoutDescriptions) {
  Server().SetLayouts("us,ara,sy");
  EXPECT_EQ(ServerKeyboard(Server().DisplayName()).GroupNames(),
            (std::vector<std::string>{"English (US)", "Arabic", "Arabic (Syria)"}));
}

// The window activates Arabic twice as it opens (on load, then as the first
// box gains the focus); the lock is the server's, seen by every client.
TEST(ArabicGroupOnX11State, ActivatingTwiceKeepsArabic) {
  Server().SetLayouts("us,ara");
  const ServerKeyboard keyboard(Server().DisplayName());
  keyboard.LockGroup(0);
  ASSERT_TRUE(window::keyboard::ActivateArabicInput());
  SyncQtDisplay();
  EXPECT_EQ(ServerKeyboard(Server().DisplayName()).LockedGroup(), 1);
  EXPECT_TRUE(window::keyboard::ActivateArabicInput());  // again: no harm, still Arabic
  SyncQtDisplay();
  EXPECT_EQ(keyboard.LockedGroup(), 1);
}

}  // namespace
}  // namespace keyboard_test

int main(int argc, char** argv) {
  return keyboard_test::RunTestsOnOwnServer(
      argc, argv, [](int& n, char** v) { return std::make_unique<QGuiApplication>(n, v); });
}
