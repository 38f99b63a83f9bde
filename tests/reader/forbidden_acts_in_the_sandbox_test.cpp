// A reader that a hostile file took over still sits in its sandbox: each act
// it might try on the directory file or beyond it (tests/reader/sandbox_probe.cpp,
// which shuts itself in with the reader's own function) is refused or kills
// it, and the file and its folder stay as they were. Run as root, as CI
// runs, the process limit would not stop a fork: the filter does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "store/reader/address_sanitizer.h"
#include "store/reader/reader_sandbox.h"
#include "test_files.h"

#ifndef SANDBOX_PROBE
#error "SANDBOX_PROBE must name the built sandbox_probe"
#endif

namespace {

using testsupport::TemporaryFolder;

constexpr int kDone = 0;
constexpr int kRefused = 10;

// The filter kills at a forbidden call; in the sanitizer build it refuses
// the call instead, so that a sanitizer's report can still come out.
constexpr bool kFilterKills = !store::reader::kAddressSanitizer;

struct ProbeEnd {
  int exitCode = -1;  // when it exited
  int signal = 0;     // when a signal ended it
  std::string stderrText;
};

ProbeEnd RunProbe(const TemporaryFolder& folder, const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {SANDBOX_PROBE};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Its output goes beside the test's folder, whose entries are checked.
  const std::string output = folder.Path().string() + ".probe-output";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ProbeEnd end;
  if (spawned != 0) return end;
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  end.stderrText = readertest::ReadBytes(output);
  unlink(output.c_str());
  return end;
}

struct FileState {
  std::string bytes;
  std::int64_t modifiedNs = 0;
  std::vector<std::string> entries;
  bool operator==(const FileState&) const = default;
};

FileState StateOf(const TemporaryFolder& folder, const std::string& file) {
  struct stat st {};
  stat(file.c_str(), &st);
  return {readertest::ReadBytes(file),
          std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec, folder.Entries()};
}

struct ForbiddenAct {
  const char* act;
  int landlockAbi;  // the Landlock ABI that refuses it alone; 0: only the filter does
};

// Each act the probe knows but "read".
constexpr ForbiddenAct kForbiddenActs[] = {
    {"write-through-proc-fd", 1},
    {"open-for-writing", 1},
    {"truncate", 3},
    {"create-file", 1},
    {"unlink", 1},
    {"rename", 1},
    {"socket", 0},
    {"fork", 0},
    {"execve", 1},
};

TEST(Sandbox, EachForbiddenActIsRefusedOrKillsAndTheFileStaysAsItWas) {
  for (const ForbiddenAct& forbidden : kForbiddenActs) {
    TemporaryFolder folder;
    const std::string file =
        readertest::WriteDirectory(folder, "dalvorin.mdb", readertest::PeopleCsv(5));
    const FileState before = StateOf(folder, file);
    const ProbeEnd end = RunProbe(folder, {forbidden.act, file});
    if (kFilterKills) {
      EXPECT_EQ(end.signal, SIGSYS)
          << forbidden.act << ": exit " << end.exitCode << ", " << end.stderrText;
    } else {
      EXPECT_EQ(end.exitCode, kRefused)
          << forbidden.act << ": signal " << end.signal << ", " << end.stderrText;
    }
    EXPECT_EQ(StateOf(folder, file), before) << forbidden.act << " changed the file or its folder";
  }
}

// The control: the probe that got that far could read, so the kills above
// are the acts'.
TEST(Sandbox, ReadingTheOpenFileAndWritingOutStillWork) {
  TemporaryFolder folder;
  const std::string file =
      readertest::WriteDirectory(folder, "dalvorin.mdb", readertest::PeopleCsv(5));
  const ProbeEnd end = RunProbe(folder, {"read", file});
  EXPECT_EQ(end.signal, 0) << end.stderrText;
  EXPECT_EQ(end.exitCode, kDone) << end.stderrText;
}

// Landlock by itself, should the filter ever let a call through: every
// file-system act is refused, not killed.
TEST(Sandbox, LandlockAloneRefusesEveryActOnFiles) {
  const int abi = store::reader::LandlockAbi();
  if (abi == 0) GTEST_SKIP() << "this kernel has no Landlock";
  for (const ForbiddenAct& forbidden : kForbiddenActs) {
    if (forbidden.landlockAbi == 0 || forbidden.landlockAbi > abi) continue;
    TemporaryFolder folder;
    const std::string file =
        readertest::WriteDirectory(folder, "dalvorin.mdb", readertest::PeopleCsv(5));
    const FileState before = StateOf(folder, file);
    const ProbeEnd end = RunProbe(folder, {"--landlock-only", forbidden.act, file});
    EXPECT_EQ(end.exitCode, kRefused)
        << forbidden.act << ": signal " << end.signal << ", " << end.stderrText;
    EXPECT_EQ(StateOf(folder, file), before) << forbidden.act << " changed the file or its folder";
  }
}

}  // namespace
