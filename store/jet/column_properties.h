// A table's properties as Access keeps them in its catalog row (the LvProp
// long value of MSysObjects): "MR2\0" (Jet 4, ACE) or "KKD\0" (Jet 3),
// then blocks, each its length (4 bytes) and kind (2): one of the names
// the properties use, then one for the table and one for each column that
// has any. The reader needs one of them: the type a calculated column's
// value is stored in (ResultType), which its definition does not give.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "store/jet/bytes.h"

namespace store::jet {

// Longest property blob read; Access's are a few KiB a table.
inline constexpr std::size_t kMaxPropertyBytes = 1 << 20;

// Column name (UTF-8) to its ResultType, for the columns that have one.
// A damaged blob gives what could be read before the damage.
using ResultTypes = std::unordered_map<std::string, std::uint8_t>;
ResultTypes CalculatedResultTypes(Bytes properties);

}  // namespace store::jet
