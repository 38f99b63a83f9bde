/*
 * Opens the directory file once and refuses it with a StoreError unless it passes a series of
 * checks. The path is examined with stat, opened, and examined again through the descriptor; only
 * then is the header read. The size given to the header checks and the returned stamp both come
 * from that second look, so they describe the open file. A CheckedFile owns the descriptor and
 * closes it when destroyed, also when a check throws.
 */
#include "store/reading/file_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace store::reading {

namespace {

[[noreturn]] void Fail(StoreErrorCause cause, const std::string& path, const std::string& why) {
  throw StoreError(cause, path, why);
}

FileStamp StampFrom(const struct stat& st) {
  // Seconds and nanoseconds are joined into one count: 5 s and 7 ns give 5,000,000,007. The inode
  // number can tell a replacement file apart even when size and time agree.
  return FileStamp{true, std::uint64_t(st.st_size),
                   std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                   std::uint64_t(st.st_ino)};
}

// Why stat() on the path failed, in the user's terms.
[[noreturn]] void FailToFind(const std::string& path, int error) {
  struct stat link;
  // lstat may overwrite errno, which is why the caller's error comes in as a parameter. It looks
  // at the link itself, so a dangling symlink gets its own message.
  const bool isLink = lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
  switch (error) {
    case ELOOP:
      Fail(StoreErrorCause::NotFound, path, "the directory file is a symlink loop");
    case ENOENT:
    case ENOTDIR:
      Fail(StoreErrorCause::NotFound, path,
           isLink ? "the directory file is a symlink to nothing" : "there is no directory file");
    case EACCES:
      Fail(StoreErrorCause::Unreadable, path,
           "the directory file cannot be reached (no permission on its folder)");
    default:
      Fail(StoreErrorCause::Unreadable, path,
           std::string("the directory file cannot be examined: ") + std::strerror(error));
  }
}

const char* KindOfNonFile(mode_t mode) {
  if (S_ISDIR(mode)) return "the directory file is a folder";
  if (S_ISFIFO(mode)) return "the directory file is a pipe, not a file";
  if (S_ISSOCK(mode)) return "the directory file is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "the directory file is a device, not a file";
  return "the directory file is not a regular file";
}

// Page size from the version byte at 0x14: Jet 3 pages are 2048 bytes,
// Jet 4 (and the later ACE versions the reader also reads) 4096.
std::uint32_t PageBytesOf(std::uint8_t version) {
  if (version == 0x00) return 2048;
  if (version >= 0x01 && version <= 0x06) return 4096;
  // Zero marks an unknown version; CheckHeader must reject it before dividing by the page size.
  return 0;
}

void CheckHeader(int fd, std::uint64_t size, const std::string& path, std::uint32_t& pageBytes) {
  if (size == 0) Fail(StoreErrorCause::NotADatabase, path, "the directory file is empty");
  if (size > kLargestJetFile) {
    Fail(StoreErrorCause::NotADatabase, path,
         "the directory file is " + std::to_string(size) + " bytes, larger than a Jet file can be");
  }
  // 0x15 is 21 bytes, just enough to reach the version byte at 0x14. pread leaves the descriptor's
  // file offset where it was.
  unsigned char header[0x15] = {};
  const ssize_t got = pread(fd, header, sizeof header, 0);
  // A failure is -1 and must be caught before the cast to size_t below, which would turn it into a
  // huge count.
  if (got < 0) {
    Fail(StoreErrorCause::Unreadable, path,
         std::string("the directory file cannot be read: ") + std::strerror(errno));
  }
  // A Jet file starts with its definition page: page type 0, then 1.
  if (std::size_t(got) < sizeof header || header[0] != 0x00 || header[1] != 0x01) {
    Fail(StoreErrorCause::NotADatabase, path, "the directory file is not a Jet database");
  }
  pageBytes = PageBytesOf(header[0x14]);
  if (pageBytes == 0) {
    Fail(StoreErrorCause::NotADatabase, path,
         "the directory file has an unknown Jet version (" + std::to_string(header[0x14]) + ")");
  }
  // For example, 10,000 bytes in 4096-byte pages leaves 1,808 over.
  if (size % pageBytes != 0) {
    Fail(StoreErrorCause::NotADatabase, path,
         "the directory file is cut short: " + std::to_string(size) +
             " bytes is not a whole number of " + std::to_string(pageBytes) + "-byte pages");
  }
}

}  // namespace

CheckedFile::CheckedFile(int fd, FileStamp stamp, std::uint32_t pageBytes)
    : fd_(fd), stamp_(stamp), pageBytes_(pageBytes) {}
// The source is left with -1, so the descriptor is closed by one object alone.
CheckedFile::CheckedFile(CheckedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), stamp_(other.stamp_), pageBytes_(other.pageBytes_) {}
CheckedFile::~CheckedFile() {
  if (fd_ >= 0) close(fd_);
}

CheckedFile OpenCheckedFile(const std::string& path) {
  if (path.empty()) Fail(StoreErrorCause::NotFound, path, "no directory file was named");
  struct stat st;
  if (stat(path.c_str(), &st) != 0) FailToFind(path, errno);
  if (!S_ISREG(st.st_mode)) Fail(StoreErrorCause::NotAFile, path, KindOfNonFile(st.st_mode));
  // O_NONBLOCK: should the path be swapped for a pipe after the check, the
  // open does not wait for a writer; fstat below then rejects it.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    if (error == EACCES || error == EPERM) {
      Fail(StoreErrorCause::Unreadable, path, "the directory file may not be read (no permission)");
    }
    FailToFind(path, error);
  }
  // From here the descriptor has an owner, so a throw from the checks below closes it.
  CheckedFile file(fd, {}, 0);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Fail(StoreErrorCause::NotAFile, path, KindOfNonFile(st.st_mode));
  }
  fcntl(fd, F_SETFL, 0);  // ordinary blocking reads from here on
  std::uint32_t pageBytes = 0;
  CheckHeader(fd, std::uint64_t(st.st_size), path, pageBytes);
  // Release leaves `file` with -1, so its destructor does not close the descriptor that is handed
  // on.
  return CheckedFile(file.Release(), StampFrom(st), pageBytes);
}

// A path that stat cannot examine yields a value-initialized stamp, not an exception.
FileStamp StampOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return FileStamp{};
  return StampFrom(st);
}

}  // namespace store::reading
