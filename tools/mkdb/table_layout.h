// Where each column of a table lives: its type code, its place in the fixed
// area or its variable-column index. Shared by the table definition and the
// row encoder so the two always agree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkdb/jet_format.h"
#include "tools/mkdb/mkdb.h"

namespace tools::mkdb {

// Jet's column type codes (only those this writer stores).
enum class StoredType : std::uint8_t {
  Integer = 0x03,
  Long = 0x04,
  Double = 0x07,
  DateTime = 0x08,
  Text = 0x0A,
  Ole = 0x0B,
  Memo = 0x0C,
};

struct ColumnLayout {
  std::string name;
  StoredType type;
  int number;  // col_num: order in the table and null-mask bit
  bool fixed;
  int fixedOffset;  // in the fixed area (fixed columns)
  int varIndex;     // among the variable columns (variable columns)
  int length;       // bytes, as the table definition records it
};

struct TableLayout {
  std::string name;
  bool system = false;
  std::vector<ColumnLayout> columns;
  int fixedSize = 0;
  int varCount = 0;
};

// The user table. Checks the names (present, at most 64 characters, unique
// ignoring case) and the column count; throws InputError naming `headerLine`.
TableLayout makeUserLayout(const std::string& tableName, const std::vector<ColumnSpec>& columns,
                           const JetFormat& format, int headerLine);

// MSysObjects with the columns readers bind: Id, ParentId, Name, Type,
// Flags, LvProp.
TableLayout makeCatalogLayout(const JetFormat& format);

}  // namespace tools::mkdb
