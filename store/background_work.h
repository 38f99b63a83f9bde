// Threads of the store that run on after the objects that started them are
// gone (a re-read, the index of a freshly opened directory). The program may
// end meanwhile: such a thread must not find the program's static objects
// already destroyed under it (the reading code holds some), so the end of
// the program waits for it, just before those objects go.
//
// Only the end of the program waits: the window closes and Functions goes
// away at once. A running read is stopped first (ProgramEnding), so the wait
// is short.
#pragma once

#include <atomic>
#include <optional>

namespace store {

// Turns true when the program's end begins to wait for background work: a
// read that is still under way should stop (reading::ReadRequest::cancelled).
const std::atomic<bool>& ProgramEnding();

// Held by a background thread for as long as it runs. Create it on the
// starting thread, before the thread starts, and move it into the thread.
class BackgroundWorkScope {
 public:
  BackgroundWorkScope();
  // For a thread that first waits on something the program's end must not
  // wait for (a stat of a file on a network folder that has stopped
  // answering): a scope taken on that thread afterwards, or none once the
  // program's end has begun (the thread must then stop).
  static std::optional<BackgroundWorkScope> UnlessEnding();
  ~BackgroundWorkScope();
  BackgroundWorkScope(BackgroundWorkScope&& other) noexcept;
  BackgroundWorkScope(const BackgroundWorkScope&) = delete;
  BackgroundWorkScope& operator=(const BackgroundWorkScope&) = delete;
  BackgroundWorkScope& operator=(BackgroundWorkScope&&) = delete;

 private:
  struct Counted {};
  explicit BackgroundWorkScope(Counted) {}
  bool held_ = true;
};

}  // namespace store
