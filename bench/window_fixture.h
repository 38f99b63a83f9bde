// The real Search window over a benchmark directory, shown on the offscreen
// platform and driven the way a user drives it.
#pragma once

#include <QString>
#include <array>
#include <filesystem>
#include <memory>

class QComboBox;
class QLabel;
class QWidget;

namespace bench {

class WindowFixture {
 public:
  // Builds the window (its start-up runs) over `folder`/dalvorin.mdb, with
  // the reader program built beside the benchmarks.
  explicit WindowFixture(const std::filesystem::path& folder);
  ~WindowFixture();

  QWidget& Window() const;
  QComboBox& Box(int index) const;  // 0..2: Combo1..Combo3
  QLabel& Label(int index) const;   // 0..4: Label3..Label7

  // Shows the window and runs the event loop until it is exposed and painted
  // and each list holds `entries` entries. Returns the seconds spent inside
  // show() itself (the window's Load runs there), the rest being what the
  // event loop did next (sorting the lists, the first paint).
  double ShowUntilFilled(int entries);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

struct StartUpTimes {
  double total = 0;   // from nothing to the window shown with its lists filled
  double inShow = 0;  // of which inside show(): the window's Load routine
};

// The window is destroyed afterwards, outside the time.
StartUpTimes StartUp(const std::filesystem::path& folder, int entries);

// Runs the event loop until nothing is pending any more.
void Settle();

// The locale of the desktops the directory is used on (Arabic, Saudi
// Arabia), for this process and the programs it starts, set before the
// QApplication: where a directory holds no international numbers (short
// rows hold none) its national numbers are read in the locale's territory,
// and under the build machine's C.UTF-8, which has none, they would have no
// number keys at all, which no user's window would show.
void UseTheUsersLocale();

}  // namespace bench
