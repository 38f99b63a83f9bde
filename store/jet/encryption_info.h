// The encryption header of an encrypted ACE file: after the page key, page 0
// holds at 0x299 the length of an MS-OFFCRYPTO EncryptionInfo and the info
// itself. Access 2010 and later write agile encryption (version 4.4: an XML
// description of the key and of the password's key encryptor); Access 2007
// wrote the older standard or RC4 CryptoAPI encryption, which is refused.
//
// Everything is read from within page 0 and the info's own length: a damaged
// header is refused as such, and nothing past its end is looked at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/jet/bytes.h"

namespace store::jet {

// One cipher-and-hash description (MS-OFFCRYPTO's CT_KeyData): keyData for
// the pages, the password's encryptedKey for the key itself.
struct AgileKeyData {
  int saltSize = 0;
  int blockSize = 0;
  int keyBits = 0;
  int hashSize = 0;
  std::string cipherAlgorithm;
  std::string cipherChaining;
  std::string hashAlgorithm;
  std::vector<std::uint8_t> salt;
};

struct AgilePasswordKey {
  AgileKeyData keyData;
  std::uint32_t spinCount = 0;
  std::vector<std::uint8_t> encryptedVerifierHashInput;
  std::vector<std::uint8_t> encryptedVerifierHashValue;
  std::vector<std::uint8_t> encryptedKeyValue;
};

struct AgileEncryptionInfo {
  AgileKeyData keyData;
  AgilePasswordKey password;
};

// The info of page 0 (the whole page as read). Throws JetError:
// EncryptionDamaged (a length, a field or the XML out of shape, a cipher or
// hash the info names but libcrypto lacks), EncryptionUnsupported (Access
// 2007's older encryption).
AgileEncryptionInfo ReadEncryptionInfo(Bytes page0);

}  // namespace store::jet
