/*
 * Builds what an encrypted database needs and then encrypts its pages. The constructor draws a
 * random page key, salt and AES key, spins the password into a hash, and wraps the AES key and a
 * password verifier under keys derived from that hash. The result is the XML descriptor that
 * encryptionInfo() returns for page 0. encryptPage() then uses only the random key, its salt and
 * the page key, so the password plays no part once construction is done.
 */
#include "tools/mkdb/agile_encryption.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <string_view>

#include "tools/mkdb/text_encoding.h"

namespace tools::mkdb {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kKeyBytes = 32;  // AES-256
constexpr int kBlockBytes = 16;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 64;  // SHA-512
constexpr std::uint32_t kSpinCount = 100'000;
// MS-OFFCRYPTO 2.3.4.13's block keys.
constexpr std::array<std::uint8_t, 8> kVerifierInputKey = {0xfe, 0xa7, 0xd2, 0x76,
                                                           0x3b, 0x4b, 0x9e, 0x79};
constexpr std::array<std::uint8_t, 8> kVerifierValueKey = {0xd7, 0xaa, 0x0f, 0x6d,
                                                           0x30, 0x61, 0x34, 0x4e};
constexpr std::array<std::uint8_t, 8> kKeyValueKey = {0x14, 0x6e, 0x0b, 0xe7,
                                                      0xab, 0xac, 0xd0, 0xd6};

[[noreturn]] void libraryFailed(const char* what) {
  throw std::runtime_error(std::string("libcrypto could not ") + what);
}

// RAND_bytes reports success only with 1, so every other result throws and no partly filled buffer
// is returned.
Bytes randomBytes(int count) {
  Bytes bytes(static_cast<std::size_t>(count));
  if (RAND_bytes(bytes.data(), count) != 1) libraryFailed("make random bytes");
  return bytes;
}

// Hashes the parts as if they were joined end to end, so their order matters. Once a step fails,
// ok skips the rest, and the context is still freed before the throw.
Bytes sha512(std::initializer_list<std::span<const std::uint8_t>> parts) {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  Bytes out(kHashBytes);
  unsigned int length = 0;
  bool ok = context && EVP_DigestInit_ex2(context, EVP_sha512(), nullptr) == 1;
  for (const auto part : parts) ok = ok && EVP_DigestUpdate(context, part.data(), part.size());
  ok = ok && EVP_DigestFinal_ex(context, out.data(), &length) == 1;
  EVP_MD_CTX_free(context);
  if (!ok) libraryFailed("hash");
  return out;
}

// Written with shifts so that the byte order doesn't depend on the machine: 0x01020304 gives 04 03
// 02 01.
std::array<std::uint8_t, 4> le32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// AES-256-CBC without padding over whole blocks.
void aes256Cbc(const Bytes& key, std::span<const std::uint8_t> iv, std::span<std::uint8_t> data) {
  // Encrypts in place, and each call starts a new chain from iv. With padding off,
  // EVP_EncryptFinal_ex fails unless the data is a multiple of 16 bytes long, and that failure
  // throws.
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  int length = 0, last = 0;
  const bool ok =
      context &&
      EVP_EncryptInit_ex2(context, EVP_aes_256_cbc(), key.data(), iv.data(), nullptr) == 1 &&
      EVP_CIPHER_CTX_set_padding(context, 0) == 1 &&
      EVP_EncryptUpdate(context, data.data(), &length, data.data(),
                        static_cast<int>(data.size())) == 1 &&
      EVP_EncryptFinal_ex(context, data.data() + length, &last) == 1;
  EVP_CIPHER_CTX_free(context);
  if (!ok) libraryFailed("encrypt");
}

std::string base64(const Bytes& bytes) {
  // EVP_EncodeBlock also writes a closing NUL, hence the extra byte. A 16-byte salt needs 4 * 6 +
  // 1 = 25 bytes; the call returns 24, and the resize drops the NUL.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// The password's key for one block key (MS-OFFCRYPTO 2.3.4.11).
Bytes passwordKey(const Bytes& spun, const std::array<std::uint8_t, 8>& blockKey) {
  // The block key makes each wrapped value use a different AES key from the same spun hash. Of the
  // 64 hash bytes the first 32 are kept.
  Bytes key = sha512({spun, blockKey});
  key.resize(kKeyBytes);
  return key;
}

Bytes encryptedWith(const Bytes& spun, const std::array<std::uint8_t, 8>& blockKey,
                    const Bytes& salt, Bytes plain) {
  // Rounds up to whole blocks with zeros, as aes256Cbc() adds no padding: 20 bytes would become
  // 32, while the 16, 32 and 64 bytes passed here stay as they are.
  plain.resize((plain.size() + kBlockBytes - 1) / kBlockBytes * kBlockBytes, 0);
  aes256Cbc(passwordKey(spun, blockKey), std::span(salt).first(kBlockBytes), plain);
  return plain;
}

// These sizes and names must agree with the constants and ciphers above, since a reader takes its
// parameters from them. The page key data and the password's entry differ only in the salt.
std::string keyAttributes(const Bytes& salt) {
  return "saltSize=\"16\" blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" "
         "cipherAlgorithm=\"AES\" cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"SHA512\" "
         "saltValue=\"" +
         base64(salt) + "\"";
}

}  // namespace

AgileEncryption::AgileEncryption(const std::string& password)
    : keySalt_(randomBytes(kSaltBytes)), key_(randomBytes(kKeyBytes)) {
  // Zero in the header means the pages are not encrypted, so a zero draw is repeated. The top byte
  // is widened to unsigned first because a shift by 24 could reach the sign bit of an int.
  do {
    const Bytes key = randomBytes(4);
    pageKey_ = key[0] | key[1] << 8 | key[2] << 16 | static_cast<std::uint32_t>(key[3]) << 24;
  } while (pageKey_ == 0);

  std::u16string units;
  utf8ToUtf16(password, units);
  Bytes text;
  // The password is hashed as UTF-16 with the low byte first: "A" becomes 41 00.
  for (const char16_t unit : units) {
    text.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    text.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  const Bytes salt = randomBytes(kSaltBytes);
  Bytes spun = sha512({salt, text});
  // Each round hashes the counter and then the previous hash, so the rounds can only run one after
  // another. Readers repeat the same count from spinCount.
  for (std::uint32_t i = 0; i < kSpinCount; ++i) spun = sha512({le32(i), spun});
  OPENSSL_cleanse(text.data(), text.size());

  // A reader checks a password by decrypting this value, hashing it and comparing that with the
  // decrypted hash stored beside it.
  const Bytes verifier = randomBytes(kSaltBytes);
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\" "
      "xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
      "<keyData " +
      keyAttributes(keySalt_) +
      "/><keyEncryptors><keyEncryptor "
      "uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
      "<p:encryptedKey spinCount=\"" +
      std::to_string(kSpinCount) + "\" " + keyAttributes(salt) + " encryptedVerifierHashInput=\"" +
      base64(encryptedWith(spun, kVerifierInputKey, salt, verifier)) +
      "\" encryptedVerifierHashValue=\"" +
      base64(encryptedWith(spun, kVerifierValueKey, salt, sha512({verifier}))) +
      "\" encryptedKeyValue=\"" + base64(encryptedWith(spun, kKeyValueKey, salt, key_)) +
      "\"/></keyEncryptor></keyEncryptors></encryption>";
  OPENSSL_cleanse(spun.data(), spun.size());
  // Version 4.4 (agile), reserved 0x40, then the XML.
  info_ = {0x04, 0x00, 0x04, 0x00, 0x40, 0x00, 0x00, 0x00};
  info_.insert(info_.end(), xml.begin(), xml.end());
}

AgileEncryption::~AgileEncryption() {
  // The vector's own destructor frees the key's memory without clearing it.
  OPENSSL_cleanse(key_.data(), key_.size());
}

void AgileEncryption::encryptPage(std::uint32_t page, std::span<std::uint8_t> bytes) const {
  // Mixing in the page number gives equal pages different ciphertext. Page 5 under page key 0x10
  // hashes the salt and 15 00 00 00, and the first 16 bytes become the vector.
  const Bytes iv = sha512({keySalt_, le32(page ^ pageKey_)});
  aes256Cbc(key_, std::span(iv).first(kBlockBytes), bytes);
}

}  // namespace tools::mkdb
