// The pages of an ACE file under agile encryption (MS-OFFCRYPTO 2.3.4.10 to
// 2.3.4.13 as Access applies it): the password's key, spun from the
// password and its salt, opens the verifier and the file's own key; each
// page after page 0 is that key's AES-CBC, its initialisation vector the
// hash of the key data's salt and the page's number (mixed with the
// header's page key). Every cipher and hash is libcrypto's.
#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "store/jet/encryption_info.h"

namespace store::jet {

class AgileDecryption {
 public:
  // The decryption for `password` (UTF-8); nullptr when it is not the
  // file's password. Throws JetError (EncryptionDamaged) when libcrypto
  // refuses the header's fields.
  static std::unique_ptr<AgileDecryption> ForPassword(const AgileEncryptionInfo& info,
                                                      std::string_view password,
                                                      std::array<std::uint8_t, 4> pageKey);
  ~AgileDecryption();
  AgileDecryption(const AgileDecryption&) = delete;
  AgileDecryption& operator=(const AgileDecryption&) = delete;

  // Decrypts page `page` in place; false when libcrypto fails or the
  // page is not a whole number of cipher blocks.
  bool DecryptPage(std::uint32_t page, std::span<std::uint8_t> bytes) const;

 private:
  AgileDecryption(const AgileKeyData& keyData, std::vector<std::uint8_t> key,
                  std::array<std::uint8_t, 4> pageKey);

  const EVP_CIPHER* cipher_;
  const EVP_MD* digest_;
  std::size_t blockSize_;
  std::vector<std::uint8_t> salt_;
  std::vector<std::uint8_t> key_;
  std::array<std::uint8_t, 4> pageKey_;
  EVP_CIPHER_CTX* context_ = nullptr;
  EVP_MD_CTX* hashing_ = nullptr;
};

}  // namespace store::jet
