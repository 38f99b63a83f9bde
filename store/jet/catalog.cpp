#include "store/jet/catalog.h"

#include <algorithm>
#include <optional>

#include "store/jet/column_properties.h"
#include "store/jet/jet_error.h"
#include "store/jet/long_value.h"
#include "store/jet/table_definition.h"
#include "store/jet/table_rows.h"
#include "store/jet/text_decoding.h"

namespace store::jet {

namespace {

constexpr std::uint32_t kTableObject = 1;
constexpr std::uint32_t kPageBits = 0x00FFFFFF;

// Folds A to Z and nothing else; other bytes, those of non-ASCII letters included, must be
// identical.
bool SameName(const std::string& a, const std::string& b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<std::size_t> FindColumn(const TableDefinition& catalog, const std::string& name) {
  for (std::size_t i = 0; i < catalog.columns.size(); ++i) {
    if (SameName(catalog.columns[i].name, name)) return i;
  }
  return std::nullopt;
}

std::size_t ColumnNamed(const TableDefinition& catalog, const std::string& name) {
  if (const auto column = FindColumn(catalog, name)) return *column;
  Fail(Fault::CatalogUnreadable, "its catalog of tables has no column " + name);
}

// Properties that cannot be read leave the table without them: only
// calculated columns need them, and those then fail with their cause.
std::vector<std::uint8_t> PropertiesOf(const PageFile& file, const Field& field) {
  std::vector<std::uint8_t> properties;
  PageBuffer buffer;
  if (!field.hasValue || !ReadLongValue(field.bytes, file, buffer, kMaxPropertyBytes, properties)) {
    properties.clear();
  }
  return properties;
}

// Takes up to four bytes, so a two-byte field reads as a 16-bit number; nullopt means NULL or
// empty.
std::optional<std::uint32_t> IntegerOf(const Field& field) {
  if (!field.hasValue || field.bytes.empty()) return std::nullopt;
  return std::uint32_t(
      ReadLe(field.bytes, 0, std::min<std::size_t>(field.bytes.size(), 4)).value_or(0));
}

}  // namespace

CatalogTable FindTable(const PageFile& file, const std::string& name) {
  const TableDefinition catalog = ReadTableDefinition(file, kCatalogPage, Fault::CatalogUnreadable);
  const std::size_t id = ColumnNamed(catalog, "Id");
  const std::size_t nameColumn = ColumnNamed(catalog, "Name");
  const std::size_t type = ColumnNamed(catalog, "Type");
  const std::optional<std::size_t> propertiesColumn = FindColumn(catalog, "LvProp");
  TableRows rows(file, catalog, Fault::CatalogUnreadable);
  const CodePageText codePage(file.Header().codePage);
  std::optional<CatalogTable> found;
  std::size_t tables = 0;
  std::string text;
  const auto take = [&](const std::vector<Field>& fields) {
    const auto objectType = IntegerOf(fields[type]);
    if (!objectType || (*objectType & 0x7F) != kTableObject) return true;
    ++tables;
    text.clear();
    if (file.Format().engine == Engine::Jet3) {
      codePage.Append(fields[nameColumn].bytes, text, 1024);
    } else {
      AppendUcs2Text(fields[nameColumn].bytes, text, 1024);
    }
    const auto page = IntegerOf(fields[id]);
    if (!page || !SameName(text, name)) return true;
    found = CatalogTable{*page & kPageBits, {}};
    if (propertiesColumn) found->properties = PropertiesOf(file, fields[*propertiesColumn]);
    return false;
  };
  std::string lostRow;
  if (!rows.ForEach(take, lostRow) && !found) {
    Fail(Fault::CatalogUnreadable, "its catalog of tables cannot be read at " + lostRow);
  }
  // Every Jet file lists its own system tables, and our writer's its one
  // table: a catalog that lists none has rows that make no sense.
  if (!found && tables == 0) Fail(Fault::CatalogUnreadable, "its catalog of tables lists no table");
  if (!found) Fail(Fault::NoTable, "it has no table " + name);
  return *found;
}

}  // namespace store::jet
