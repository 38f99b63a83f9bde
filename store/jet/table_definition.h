// A table's definition (TDEF): its row count, its columns in column-number
// order, and where its usage map lies. Tables whose columns were deleted
// keep gaps in the column numbers and variable indexes; columns added later
// have numbers past what older rows hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/jet/data_page.h"
#include "store/jet/jet_error.h"
#include "store/jet/page_file.h"

namespace store::jet {

enum class ColumnType : std::uint8_t {
  Boolean = 0x01,
  Byte = 0x02,
  Integer = 0x03,
  Long = 0x04,
  Currency = 0x05,
  Single = 0x06,
  Double = 0x07,
  DateTime = 0x08,
  Binary = 0x09,
  Text = 0x0A,
  Ole = 0x0B,
  Memo = 0x0C,
  Guid = 0x0F,
  Decimal = 0x10,
  Attachment = 0x11,
  Complex = 0x12,
  BigInt = 0x13,
  DateTimeExtended = 0x14,
};

struct Column {
  std::string name;  // UTF-8
  std::uint8_t type = 0;
  std::uint32_t number = 0;         // the null-mask bit
  std::uint32_t variableIndex = 0;  // for variable columns
  std::uint32_t fixedOffset = 0;    // for fixed columns, from the row's column count
  std::uint32_t length = 0;         // bytes
  bool fixed = false;
  bool calculated = false;  // ACE: the stored value sits behind a 20-byte header
  // The type the value is stored as: a calculated column's ResultType
  // property (its definition's type can differ: Currency results of a
  // Double column, Yes/No of an Integer), else `type`.
  std::uint8_t resultType = 0;
  int precision = 0, scale = 0;
};

struct TableDefinition {
  std::uint32_t page = 0;
  std::uint32_t rowCount = 0;
  std::uint32_t variableColumns = 0;
  std::vector<Column> columns;  // by column number
  RowAddress usageMap;
};

// Longest definition chain followed; Access's largest take a few pages.
inline constexpr std::size_t kMaxDefinitionPages = 64;

// Throws JetError(fault) when the definition cannot be read.
TableDefinition ReadTableDefinition(const PageFile& file, std::uint32_t page, Fault fault);

// Gives the calculated columns the types their values are stored as, from
// the table's properties (column_properties.h).
void TakeResultTypes(TableDefinition& table, Bytes properties);

// The usage map's row, read through `buffer`.
Bytes UsageMapRow(const PageFile& file, const TableDefinition& table, PageBuffer& buffer,
                  Fault fault);

}  // namespace store::jet
