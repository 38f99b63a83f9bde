/*
 * Builds table layouts by giving each column a number and either a byte offset in the fixed area
 * or an index among the variable columns. User tables have their names and column count checked
 * first, then their column types mapped to stored types; the catalog table starts from a built-in
 * list and skips the checks. Both paths end in one shared routine, so input order alone decides
 * numbers, offsets and indexes.
 */
#include "tools/mkdb/table_layout.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include "tools/mkdb/text_encoding.h"
#include "tools/mkdb/value_error.h"

namespace tools::mkdb {

namespace {

StoredType storedTypeOf(ColumnType type) {
  switch (type) {
    case ColumnType::Long:
      return StoredType::Long;
    case ColumnType::Double:
      return StoredType::Double;
    case ColumnType::Date:
      return StoredType::DateTime;
    case ColumnType::Memo:
      return StoredType::Memo;
    case ColumnType::Text:
      break;
  }
  return StoredType::Text;
}

// Zero means variable length, and layOut picks the area by that test, so a new fixed-size type
// needs a case here or it is laid out as variable.
int fixedLengthOf(StoredType type) {
  switch (type) {
    case StoredType::Integer:
      return 2;
    case StoredType::Long:
      return 4;
    case StoredType::Double:
    case StoredType::DateTime:
      return 8;
    default:
      return 0;
  }
}

struct NamedType {
  std::string name;
  StoredType type;
};

// Lays the columns out in the given order: fixed columns packed in the
// fixed area, variable ones numbered in turn.
TableLayout layOut(std::string tableName, bool system, const std::vector<NamedType>& columns,
                   const JetFormat& format) {
  TableLayout layout;
  layout.name = std::move(tableName);
  layout.system = system;
  for (const auto& [name, type] : columns) {
    const int fixedLength = fixedLengthOf(type);
    // The number is the count of columns already placed, so it starts at 0 and must be read before
    // the push_back below.
    ColumnLayout column{.name = name,
                        .type = type,
                        .number = static_cast<int>(layout.columns.size()),
                        .fixed = fixedLength > 0,
                        .fixedOffset = 0,
                        .varIndex = 0,
                        .length = fixedLength};
    // For the catalog, Id, ParentId, Type and Flags land at offsets 0, 4, 8 and 10, giving
    // fixedSize 14; Name and LvProp get variable indexes 0 and 1.
    if (column.fixed) {
      column.fixedOffset = layout.fixedSize;
      layout.fixedSize += fixedLength;
    } else {
      column.varIndex = layout.varCount++;
      // Text records the format's byte limit for a column; Memo and Ole record 0.
      column.length = type == StoredType::Text ? format.textColumnBytes : 0;
    }
    layout.columns.push_back(std::move(column));
  }
  return layout;
}

std::string foldedAscii(std::string name) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // UTF-8 bytes can be where char is signed.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// Checks a table or column name; errors about a column name it.
enum class NameOf { Table, Column };

void checkName(const std::string& name, NameOf kind, int line) {
  const char* what = kind == NameOf::Table ? "table" : "column";
  const std::string column = kind == NameOf::Table ? std::string() : name;
  if (name.empty()) throw InputError(std::string("empty ") + what + " name", line, column);
  std::u16string units;
  try {
    // The conversion rejects malformed UTF-8 and NUL, and its units give the length tested below,
    // where a character outside the BMP counts as two.
    utf8ToUtf16(name, units);
  } catch (const ValueError& error) {
    throw InputError(std::string(what) + " name: " + error.what(), line, column);
  }
  if (units.size() > static_cast<std::size_t>(kMaxNameChars))
    throw InputError(std::string(what) + " name of " + std::to_string(units.size()) +
                         " characters; at most " + std::to_string(kMaxNameChars),
                     line, column);
}

}  // namespace

TableLayout makeUserLayout(const std::string& tableName, const std::vector<ColumnSpec>& columns,
                           const JetFormat& format, int headerLine) {
  checkName(tableName, NameOf::Table, headerLine);
  if (columns.empty()) throw InputError("a table needs at least one column", headerLine, "");
  if (columns.size() > static_cast<std::size_t>(kMaxColumns))
    throw InputError(std::to_string(columns.size()) + " columns; a table holds at most " +
                         std::to_string(kMaxColumns),
                     headerLine, "");
  std::set<std::string> seen;
  std::vector<NamedType> named;
  for (const ColumnSpec& column : columns) {
    checkName(column.name, NameOf::Column, headerLine);
    // Only the set holds folded names, so "Name" and "NAME" collide while the layout keeps the
    // spelling given.
    if (!seen.insert(foldedAscii(column.name)).second)
      throw InputError("duplicate column name (names ignore letter case)", headerLine, column.name);
    named.push_back({column.name, storedTypeOf(column.type)});
  }
  return layOut(tableName, false, named, format);
}

TableLayout makeCatalogLayout(const JetFormat& format) {
  return layOut("MSysObjects", true,
                {{"Id", StoredType::Long},
                 {"ParentId", StoredType::Long},
                 {"Name", StoredType::Text},
                 {"Type", StoredType::Integer},
                 {"Flags", StoredType::Long},
                 {"LvProp", StoredType::Ole}},
                format);
}

}  // namespace tools::mkdb
