// The database password of a Jet 3 or Jet 4 file: the header's password
// field, its masks taken off (database_header.h), read as text and held
// against the password the reader was given. Access compares it exactly,
// letter case included.
#pragma once

#include <string_view>

#include "store/jet/bytes.h"
#include "store/jet/database_header.h"

namespace store::jet {

// True when the header's field holds a password at all.
bool HasDatabasePassword(Bytes page0, const DatabaseHeader& header);

// True when `password` (UTF-8) is the file's: Jet 4 keeps up to 20 UTF-16
// units, Jet 3 up to 20 bytes of the file's code page.
bool IsDatabasePassword(Bytes page0, const DatabaseHeader& header, std::string_view password);

}  // namespace store::jet
