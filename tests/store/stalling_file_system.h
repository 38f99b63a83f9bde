// A file system of the tests' own that stops answering on command, as a
// network folder does when its server goes away: it shows the files of a
// real folder, and while stalled every call into it (a stat, an open, a
// read) waits until it is let go again. Runs in the test's own process,
// on a thread of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

struct fuse;

namespace store::testing {

class StallingFileSystem {
 public:
  // Mounts `backing`'s files at `mountPoint` (an empty folder). Check
  // IsMounted(): a machine without FUSE (no /dev/fuse, no permission) has
  // nothing mounted, and WhyNot() says why.
  StallingFileSystem(std::filesystem::path backing, std::filesystem::path mountPoint);
  ~StallingFileSystem();
  StallingFileSystem(const StallingFileSystem&) = delete;
  StallingFileSystem& operator=(const StallingFileSystem&) = delete;

  bool IsMounted() const { return fuse_ != nullptr; }
  const std::string& WhyNot() const { return whyNot_; }

  // Calls wait from now on, until Answer, and at most kLongestStall each:
  // a test that wrongly waits on the folder then fails, slowly, instead of
  // hanging (the process that serves the folder cannot be killed while a
  // thread of its own waits on it).
  static constexpr std::chrono::seconds kLongestStall{10};
  void Stall() { stalled_ = true; }
  void Answer() { stalled_ = false; }
  // Calls that have begun waiting since the file system was made.
  int StalledCalls() const { return stalledCalls_; }

  // What the callbacks of the file system reach.
  const std::filesystem::path& Backing() const { return backing_; }
  void WaitWhileStalled();

 private:
  std::filesystem::path backing_;
  std::filesystem::path mountPoint_;
  std::atomic<bool> stalled_{false};
  std::atomic<int> stalledCalls_{0};
  struct fuse* fuse_ = nullptr;
  std::string whyNot_;
  std::thread loop_;
};

}  // namespace store::testing
