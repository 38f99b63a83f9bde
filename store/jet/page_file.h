// The pages of one Jet file, read on demand with pread: memory stays a few
// pages whatever the file's size. Opening the file and looking into it are
// two steps, so that a reader can shut itself in between them
// (store/reader/reader_sandbox.h). Page 0 is checked when the PageFile is
// made (database_header.h), and so is the password: a Jet 3 or Jet 4 file's
// database password, an ACE file's agile encryption (agile_decryption.h).
// An encoded or encrypted file's pages are decoded as they are read.
#pragma once

#include <cstdint>
#include <memory>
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

// A file opened for reading and not yet looked into.
struct OpenedFile {
  int fd = -1;
  std::uint64_t bytes = 0;
};
// Throws JetError NotADatabase: it cannot be opened, or is not a regular file.
OpenedFile OpenForReading(const std::string& path);

class AgileDecryption;

class PageFile {
 public:
  // Takes over file.fd. `password` (UTF-8) opens a file that has one; a
  // file without one opens whatever is given. Throws JetError: NotADatabase
  // (page 0 cannot be read, or no Jet header), PasswordProtected or
  // Encrypted (a password is needed and none was given), WrongPassword,
  // EncryptionDamaged, EncryptionUnsupported.
  explicit PageFile(OpenedFile file, const std::optional<std::string>& password = {});
  // Both steps at once.
  explicit PageFile(const std::string& path, const std::optional<std::string>& password = {})
      : PageFile(OpenForReading(path), password) {}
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
  void Unlock(Bytes page0, const std::optional<std::string>& password);

  int fd_ = -1;
  std::unique_ptr<AgileDecryption> decryption_;  // an encrypted ACE file's
  const JetFormat* format_ = nullptr;
  DatabaseHeader header_;
  std::uint32_t pageCount_ = 0;
};

}  // namespace store::jet
