/*
 * Reads the encryption description out of page 0 and hands it back as numbers, names and decoded
 * bytes. ReadEncryptionInfo first gets a view of the XML from AgileXml, which checks the length
 * and version, then takes the attributes of two elements from it. KeyDataOf turns each set into an
 * AgileKeyData and holds it against libcrypto's own sizes, so it must run before the encrypted
 * fields are measured by those sizes. A failed check leaves by a thrown JetError, so a caller gets
 * no half-filled result.
 */
#include "store/jet/encryption_info.h"

#include <openssl/evp.h>

#include <charconv>
#include <string_view>

#include "store/jet/crypto_library.h"
#include "store/jet/jet_error.h"
#include "store/jet/xml_attributes.h"

namespace store::jet {

namespace {

// The two length bytes stand at 0x299 and 0x29A, so the info they measure starts at 0x29B. The
// length does not count itself.
constexpr std::size_t kInfoLengthAt = 0x299;
constexpr std::size_t kInfoAt = kInfoLengthAt + 2;
// Version (major, minor: u16 each) and reserved flags, then the XML.
constexpr std::size_t kAgileXmlAt = 8;
// MS-OFFCRYPTO caps the password's spin count at ten million.
constexpr std::uint32_t kMaxSpinCount = 10'000'000;

// Being noreturn, it lets callers use an iterator or optional straight after the check that calls
// it, with no else branch.
[[noreturn]] void Damaged(const std::string& what) {
  Fail(Fault::EncryptionDamaged, "its encryption header is damaged: " + what);
}

// The name also decides the outcome: a row with a name is refused under it, the row without one is
// read on.
struct Version {
  std::uint32_t major, minor;
  const char* name;  // nullptr: agile
};
// What each EncryptionInfo version is (MS-OFFCRYPTO 2.3.4): Access 2007
// wrote the standard and RC4 CryptoAPI encryptions, Access 2010 and later
// the agile one.
constexpr Version kVersions[] = {
    {4, 4, nullptr},
    {2, 2, "the standard encryption of Access 2007"},
    {3, 2, "the standard encryption of Access 2007"},
    {4, 2, "the standard encryption of Access 2007"},
    {3, 3, "extensible encryption"},
    {4, 3, "extensible encryption"},
    {1, 1, "the RC4 encryption of Access 2007"},
    {2, 3, "the RC4 CryptoAPI encryption of Access 2007"},
    {3, 4, "the RC4 CryptoAPI encryption of Access 2007"},
};

// Each four characters decode to three bytes, and the padding is then cut off: "AQI=" fills three
// bytes, has one "=", and leaves the two bytes 1 and 2. An empty attribute counts as damage, so a
// returned field comes from at least one group.
std::vector<std::uint8_t> Base64(const XmlAttributes& attributes, std::string_view name) {
  const auto found = attributes.find(name);
  if (found == attributes.end()) Damaged("it has no " + std::string(name));
  const std::string& text = found->second;
  if (text.empty() || text.size() % 4 != 0) Damaged(std::string(name) + " is not base64");
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                int(text.size()));
  if (n < 0) Damaged(std::string(name) + " is not base64");
  // EVP_DecodeBlock counts the bytes its "=" padding stands for.
  std::size_t padding = 0;
  for (std::size_t i = text.size(); i-- > 0 && text[i] == '=';) ++padding;
  // A group of four carries at least one byte, so it can end in two "=" at most.
  if (padding > 2) Damaged(std::string(name) + " is not base64");
  bytes.resize(std::size_t(n) - padding);
  return bytes;
}

// The bounds are inclusive. The value must be plain decimal, with no leading space or plus sign.
int Number(const XmlAttributes& attributes, std::string_view name, int low, int high) {
  const auto found = attributes.find(name);
  if (found == attributes.end()) Damaged("it has no " + std::string(name));
  const std::string& text = found->second;
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end pointer is compared too:
  // "16x" would otherwise pass as 16. Empty or overflowing text is caught by the error code.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < low ||
      value > high) {
    Damaged(std::string(name) + " is out of range (" + text + ")");
  }
  return value;
}

std::string Text(const XmlAttributes& attributes, std::string_view name) {
  const auto found = attributes.find(name);
  if (found == attributes.end()) Damaged("it has no " + std::string(name));
  return found->second;
}

// The cipher and hash must be ones the page decryption can use, their
// sizes those of the algorithms.
AgileKeyData KeyDataOf(const XmlAttributes& attributes) {
  AgileKeyData data;
  data.saltSize = Number(attributes, "saltSize", 1, 65536);
  data.blockSize = Number(attributes, "blockSize", 2, 4096);
  data.keyBits = Number(attributes, "keyBits", 8, 8192);
  data.hashSize = Number(attributes, "hashSize", 1, 64);
  data.cipherAlgorithm = Text(attributes, "cipherAlgorithm");
  data.cipherChaining = Text(attributes, "cipherChaining");
  data.hashAlgorithm = Text(attributes, "hashAlgorithm");
  data.salt = Base64(attributes, "saltValue");
  // Both lookups come before the size checks because those ask the found cipher and hash for their
  // sizes. A null pointer here means the combination is refused as unsupported, not as damaged.
  const EVP_CIPHER* cipher = data.cipherAlgorithm == "AES" ? AesCbc(data.keyBits) : nullptr;
  if (!cipher || data.cipherChaining != "ChainingModeCBC") {
    Fail(Fault::EncryptionUnsupported, "it is encrypted with " + data.cipherAlgorithm + " of " +
                                           std::to_string(data.keyBits) + " bits in " +
                                           data.cipherChaining + ", which is not read here");
  }
  const EVP_MD* digest = DigestNamed(data.hashAlgorithm);
  if (!digest) {
    Fail(Fault::EncryptionUnsupported,
         "its key is made with the hash " + data.hashAlgorithm + ", which is not read here");
  }
  // The sizes in the XML are redundant, so they must agree with the algorithm: AES has blocks of
  // 16 bytes, and SHA-512 a hash of 64. Later code can then rely on either figure.
  if (data.blockSize != EVP_CIPHER_get_block_size(cipher)) Damaged("blockSize is not AES's");
  if (data.hashSize != EVP_MD_get_size(digest)) Damaged("hashSize is not its hash's");
  if (data.salt.size() != std::size_t(data.saltSize)) Damaged("saltValue is not saltSize long");
  return data;
}

// The result is a view into page0, not a copy, so it is good only while the page's bytes stay in
// place.
std::string_view AgileXml(Bytes page0) {
  const std::optional<std::uint64_t> length = ReadLe(page0, kInfoLengthAt, 2);
  if (!length) Damaged("page 0 is too short to hold it");
  const std::optional<Bytes> info = Slice(page0, kInfoAt, std::size_t(*length));
  if (!info) Damaged("its length (" + std::to_string(*length) + ") runs past page 0");
  // Guards the version reads and the subspan below. An info of exactly 8 bytes passes with empty
  // XML, which the caller then refuses for lacking its closing tag.
  if (info->size() < kAgileXmlAt) Damaged("it is too short (" + std::to_string(*length) + ")");
  const std::uint32_t major = U16(*info, 0), minor = U16(*info, 2);
  bool known = false;
  for (const Version& v : kVersions) {
    if (v.major != major || v.minor != minor) continue;
    if (v.name) {
      Fail(Fault::EncryptionUnsupported,
           std::string("it is encrypted with ") + v.name + ", which is not read here");
    }
    known = true;
  }
  if (!known) {
    Damaged("it names an unknown version " + std::to_string(major) + "." + std::to_string(minor));
  }
  const Bytes xml = info->subspan(kAgileXmlAt);
  return {reinterpret_cast<const char*>(xml.data()), xml.size()};
}

}  // namespace

AgileEncryptionInfo ReadEncryptionInfo(Bytes page0) {
  const std::string_view xml = AgileXml(page0);
  // Looks for the literal closing tag, so a document that the length cuts off midway is refused
  // before its attributes are used.
  if (xml.find("</encryption>") == std::string_view::npos) Damaged("its XML is cut short");
  const std::optional<XmlAttributes> keyData = ElementAttributes(xml, "keyData");
  if (!keyData) Damaged("it has no keyData");
  // The password's key encryptor is the one with a spin count; a
  // certificate's has none.
  const std::optional<XmlAttributes> key = ElementAttributes(xml, "encryptedKey", "spinCount");
  if (!key) {
    Fail(Fault::EncryptionUnsupported, "its key is not encrypted with a password");
  }
  AgileEncryptionInfo info;
  info.keyData = KeyDataOf(*keyData);
  info.password.keyData = KeyDataOf(*key);
  // The upper bound limits how much hashing a file can ask for, and fits an int, so neither
  // conversion loses anything. Zero is accepted.
  const auto spins = std::int64_t(Number(*key, "spinCount", 0, int(kMaxSpinCount)));
  info.password.spinCount = std::uint32_t(spins);
  info.password.encryptedVerifierHashInput = Base64(*key, "encryptedVerifierHashInput");
  info.password.encryptedVerifierHashValue = Base64(*key, "encryptedVerifierHashValue");
  info.password.encryptedKeyValue = Base64(*key, "encryptedKeyValue");
  // The block size is that of the password's description, not the pages', as these three fields
  // are encrypted under it. KeyDataOf has matched it to the cipher's, so the remainder below never
  // divides by zero.
  const auto block = std::size_t(info.password.keyData.blockSize);
  for (const auto* field :
       {&info.password.encryptedVerifierHashInput, &info.password.encryptedVerifierHashValue,
        &info.password.encryptedKeyValue}) {
    if (field->empty() || field->size() % block != 0) {
      Damaged("an encrypted field is not a whole number of cipher blocks");
    }
  }
  // Fields may be longer than their content, since they fill whole blocks: a 20-byte hash takes 32
  // bytes. The last test uses the pages' keyBits because that is the key being wrapped: 256 bits
  // need at least 32 bytes.
  if (info.password.encryptedVerifierHashInput.size() <
          std::size_t(info.password.keyData.saltSize) ||
      info.password.encryptedVerifierHashValue.size() <
          std::size_t(info.password.keyData.hashSize) ||
      info.password.encryptedKeyValue.size() * 8 < std::size_t(info.keyData.keyBits)) {
    Damaged("an encrypted field is shorter than what it holds");
  }
  return info;
}

}  // namespace store::jet
