// Page 0: the database definition page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkdb/jet_format.h"

namespace tools::mkdb {

// No page encryption, General sort order; `codePage` is the one Jet 3 text
// is stored in. `password` (printable ASCII, at most 20 characters; empty:
// none) is stored as Access stores a database password. Throws
// std::invalid_argument for a password it cannot hold.
// Throws std::invalid_argument for a password buildHeaderPage cannot store.
void checkPassword(const std::string& password);

std::vector<std::uint8_t> buildHeaderPage(const JetFormat& format, int codePage,
                                          const std::string& password = {});

}  // namespace tools::mkdb
