// A private X server for one test process: Xvfb on a display number it picks
// itself (so tests can run side by side), kept alive with -noreset so that
// the keyboard map set on it survives clients coming and going, and stopped
// when this object goes away, or when the test process dies.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace keyboard_test {

class TestXServer {
 public:
  // Throws std::runtime_error with Xvfb's own complaint when it cannot start.
  TestXServer();
  ~TestXServer();
  TestXServer(const TestXServer&) = delete;
  TestXServer& operator=(const TestXServer&) = delete;

  const std::string& DisplayName() const { return displayName_; }  // ":12"

  // setxkbmap -layout `layouts` ("us,ara") on this server; throws with
  // setxkbmap's output when it fails.
  void SetLayouts(const std::string& layouts) const;

  // Loads a keyboard map written in the xkb keymap language with xkbcomp.
  // Unlike setxkbmap this leaves the root window's _XKB_RULES_NAMES as it was.
  void LoadKeymap(const std::string& keymap) const;

 private:
  pid_t pid_ = -1;
  std::string displayName_;
};

// Runs a program to its end; returns its exit status (-1 if it could not
// run or died of a signal) and puts what it wrote to stdout and stderr into
// `output`.
int RunProgram(const std::vector<std::string>& argv, std::string& output);

}  // namespace keyboard_test
