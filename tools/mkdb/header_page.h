// Page 0: the database definition page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkdb/jet_format.h"

namespace tools::mkdb {

// No page encryption, General sort order; `codePage` is the one Jet 3 text
// is stored in. `password` (empty: none) is stored as Access stores a
// database password: Jet 3 printable ASCII, Jet 4 UTF-8, at most 20
// characters each; an ACE file's (up to 255) goes into its encryption
// instead, and its field stays empty.
// Throws std::invalid_argument for a password the version cannot hold.
void checkPassword(const std::string& password, JetVersion version);

class AgileEncryption;

// `encryption`: an encrypted ACE file's, whose page key and EncryptionInfo
// page 0 holds.
std::vector<std::uint8_t> buildHeaderPage(const JetFormat& format, int codePage,
                                          const std::string& password = {},
                                          const AgileEncryption* encryption = nullptr);

}  // namespace tools::mkdb
