#include "store/jet/crypto_library.h"

#include <openssl/crypto.h>

#include <mutex>

#include "store/jet/jet_error.h"

namespace store::jet {

namespace {

struct CipherEntry {
  int keyBits;
  const char* name;
  EVP_CIPHER* cipher = nullptr;
};
struct DigestEntry {
  std::string_view encryptionInfoName;
  const char* name;
  EVP_MD* digest = nullptr;
};

// What MS-OFFCRYPTO's agile encryption names, as Access writes it.
CipherEntry kCiphers[] = {{128, "AES-128-CBC"}, {192, "AES-192-CBC"}, {256, "AES-256-CBC"}};
DigestEntry kDigests[] = {
    {"SHA1", "SHA1"}, {"SHA256", "SHA256"}, {"SHA384", "SHA384"}, {"SHA512", "SHA512"}};

std::once_flag prepared;

void Fetch() {
  OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr);
  for (CipherEntry& entry : kCiphers) entry.cipher = EVP_CIPHER_fetch(nullptr, entry.name, nullptr);
  for (DigestEntry& entry : kDigests) entry.digest = EVP_MD_fetch(nullptr, entry.name, nullptr);
}

}  // namespace

void PrepareCryptoLibrary() {
  std::call_once(prepared, Fetch);
  for (const CipherEntry& entry : kCiphers) {
    if (!entry.cipher) Fail(Fault::Encrypted, std::string("libcrypto has no ") + entry.name);
  }
  for (const DigestEntry& entry : kDigests) {
    if (!entry.digest) Fail(Fault::Encrypted, std::string("libcrypto has no ") + entry.name);
  }
}

const EVP_CIPHER* AesCbc(int keyBits) {
  PrepareCryptoLibrary();
  for (const CipherEntry& entry : kCiphers) {
    if (entry.keyBits == keyBits) return entry.cipher;
  }
  return nullptr;
}

const EVP_MD* DigestNamed(std::string_view name) {
  PrepareCryptoLibrary();
  for (const DigestEntry& entry : kDigests) {
    if (entry.encryptionInfoName == name) return entry.digest;
  }
  return nullptr;
}

}  // namespace store::jet
