// What marvelan-reader shuts itself in once its file and libraries are open
// and before it looks into the file. Its limits (reader_limits.h) bound what
// it may use; the sandbox bounds what it may do, held by the kernel rather
// than by the reader's good behaviour: a reader that a hostile file took
// over can still read the file's pages and write to the window's pipes, and
// nothing else. It cannot open a file (the directory file through
// /proc/self/fd included), make, remove or truncate one, open a socket,
// start a process or run a program.
#pragma once

#include <string>

namespace store::reader {

// Drops every file-system right through Landlock, where the kernel has it,
// then installs a seccomp filter that kills the process at any system call
// outside the few that reading needs (the table in reader_sandbox.cpp).
// Empty on success, else what could not be set up.
std::string EnterSandbox();

// The Landlock step of EnterSandbox alone, for the tests that show it holds
// by itself: afterwards no file can be opened, made, removed or truncated.
// Empty on success (or where the kernel has no Landlock), else why not.
std::string DropFileSystemRights();

// The Landlock ABI the kernel offers, 0 where it has none.
int LandlockAbi();

}  // namespace store::reader
