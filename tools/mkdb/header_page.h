// Page 0: the database definition page.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mkdb/jet_format.h"

namespace mkdb {

// No password, no page encryption, General sort order; `codePage` is the
// one Jet 3 text is stored in.
std::vector<std::uint8_t> buildHeaderPage(const JetFormat& format, int codePage);

}  // namespace mkdb
