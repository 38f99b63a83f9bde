// The CSV header: column names, optionally typed ("Age:long").
#pragma once

#include <string_view>

#include "tools/mkdb/mkdb.h"

namespace tools::mkdb {

// "Name" is a Text column; "Age:long", "Salary:double", "Joined:date",
// "Notes:memo", "Name:text" name their type (ignoring letter case).
// Throws InputError for an unknown type, naming `line`.
ColumnSpec parseColumnHeader(std::string_view field, int line);

}  // namespace tools::mkdb
