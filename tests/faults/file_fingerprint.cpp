/*
 * Takes a snapshot of a path that can be compared with a later one: lstat gives the kind and
 * metadata, then regular files add a content hash and symlinks their target. Past the whole-hash
 * limit, a change beyond the head shows only in size or modification time.
 */
#include "tests/faults/file_fingerprint.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <vector>

namespace filetest {

namespace {

constexpr std::uint64_t kWholeHashUpTo = 64ull << 20;
constexpr std::uint64_t kHeadBytes = 64 << 10;

// "unreadable" when the file cannot be opened (as another user).
std::string ContentHash(const std::string& path, std::uint64_t size) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return "unreadable";
  QCryptographicHash hash(QCryptographicHash::Sha256);
  std::vector<char> buffer(1 << 16);
  // A file of exactly 64 MiB is still hashed whole; one of 1 GiB stops after 65536 bytes.
  std::uint64_t left = size > kWholeHashUpTo ? kHeadBytes : size;
  while (left > 0) {
    const ssize_t n = read(fd, buffer.data(), std::min<std::uint64_t>(left, buffer.size()));
    if (n <= 0) break;
    hash.addData(QByteArrayView(buffer.data(), n));
    left -= std::uint64_t(n);
  }
  close(fd);
  return hash.result().toHex().toStdString();
}

}  // namespace

Fingerprint FingerprintOf(const std::string& path) {
  struct stat st;
  Fingerprint f;
  // A symlink loop still counts as a symlink, since lstat does not resolve the link itself.
  if (lstat(path.c_str(), &st) != 0) {
    f.kind = "absent";
    return f;
  }
  f.size = std::uint64_t(st.st_size);
  f.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  f.mode = st.st_mode;
  if (S_ISREG(st.st_mode)) {
    f.kind = "file";
    f.content = ContentHash(path, f.size);
  } else if (S_ISDIR(st.st_mode)) {
    f.kind = "folder";
  } else if (S_ISLNK(st.st_mode)) {
    f.kind = "symlink";
    std::vector<char> target(4096);
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    // readlink writes no terminating 0, so n sets the length.
    f.content = n > 0 ? std::string(target.data(), std::size_t(n)) : "";
  } else {
    f.kind = "other";
  }
  return f;
}

std::ostream& operator<<(std::ostream& out, const Fingerprint& f) {
  // The mode includes the type bits: a regular file with permissions 0644 prints 100644.
  return out << f.kind << " size " << f.size << " mtime " << f.modifiedNs << " mode " << std::oct
             << f.mode << std::dec << " " << f.content;
}

}  // namespace filetest
