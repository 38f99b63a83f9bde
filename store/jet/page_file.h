// The pages of one Jet file, read on demand with pread: memory stays a few
// pages whatever the file's size. Page 0 is checked when the file is opened
// (database_header.h); an encoded file's pages are decoded as they are read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/jet/bytes.h"
#include "store/jet/database_header.h"
#include "store/jet/jet_format.h"

namespace store::jet {

// One page held for reading; load() skips the read when it already holds
// the page asked for.
struct PageBuffer {
  std::vector<std::uint8_t> bytes;
  std::uint32_t page = UINT32_MAX;
};

class PageFile {
 public:
  // Throws JetError: NotADatabase (cannot be read, or no Jet header),
  // PasswordProtected, Encrypted.
  explicit PageFile(const std::string& path);
  ~PageFile();
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  const JetFormat& Format() const { return *format_; }
  const DatabaseHeader& Header() const { return header_; }
  std::uint32_t PageCount() const { return pageCount_; }

  // The page's bytes, held in `buffer`; std::nullopt for a page past the end
  // of the file or one that cannot be read.
  std::optional<Bytes> Load(std::uint32_t page, PageBuffer& buffer) const;

 private:
  int fd_ = -1;
  const JetFormat* format_ = nullptr;
  DatabaseHeader header_;
  std::uint32_t pageCount_ = 0;
};

}  // namespace store::jet
