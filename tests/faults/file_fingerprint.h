// What a path holds, to show that reading it changed nothing: its kind,
// size, modification time and permissions, and a hash of its bytes (of the
// first 64 KiB only for a file larger than 64 MiB), or a symlink's target.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace filetest {

struct Fingerprint {
  std::string kind;  // "absent", "file", "folder", "symlink", "other"
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  unsigned mode = 0;
  std::string content;  // SHA-256 in hex, or the symlink's target
  bool operator==(const Fingerprint&) const = default;
};

// Does not follow a symlink.
Fingerprint FingerprintOf(const std::string& path);

std::ostream& operator<<(std::ostream& out, const Fingerprint& f);

}  // namespace filetest
