// Page 0 edits on files our writer made, for the cases it does not write
// itself: an encrypted ACE header, a Jet 4 file whose pages are RC4-encoded.
// Each edit goes through the header's RC4 mask, as Access's own would.
#pragma once

#include <cstdint>
#include <string>

namespace jettest {

// Makes the file's header that of an Access 2010 (ACE) file whose pages are
// encrypted (a non-zero encoding key). Its pages stay as they were.
void MakeEncryptedAceHeader(const std::string& path);

// Encodes every page but page 0 with RC4 under `key` XOR the page number,
// and records the key in the header: a Jet 4 file "encoded" by Access.
void EncodePages(const std::string& path, std::uint32_t key);

}  // namespace jettest
