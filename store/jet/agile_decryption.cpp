/*
 * Turns a password into a file's page key and decrypts pages with it. The password is hashed with
 * its salt and spun, and the result is combined with three block keys to open the verifier input,
 * the stored hash and the file key. The file key is opened only after the hash of the input has
 * matched the stored one. The object made from it sets up its cipher once and then works out a new
 * initialisation vector for each page.
 */
#include "store/jet/agile_decryption.h"

#include <openssl/crypto.h>

#include <algorithm>

#include "store/jet/crypto_library.h"
#include "store/jet/jet_error.h"
#include "store/jet/password_text.h"

namespace store::jet {

namespace {

using Block = std::array<std::uint8_t, 8>;
// MS-OFFCRYPTO 2.3.4.13's block keys: one for each thing the password's key
// opens.
constexpr Block kVerifierInputKey = {0xfe, 0xa7, 0xd2, 0x76, 0x3b, 0x4b, 0x9e, 0x79};
constexpr Block kVerifierValueKey = {0xd7, 0xaa, 0x0f, 0x6d, 0x30, 0x61, 0x34, 0x4e};
constexpr Block kKeyValueKey = {0x14, 0x6e, 0x0b, 0xe7, 0xab, 0xac, 0xd0, 0xd6};
// What a key or vector shorter than its algorithm needs is filled up with.
constexpr std::uint8_t kFill = 0x36;

using Buffer = std::vector<std::uint8_t>;

// Memory that held the password or a key, cleared when it goes.
struct Secret {
  Buffer bytes;
  // A plain memset just before the memory is freed could be optimised away; OPENSSL_cleanse is
  // not.
  ~Secret() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

[[noreturn]] void LibraryFailed(const char* what) {
  Fail(Fault::EncryptionDamaged, std::string("libcrypto could not ") + what);
}

// Owns one digest context and restarts it for each Hash call, so the many rounds of the spin share
// a single allocation. It cannot be copied, because two owners would free the same context.
class Hashing {
 public:
  explicit Hashing(const EVP_MD* digest) : digest_(digest), context_(EVP_MD_CTX_new()) {
    if (!context_) LibraryFailed("make a hash");
  }
  ~Hashing() { EVP_MD_CTX_free(context_); }
  Hashing(const Hashing&) = delete;
  Hashing& operator=(const Hashing&) = delete;

  // The hash of the parts, one after the other, into `out`.
  void Hash(std::initializer_list<std::span<const std::uint8_t>> parts, Buffer& out) {
    // Resized before the parts are read, so `out` must not be one of the parts.
    out.resize(std::size_t(EVP_MD_get_size(digest_)));
    unsigned int length = 0;
    bool ok = EVP_DigestInit_ex2(context_, digest_, nullptr) == 1;
    for (const auto part : parts) ok = ok && EVP_DigestUpdate(context_, part.data(), part.size());
    if (!ok || EVP_DigestFinal_ex(context_, out.data(), &length) != 1) LibraryFailed("hash");
  }

 private:
  const EVP_MD* digest_;
  EVP_MD_CTX* context_;
};

// Lowest byte first, whatever the host's byte order: 258 becomes 2, 1, 0, 0.
std::array<std::uint8_t, 4> Le32(std::uint32_t value) {
  return {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
          std::uint8_t(value >> 24)};
}

// Cuts or fills at the end: fitted to 32 bytes, a 20-byte hash gains 12 fill bytes and a 64-byte
// hash keeps its first 32.
void FitTo(Buffer& bytes, std::size_t size) {
  bytes.resize(size, kFill);
}

// MS-OFFCRYPTO 2.3.4.11: the salted password hashed, then hashed again with
// each iteration's number in front, spinCount times.
Secret SpunPassword(const AgilePasswordKey& key, std::string_view password) {
  const std::optional<std::u16string> units = Utf16Of(password);
  // Empty bytes mean the password could not be turned into UTF-16. No hash is empty, so
  // ForPassword can tell this apart and answers nullptr, as for a wrong password.
  if (!units) return {};
  Secret text{};
  const std::string le = Utf16LeBytes(*units);
  text.bytes.assign(le.begin(), le.end());
  Hashing hashing(DigestNamed(key.keyData.hashAlgorithm));
  Secret spun;
  hashing.Hash({key.keyData.salt, text.bytes}, spun.bytes);
  Secret next;
  for (std::uint32_t i = 0; i < key.spinCount; ++i) {
    // Each round reads the previous hash and writes to the other buffer, then the two trade
    // places, leaving the latest hash in `spun`. The Le32 temporary lives until the call is over,
    // so the span on it stays valid.
    hashing.Hash({Le32(i), spun.bytes}, next.bytes);
    std::swap(spun.bytes, next.bytes);
  }
  return spun;
}

// The spun password's key for one block key, cut or filled to the key size.
Secret KeyFor(const AgileKeyData& data, const Secret& spun, const Block& blockKey) {
  Hashing hashing(DigestNamed(data.hashAlgorithm));
  Secret key;
  hashing.Hash({spun.bytes, blockKey}, key.bytes);
  FitTo(key.bytes, std::size_t(data.keyBits / 8));
  return key;
}

// `out` needs room for all of `in`. With padding off, the last block is kept as data instead of
// being checked as padding, and input that is not a whole number of blocks makes the final step
// fail.
bool Decrypt(const EVP_CIPHER* cipher, EVP_CIPHER_CTX* context, const Buffer& key, const Buffer& iv,
             std::span<const std::uint8_t> in, std::uint8_t* out) {
  int length = 0, last = 0;
  return EVP_DecryptInit_ex2(context, cipher, key.data(), iv.data(), nullptr) == 1 &&
         EVP_CIPHER_CTX_set_padding(context, 0) == 1 &&
         EVP_DecryptUpdate(context, out, &length, in.data(), int(in.size())) == 1 &&
         EVP_DecryptFinal_ex(context, out + length, &last) == 1;
}

// One of the password key encryptor's fields, decrypted and cut to `size`.
Secret Opened(const AgilePasswordKey& key, const Secret& spun, const Block& blockKey,
              const Buffer& field, std::size_t size) {
  const Secret k = KeyFor(key.keyData, spun, blockKey);
  // The same salt-based vector serves all three fields; it is the block key that gives each its
  // own cipher key.
  Buffer iv = key.keyData.salt;
  FitTo(iv, std::size_t(key.keyData.blockSize));
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  if (!context) LibraryFailed("make a cipher");
  Secret plain;
  plain.bytes.resize(field.size());
  const bool ok =
      Decrypt(AesCbc(key.keyData.keyBits), context, k.bytes, iv, field, plain.bytes.data());
  // Freed before the result is tested, since LibraryFailed throws and would skip it.
  EVP_CIPHER_CTX_free(context);
  if (!ok) LibraryFailed("decrypt the header's key");
  // A field fills whole cipher blocks and may be longer than its content: a 20-byte hash in a
  // 32-byte field is cut back to 20. The minimum stops a shorter field from being padded with
  // zeros.
  plain.bytes.resize(std::min(size, plain.bytes.size()));
  return plain;
}

}  // namespace

std::unique_ptr<AgileDecryption> AgileDecryption::ForPassword(const AgileEncryptionInfo& info,
                                                              std::string_view password,
                                                              std::array<std::uint8_t, 4> pageKey) {
  const AgilePasswordKey& key = info.password;
  const Secret spun = SpunPassword(key, password);
  if (spun.bytes.empty()) return nullptr;
  const Secret input = Opened(key, spun, kVerifierInputKey, key.encryptedVerifierHashInput,
                              std::size_t(key.keyData.saltSize));
  const Secret value = Opened(key, spun, kVerifierValueKey, key.encryptedVerifierHashValue,
                              std::size_t(key.keyData.hashSize));
  Secret expected;
  Hashing(DigestNamed(key.keyData.hashAlgorithm)).Hash({input.bytes}, expected.bytes);
  // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
  // buffers. Its running time does not depend on where they differ.
  if (expected.bytes.size() != value.bytes.size() ||
      CRYPTO_memcmp(expected.bytes.data(), value.bytes.data(), value.bytes.size()) != 0) {
    return nullptr;
  }
  // Cut to the key size of the file's own key data, which is described separately from the
  // password's.
  Secret fileKey =
      Opened(key, spun, kKeyValueKey, key.encryptedKeyValue, std::size_t(info.keyData.keyBits / 8));
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<AgileDecryption>(
      new AgileDecryption(info.keyData, std::move(fileKey.bytes), pageKey));
}

AgileDecryption::AgileDecryption(const AgileKeyData& keyData, std::vector<std::uint8_t> key,
                                 std::array<std::uint8_t, 4> pageKey)
    : cipher_(AesCbc(keyData.keyBits)),
      digest_(DigestNamed(keyData.hashAlgorithm)),
      blockSize_(std::size_t(keyData.blockSize)),
      salt_(keyData.salt),
      key_(std::move(key)),
      pageKey_(pageKey),
      context_(EVP_CIPHER_CTX_new()),
      hashing_(EVP_MD_CTX_new()) {
  // A constructor that throws never reaches its destructor, so both contexts are freed here; the
  // free functions accept null.
  if (!context_ || !hashing_ ||
      EVP_DecryptInit_ex2(context_, cipher_, key_.data(), nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(context_, 0) != 1) {
    EVP_CIPHER_CTX_free(context_);
    EVP_MD_CTX_free(hashing_);
    LibraryFailed("set up the page cipher");
  }
}

AgileDecryption::~AgileDecryption() {
  OPENSSL_cleanse(key_.data(), key_.size());
  EVP_CIPHER_CTX_free(context_);
  EVP_MD_CTX_free(hashing_);
}

// Though const, this works through the object's two contexts, so calls on one object must not
// overlap.
bool AgileDecryption::DecryptPage(std::uint32_t page, std::span<std::uint8_t> bytes) const {
  // Tested up front because the page is decrypted in place: a failure at the final step would come
  // after bytes had been overwritten.
  if (bytes.size() % blockSize_ != 0) return false;
  std::array<std::uint8_t, 4> block = Le32(page);
  // Page 5 with a page key of 1, 0, 0, 0 gives the block 4, 0, 0, 0, which is hashed after the
  // salt.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] ^= pageKey_[i];
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> iv{};
  unsigned int hashed = 0;
  if (EVP_DigestInit_ex2(hashing_, digest_, nullptr) != 1 ||
      EVP_DigestUpdate(hashing_, salt_.data(), salt_.size()) != 1 ||
      EVP_DigestUpdate(hashing_, block.data(), block.size()) != 1 ||
      EVP_DigestFinal_ex(hashing_, iv.data(), &hashed) != 1) {
    return false;
  }
  // A vector longer than the hash is filled up (no AES block is: 16 bytes).
  std::fill(iv.begin() + hashed, iv.end(), kFill);
  int length = 0, last = 0;
  // Null for cipher and key keeps those set in the constructor and replaces only the vector, so
  // pages can be decrypted in any order.
  return EVP_DecryptInit_ex2(context_, nullptr, nullptr, iv.data(), nullptr) == 1 &&
         EVP_DecryptUpdate(context_, bytes.data(), &length, bytes.data(), int(bytes.size())) == 1 &&
         EVP_DecryptFinal_ex(context_, bytes.data() + length, &last) == 1;
}

}  // namespace store::jet
