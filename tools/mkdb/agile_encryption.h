// The agile encryption of an ACE file (MS-OFFCRYPTO 2.3.4.10 to 2.3.4.13, as
// Access 2010 and later write it): a random key encrypts every page after
// page 0 with AES-256-CBC, each page's initialisation vector the SHA-512 of
// the key data's salt and the page's number mixed with the page key; page 0
// keeps the EncryptionInfo, which holds that key encrypted with a key spun
// from the password (100,000 rounds of SHA-512), and a verifier of the
// password. Every cipher, hash and random byte comes from libcrypto.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tools::mkdb {

class AgileEncryption {
 public:
  // Throws std::runtime_error when libcrypto fails.
  explicit AgileEncryption(const std::string& password);
  ~AgileEncryption();
  AgileEncryption(const AgileEncryption&) = delete;
  AgileEncryption& operator=(const AgileEncryption&) = delete;

  // The header page's page key (0x3E, non-zero) and its EncryptionInfo (the
  // bytes after its length at 0x299).
  std::uint32_t pageKey() const { return pageKey_; }
  const std::vector<std::uint8_t>& encryptionInfo() const { return info_; }

  // Encrypts page `page` (not 0) in place.
  void encryptPage(std::uint32_t page, std::span<std::uint8_t> bytes) const;

 private:
  std::uint32_t pageKey_ = 0;
  std::vector<std::uint8_t> keySalt_;
  std::vector<std::uint8_t> key_;
  std::vector<std::uint8_t> info_;
};

}  // namespace tools::mkdb
