/*
 * Collects consecutive pages in a buffer of about 1 MiB and writes each run with pwrite at the
 * offset of its first page, so pages may come in any order and a page may be written again.
 * write() and flush() share buffer_ and runStart_. commit() must come last: without it the
 * destructor deletes the temporary file.
 */
#include "tools/mkdb/page_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

namespace tools::mkdb {

namespace {

constexpr std::size_t kBufferBytes = 1 << 20;

std::filesystem::path folderOf(const std::filesystem::path& target) {
  const auto parent = target.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

// A fresh name in the target's folder; O_EXCL makes the claim atomic.
int createTemporary(const std::filesystem::path& target, std::filesystem::path& chosen) {
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    chosen =
        folderOf(target) / ("." + target.filename().string() + ".tmp-" + std::to_string(getpid()) +
                            "-" + std::to_string(entropy() % 1000000));
    const int fd = ::open(chosen.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try. Other errors go straight back, with errno
    // left for the constructor's message.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

PageFile::PageFile(const std::filesystem::path& target, std::size_t pageSize)
    : target_(target), pageSize_(pageSize) {
  fd_ = createTemporary(target_, temporary_);
  if (fd_ < 0)
    throw std::runtime_error("cannot create a file in " + folderOf(target_).string() + ": " +
                             std::strerror(errno));
  buffer_.reserve(kBufferBytes);
}

PageFile::~PageFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(temporary_.c_str());
}

void PageFile::fail(const char* what) const {
  throw std::runtime_error(std::string(what) + " " + temporary_.string() + ": " +
                           std::strerror(errno));
}

void PageFile::write(std::uint32_t pageNumber, std::span<const std::uint8_t> page) {
  // The page number that would extend the buffered run: with runStart_ 4 and three pages held, it
  // is 7. The count holds only if each page is pageSize_ bytes long.
  const auto runEnd = static_cast<std::uint32_t>(runStart_ + buffer_.size() / pageSize_);
  if (pageNumber != runEnd) {
    flush();
    runStart_ = pageNumber;
  }
  buffer_.insert(buffer_.end(), page.begin(), page.end());
  // Encodes the buffered copy, so the caller's page keeps its plain bytes.
  if (coding_ && pageNumber > 0) coding_(pageNumber, std::span(buffer_).last(page.size()));
  if (buffer_.size() >= kBufferBytes) {
    // Must be computed before flush() empties the buffer.
    const auto next = static_cast<std::uint32_t>(runStart_ + buffer_.size() / pageSize_);
    flush();
    runStart_ = next;
  }
}

void PageFile::flush() {
  const std::uint8_t* at = buffer_.data();
  std::size_t left = buffer_.size();
  // Widened before multiplying: in 32 bits the product would wrap at 4 GiB.
  auto offset = static_cast<off_t>(runStart_) * static_cast<off_t>(pageSize_);
  while (left > 0) {
    const ssize_t written = ::pwrite(fd_, at, left, offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      fail("cannot write");
    }
    at += written;
    offset += written;
    left -= static_cast<std::size_t>(written);
  }
  buffer_.clear();
}

void PageFile::commit() {
  flush();
  if (::close(fd_) != 0) {
    // Keeps the destructor from closing the descriptor a second time.
    fd_ = -1;
    fail("cannot close");
  }
  fd_ = -1;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0)
    throw std::runtime_error("cannot rename " + temporary_.string() + " to " + target_.string() +
                             ": " + std::strerror(errno));
  committed_ = true;
}

}  // namespace tools::mkdb
