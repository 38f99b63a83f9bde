// One stored row split into its columns' bytes. A row holds its column
// count first; then the fixed columns; the variable columns' data; their
// offsets (Jet 4: two bytes each, from the end; Jet 3: one byte each and a
// jump table for rows past 256 bytes); the variable count; and the null
// mask, one bit a column number, set where there is a value.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "store/jet/bytes.h"
#include "store/jet/table_definition.h"

namespace store::jet {

struct Field {
  bool hasValue = false;  // the null-mask bit (a yes/no column's value)
  Bytes bytes;            // empty when NULL
};

// Fills one field a column; false when the row's own counts and offsets do
// not fit inside it. A column the row has no room for (added after the row
// was written) is NULL.
bool SplitRow(Bytes row, const TableDefinition& table, const JetFormat& format,
              std::vector<Field>& fields);

}  // namespace store::jet
