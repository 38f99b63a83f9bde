// The checks made on the directory file before any reader is started: it
// exists (symlinks followed), is a regular file we may read, is not larger
// than a Jet file can be, and its size is a whole number of pages of the
// Jet version its header names. The file is opened read-only once, here;
// the reader reads that same open file, so what was checked is what is read.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "store/reading/read_directory.h"

namespace store::reading {

class CheckedFile {
 public:
  CheckedFile(int fd, FileStamp stamp, std::uint32_t pageBytes);
  CheckedFile(CheckedFile&& other) noexcept;
  CheckedFile& operator=(CheckedFile&&) = delete;
  ~CheckedFile();

  int Fd() const { return fd_; }
  const FileStamp& Stamp() const { return stamp_; }
  std::uint32_t PageBytes() const { return pageBytes_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
  FileStamp stamp_;
  std::uint32_t pageBytes_;
};

inline constexpr std::uint64_t kLargestJetFile = 2ull << 30;

// Throws StoreError: NotFound, NotAFile, Unreadable or NotADatabase.
CheckedFile OpenCheckedFile(const std::string& path);

}  // namespace store::reading
