// A KWin session of the test's own: kwin_wayland --virtual (no screen, no
// GPU) with a private session bus, runtime folder, home and configuration,
// the keyboard layouts of its kxkbrc, and fake input open to every client.
// Programs join it with ClientEnvironment(); the test reads and sets the
// selected layout over the bus, as the desktop's own layout switcher does.
#pragma once

#include <QDBusConnection>
#include <QProcessEnvironment>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/keyboard/child_process.h"
#include "tests/support/temporary_folder.h"

namespace keyboard_test {

// This machine cannot run KWin at all (not installed, or it exits at once);
// what() says why, with KWin's own words.
class KWinCannotRun : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Whether the session also runs X programs, through KWin's own Xwayland.
enum class WithXwayland : bool { No, Yes };

class HeadlessKWin {
 public:
  // Starts a bus and KWin with `layouts` ("us,ara") configured, and waits
  // until both are up (and, with two layouts or more, the keyboard-layout
  // service; with Xwayland, its X display). `switchMode` is Plasma's
  // switching policy (kxkbrc SwitchMode: Global, Desktop, WinClass,
  // Window). Throws KWinCannotRun, or std::runtime_error for any other
  // failure to start.
  explicit HeadlessKWin(const std::string& layouts, WithXwayland xwayland = WithXwayland::No,
                        const std::string& switchMode = "Global");
  ~HeadlessKWin();
  HeadlessKWin(const HeadlessKWin&) = delete;
  HeadlessKWin& operator=(const HeadlessKWin&) = delete;

  // The environment of a program in this session: its bus, runtime folder
  // and Wayland socket, and Xwayland's display when there is one. The Qt
  // platform is the caller's.
  QProcessEnvironment ClientEnvironment() const;
  std::string SocketPath() const;  // the compositor's Wayland socket
  std::string BusAddress() const;

  // The selected layout by KWin's keyboard-layout service; nullopt when the
  // service does not answer (KWin registers none for a single layout).
  std::optional<unsigned> SelectedLayout() const;
  // Selects a layout the way Plasma's layout switcher does; throws when KWin
  // refuses.
  void SelectLayout(unsigned index) const;
  // Polls until `index` is the selected layout; returns whether it got there.
  bool WaitForSelectedLayout(unsigned index, std::chrono::milliseconds patience) const;

  // Polls KWin (through a script) until the active window belongs to
  // `program`; returns whether it did before the program ended.
  bool WaitForActiveWindowOf(const ChildProcess& program, std::chrono::milliseconds patience) const;

  std::string Log() const;  // what KWin wrote

 private:
  testsupport::TemporaryFolder folder_;
  std::unique_ptr<ChildProcess> bus_;
  std::unique_ptr<ChildProcess> kwin_;
  QString busName_;                // our connection's name in Qt's registry
  QStringList xwaylandVariables_;  // DISPLAY=… and XAUTHORITY=…, as KWin gives its programs
  QDBusConnection Bus() const;
  std::optional<qint64> ActiveWindowPid() const;
};

}  // namespace keyboard_test
