// Reading the directory file safely: the file is checked, then read by the
// marvelan-reader program in a process of its own (libmdb is not safe on
// damaged files), and what it sends back is decoded as untrusted input.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "store/directory_table.h"
#include "store/store_error.h"

namespace store {

struct ReaderLimits {
  std::chrono::milliseconds wallTime{60'000};
  std::uint64_t addressSpaceBytes = 4ull << 30;
  std::uint64_t cpuSeconds = 60;
  std::uint64_t outputBytes = 3ull << 30;
  std::size_t stderrBytes = 64 * 1024;
};

struct ReadRequest {
  std::string filePath;       // the directory file
  std::string readerProgram;  // path of marvelan-reader
  std::string tableName = "tel";
  ReaderLimits limits;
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

// Blocking; safe to call from any thread. Throws StoreError.
DirectoryTable ReadDirectoryFile(const ReadRequest& request);

}  // namespace store
