// The directory file's password as the window holds it: in memory only,
// handed to each reader through a pipe (reader_process.h), its bytes
// cleared when the last holder lets go (the connection, and a background
// read still under way). Never written to a log, an argument, the
// environment or a file.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace store::reading {

class ReaderPassword {
 public:
  // Access takes at most 255 characters (UTF-16 units); in UTF-8 that is at
  // most 1,020 bytes, which a pipe takes in one write.
  static constexpr std::size_t kMaxCharacters = 255;
  static constexpr std::size_t kMaxBytes = 4 * kMaxCharacters;

  // `utf8` is copied once; the caller clears its own copy.
  explicit ReaderPassword(std::string_view utf8);
  ~ReaderPassword();
  ReaderPassword(const ReaderPassword&) = delete;
  ReaderPassword& operator=(const ReaderPassword&) = delete;

  std::string_view Utf8() const { return {bytes_.data(), bytes_.size()}; }

 private:
  std::vector<char> bytes_;
};

using SharedPassword = std::shared_ptr<const ReaderPassword>;

// Clears `size` bytes at `data` in a way the compiler keeps.
void ClearSecret(void* data, std::size_t size);

}  // namespace store::reading
