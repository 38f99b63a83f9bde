// Reading the directory file safely: the file is checked, then read by the
// marvelan-reader program in a process of its own (the one place a
// directory file is parsed, so a hostile file reaches nothing else), and
// what it sends back is decoded as untrusted input.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "store/directory_table.h"
#include "store/read_progress.h"
#include "store/reading/reader_password.h"
#include "store/store_error.h"

namespace store::reading {

// Bounds on one read. Time grows with the file: the watchdog allows
// wallTime plus wallTimePerGiB for each GiB of file, and the reader's CPU
// limit is set the same way; each reader of a table read in shares gets the
// whole file's allowance. Measured here, the reader takes under 2 s of CPU
// per GiB on one thread (0.3 s for a million rows, 232 MB) and under 16 MB
// of memory whatever the size, so a 2 GiB file gets 250 s, far more than it
// needs even on a slow, busy machine, while a small file that made the
// reader hang would be stopped after about 10 s.
struct ReaderLimits {
  std::chrono::milliseconds wallTime{10'000};         // then the reader is killed
  std::chrono::milliseconds wallTimePerGiB{120'000};  // more for each GiB of file
  std::uint64_t addressSpaceBytes = 256ull << 20;     // the reader's RLIMIT_AS
  std::uint64_t cpuSeconds = 10;                      // the reader's RLIMIT_CPU ...
  std::uint64_t cpuSecondsPerGiB = 120;               // ... plus this per GiB
  std::uint64_t outputBytes = 4ull << 30;             // of the reader's stdout
  std::size_t stderrBytes = std::size_t{64} * 1024;   // of its stderr, the tail
  std::uint64_t rows = 100'000'000;                   // the most rows taken
};

struct ReadRequest {
  std::string filePath;       // the directory file
  std::string readerProgram;  // path of marvelan-reader
  std::string tableName = "tel";
  ReaderLimits limits;
  // When set and it turns true, the read stops at once (the reader is
  // killed) and fails with cause Unreadable.
  const std::atomic<bool>* cancelled = nullptr;
  // When set, told of the rows decoded as they arrive (on the calling
  // thread).
  ReadProgress progress;
  // How many reader processes share the table's pages; 0 lets the file's
  // size and the cores decide (read_in_shares.h).
  std::uint32_t shares = 0;
  // The file's password, when the user gave one: piped to each reader.
  SharedPassword password;
};

// Size and modification time of a file, to tell when it has changed.
struct FileStamp {
  bool exists = false;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path);

// Checks the file, runs the reader on it and decodes what it sends.
// Blocking; safe to call from any thread. Throws StoreError: NotFound,
// NotAFile, Unreadable, NotADatabase (wrong header or size), NoTable,
// ReaderMissing, PasswordProtected or Encrypted (no password given),
// WrongPassword, EncryptionUnsupported, or Damaged ("the directory file is damaged", and why: the
// reader crashed, timed out, sent malformed output, the reader's reason).
DirectoryTable ReadDirectoryFile(const ReadRequest& request);

}  // namespace store::reading
