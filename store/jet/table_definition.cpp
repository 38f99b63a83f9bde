/*
 * Turns a table's definition pages into a TableDefinition. ReadTableDefinition joins the chain of
 * pages into one buffer, checks its counts, then walks the column descriptors and the names side
 * by side and sorts the columns by number. TakeResultTypes can then correct the calculated columns
 * from the table's properties, and UsageMapRow fetches the row the definition's usage map address
 * points to. Input that cannot be read goes to Fail with the caller's fault.
 */
#include "store/jet/table_definition.h"

#include <algorithm>
#include <unordered_set>

#include "store/jet/column_properties.h"
#include "store/jet/jet_error.h"
#include "store/jet/text_decoding.h"

namespace store::jet {

namespace {

constexpr std::uint8_t kFixedFlag = 0x01;
// Either bit alone marks a column as calculated, since ColumnAt only tests for a result that is
// not 0.
constexpr std::uint8_t kCalculatedFlags = 0xC0;
constexpr std::size_t kMaxNameBytes = 1024;
constexpr std::size_t kMaxColumns = 256;
constexpr std::size_t kMaxRealIndexes = 1000;

std::string PageName(std::uint32_t page) {
  return "the table definition on page " + std::to_string(page);
}

// The definition's pages joined: continuation pages add what follows
// their 8-byte header.
std::vector<std::uint8_t> JoinedDefinition(const PageFile& file, std::uint32_t first, Fault fault) {
  std::vector<std::uint8_t> joined;
  std::unordered_set<std::uint32_t> seen;
  PageBuffer buffer;
  for (std::uint32_t page = first; page != 0;) {
    // A page met twice, or the 65th page, ends the walk, so a damaged chain cannot go on forever.
    if (!seen.insert(page).second || seen.size() > kMaxDefinitionPages) {
      Fail(fault, PageName(first) + " runs in a loop or past " +
                      std::to_string(kMaxDefinitionPages) + " pages");
    }
    const auto bytes = file.Load(page, buffer);
    if (!bytes && page == first) Fail(fault, PageName(first) + " lies past the end of the file");
    if (!bytes)
      Fail(fault, PageName(first) + " goes on to page " + std::to_string(page) +
                      ", which the file does not have");
    if ((*bytes)[0] != kTableDefinitionPageType) {
      Fail(fault, "page " + std::to_string(page) + " is not part of a table definition");
    }
    // The first page keeps its header, so the format's offsets count from that page's start. The
    // bytes are copied out before the next Load reuses the buffer.
    joined.insert(joined.end(), bytes->begin() + (joined.empty() ? 0 : 8), bytes->end());
    page = U32(*bytes, 4);
  }
  return joined;
}

// A name longer than kMaxNameBytes in UTF-8 is cut before the character that would cross the
// limit, not refused.
std::string NameText(Bytes stored, const JetFormat& format, const CodePageText& codePage) {
  std::string name;
  if (format.engine == Engine::Jet3) {
    codePage.Append(stored, name, kMaxNameBytes);
  } else {
    AppendUcs2Text(stored, name, kMaxNameBytes);
  }
  return name;
}

Column ColumnAt(Bytes d, const JetFormat& f) {
  Column c;
  c.type = d[0];
  c.resultType = c.type;
  c.number = U16(d, f.columnNumberAt);
  c.variableIndex = U16(d, f.columnVariableIndexAt);
  c.precision = d[11];
  c.scale = d[12];
  c.fixed = (d[f.columnFlagsAt] & kFixedFlag) != 0;
  // The engine is tested first, so the extra flags are read only from ACE descriptors.
  c.calculated = f.engine == Engine::Ace && (d[f.columnExtraFlagsAt] & kCalculatedFlags) != 0;
  c.fixedOffset = U16(d, f.columnFixedOffsetAt);
  c.length = U16(d, f.columnLengthAt);
  return c;
}

}  // namespace

TableDefinition ReadTableDefinition(const PageFile& file, std::uint32_t page, Fault fault) {
  const JetFormat& f = file.Format();
  const std::vector<std::uint8_t> joined = JoinedDefinition(file, page, fault);
  const Bytes d(joined);
  TableDefinition table;
  table.page = page;
  if (d.size() < f.tdefFirstIndexAt) Fail(fault, PageName(page) + " is cut short");
  table.rowCount = U32(d, f.tdefRowCountAt);
  table.variableColumns = U16(d, f.tdefVariableColumnsAt);
  const std::size_t columns = U16(d, f.tdefColumnsCountAt);
  const std::size_t realIndexes = U32(d, f.tdefRealIndexesAt);
  table.usageMap = RowAddress::From(U32(d, f.tdefUsageMapAt));
  // Both counts come from the file, so they are bounded before the offsets below are worked out
  // from them.
  if (columns > kMaxColumns || realIndexes > kMaxRealIndexes) {
    Fail(fault, PageName(page) + " claims " + std::to_string(columns) + " columns and " +
                    std::to_string(realIndexes) + " indexes");
  }
  // The index entries are stepped over, not read. With 2 indexes and 3 columns, the descriptors
  // start 2 index entries past tdefFirstIndexAt and the names 3 descriptors after that.
  std::size_t at = f.tdefFirstIndexAt + realIndexes * f.realIndexBytes;
  std::size_t nameAt = at + columns * f.columnBytes;
  const CodePageText codePage(file.Header().codePage);
  for (std::size_t i = 0; i < columns; ++i, at += f.columnBytes) {
    const auto descriptor = Slice(d, at, f.columnBytes);
    const auto nameLength = ReadLe(d, nameAt, f.nameLengthBytes);
    if (!descriptor || !nameLength) Fail(fault, PageName(page) + " is cut short in its columns");
    const auto name = Slice(d, nameAt + f.nameLengthBytes, std::size_t(*nameLength));
    if (!name) Fail(fault, PageName(page) + " is cut short in its column names");
    // Names vary in length, so this cursor moves by the length prefix plus the name, while `at`
    // moves by a fixed step. The two must advance together: the i-th name belongs to the i-th
    // descriptor.
    nameAt += f.nameLengthBytes + std::size_t(*nameLength);
    Column column = ColumnAt(*descriptor, f);
    column.name = NameText(*name, f, codePage);
    table.columns.push_back(std::move(column));
  }
  // Names are paired by stored position, so sorting has to wait until every column has its name.
  // Columns with the same number keep their stored order.
  std::stable_sort(table.columns.begin(), table.columns.end(),
                   [](const Column& a, const Column& b) { return a.number < b.number; });
  return table;
}

void TakeResultTypes(TableDefinition& table, Bytes properties) {
  if (std::none_of(table.columns.begin(), table.columns.end(),
                   [](const Column& c) { return c.calculated; })) {
    return;
  }
  const ResultTypes types = CalculatedResultTypes(properties);
  for (Column& column : table.columns) {
    const auto found = types.find(column.name);
    // A calculated column that the properties do not name keeps the definition's own type, set in
    // ColumnAt.
    if (column.calculated && found != types.end()) column.resultType = found->second;
  }
}

Bytes UsageMapRow(const PageFile& file, const TableDefinition& table, PageBuffer& buffer,
                  Fault fault) {
  const auto page = file.Load(table.usageMap.page, buffer);
  const auto row = page ? RowAt(*page, table.usageMap.row, file.Format()) : std::nullopt;
  // A row in any state but Present fails as well as a missing one; no pointer to another page is
  // followed here.
  if (!row || row->state != RowState::Present) {
    Fail(fault, PageName(table.page) + " points to a usage map (page " +
                    std::to_string(table.usageMap.page) + ", row " +
                    std::to_string(table.usageMap.row) + ") that cannot be read");
  }
  return row->bytes;
}

}  // namespace store::jet
