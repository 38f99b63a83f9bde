// A lookup the user waits for takes a few milliseconds on all cores, while
// the work below the window (a list's spelling index, the search index's
// spelling orders and words, a re-read) may hold every core for a second
// after start-up. Niced, its threads still do not hand the cores over at
// once: a lookup's helpers woken on cores they held waited milliseconds for
// them, and the lookup's own thread lost its core for as long once they all
// woke, so that a lookup by a name's word right after start-up took two to
// four times what it takes on idle cores. So while a routine of the window
// runs for the user, the work below the window stops at its next pause, a
// small step away, and goes on once the routine is over.
// Plain C++, so that parallel/ stays free of Qt.
#pragma once

#include <atomic>

namespace background {

// Held on the stack of a routine the user waits for (a lookup, a key's
// completion) on the window's thread.
class UserWaits {
 public:
  UserWaits();
  ~UserWaits();
  UserWaits(const UserWaits&) = delete;
  UserWaits& operator=(const UserWaits&) = delete;
};

// Held while a routine the user waits for itself waits for work below the
// window (a lookup by number for the number keys, a list's search for its
// spelling index): that work goes on without pausing meanwhile.
class WorkBelowGoesOn {
 public:
  WorkBelowGoesOn();
  ~WorkBelowGoesOn();
  WorkBelowGoesOn(const WorkBelowGoesOn&) = delete;
  WorkBelowGoesOn& operator=(const WorkBelowGoesOn&) = delete;

 private:
  int lowered_ = 0;  // the UserWaits lowered
};

namespace gate {
inline std::atomic<int> raised{0};  // the UserWaits held now
void WaitBelowTheWindow();
}  // namespace gate

// Whether the work of this thread gives way: it runs below the window.
bool GivesWay();

// A pause in work below the window, at a point where it holds no lock:
// returns at once unless the user waits, and then too on a thread that is
// not below the window. Else waits until the user no longer waits, but no
// longer than 20 ms from when the user began to wait, so that no pause
// holds anything up for long.
inline void GiveWay() {
  if (gate::raised.load(std::memory_order_relaxed) != 0) [[unlikely]] {
    gate::WaitBelowTheWindow();
  }
}

}  // namespace background
