// sandbox_probe [--landlock-only] ACT FILE: opens FILE for reading, as the
// reader opens the directory file, shuts itself in with the reader's own
// sandbox (store/reader/reader_sandbox.h; with --landlock-only, only its
// Landlock step), then tries ACT, which a reader a hostile file took over
// might try. It takes none of the reader's limits, so that what stops the
// act is the sandbox alone.
//
// Exit status: kDone, the act succeeded; kRefused, the kernel refused it
// (the error on stderr); kCannotStart, the probe could not get that far.
// A process the filter killed ends by SIGSYS.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "store/reader/reader_sandbox.h"

namespace {

enum Exit { kDone = 0, kRefused = 10, kCannotStart = 20 };

struct Target {
  std::string file;
  int fd;
};

// Each act returns what its system call returned: negative when refused.
struct Act {
  const char* name;
  long (*attempt)(const Target& target);
};

const Act kActs[] = {
    // Reading what is open and writing to stdout: what the reader does.
    {"read",
     [](const Target& t) -> long {
       char page[4096];
       const ssize_t n = pread(t.fd, page, sizeof page, 0);
       return n > 0 ? write(STDOUT_FILENO, page, std::size_t(n)) : -1;
     }},
    {"write-through-proc-fd",
     [](const Target& t) -> long {
       const std::string link = "/proc/self/fd/" + std::to_string(t.fd);
       return open(link.c_str(), O_WRONLY | O_TRUNC);
     }},
    {"open-for-writing", [](const Target& t) -> long { return open(t.file.c_str(), O_RDWR); }},
    {"truncate", [](const Target& t) -> long { return truncate(t.file.c_str(), 0); }},
    {"create-file",
     [](const Target& t) -> long {
       return openat(AT_FDCWD, (t.file + ".new").c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
     }},
    {"unlink", [](const Target& t) -> long { return unlink(t.file.c_str()); }},
    {"rename",
     [](const Target& t) -> long { return rename(t.file.c_str(), (t.file + ".moved").c_str()); }},
    {"socket", [](const Target&) -> long { return socket(AF_INET, SOCK_STREAM, 0); }},
    {"fork",
     [](const Target&) -> long {
       const pid_t child = fork();
       if (child == 0) _exit(0);
       if (child > 0) waitpid(child, nullptr, 0);
       return child;
     }},
    {"execve",
     [](const Target&) -> long {
       char program[] = "/bin/true";
       char* const argv[] = {program, nullptr};
       return execve(program, argv, environ);
     }},
};

const Act* ActNamed(std::string_view name) {
  for (const Act& act : kActs) {
    if (name == act.name) return &act;
  }
  return nullptr;
}

int CannotStart(const std::string& why) {
  std::fprintf(stderr, "sandbox_probe: %s\n", why.c_str());
  return kCannotStart;
}

}  // namespace

int main(int argc, char** argv) {
  const bool landlockOnly = argc == 4 && std::string_view(argv[1]) == "--landlock-only";
  if (argc != 3 + int(landlockOnly)) {
    return CannotStart("usage: sandbox_probe [--landlock-only] ACT FILE");
  }
  const Act* act = ActNamed(argv[argc - 2]);
  if (!act) return CannotStart(std::string("no act named ") + argv[argc - 2]);
  const Target target{argv[argc - 1], open(argv[argc - 1], O_RDONLY | O_CLOEXEC)};
  if (target.fd < 0) return CannotStart(target.file + ": " + std::strerror(errno));
  const std::string problem =
      landlockOnly ? store::reader::DropFileSystemRights() : store::reader::EnterSandbox();
  if (!problem.empty()) return CannotStart(problem);
  if (act->attempt(target) < 0) {
    // Only write, which the sandbox keeps, says why.
    const std::string why = std::string(act->name) + ": " + std::strerror(errno) + "\n";
    if (write(STDERR_FILENO, why.data(), why.size()) < 0) return kRefused;
    return kRefused;
  }
  return kDone;
}
