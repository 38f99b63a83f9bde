// The ciphers and digests of OpenSSL's libcrypto that decrypting an ACE file
// needs, fetched once, before the reader limits itself: after that nothing
// of the library may open a file (its configuration, a provider module) or
// load anything, so every algorithm is at hand before the first page is
// parsed and nothing is looked up later.
#pragma once

#include <openssl/evp.h>

#include <string_view>

namespace store::jet {

// Loads and initialises libcrypto (without its configuration file) and
// fetches every cipher and digest below. Safe to call more than once; the
// first call does the work. Throws JetError (Encrypted) when the library
// lacks one of them.
void PrepareCryptoLibrary();

// AES in CBC mode of 128, 192 or 256 bits; nullptr for any other size.
// The digest of an EncryptionInfo hashAlgorithm name ("SHA1", "SHA512" ...);
// nullptr for a name not in the table. Both call PrepareCryptoLibrary first.
const EVP_CIPHER* AesCbc(int keyBits);
const EVP_MD* DigestNamed(std::string_view name);

}  // namespace store::jet
