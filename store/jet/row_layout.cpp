#include "store/jet/row_layout.h"

#include <array>

namespace store::jet {

namespace {

// Where the row's variable columns start and end, by variable index; the
// entry past the last is the end of the variable data.
struct RowShape {
  std::uint32_t columnCount = 0;
  std::size_t maskAt = 0;
  std::size_t fixedEnd = 0;
  std::uint32_t variableCount = 0;
  // Only the first variableCount + 1 are set: left uninitialised, as
  // zeroing all of them for every row costs more than the rest of the row.
  std::array<std::uint16_t, 257> offsets;  // NOLINT(cppcoreguidelines-pro-type-member-init)
};

bool ShapeJet4(Bytes row, bool hasVariable, RowShape& s) {
  if (row.size() < 2) return false;
  s.columnCount = U16(row, 0);
  const std::size_t maskBytes = (s.columnCount + 7) / 8;
  if (maskBytes + 2 > row.size()) return false;
  s.maskAt = row.size() - maskBytes;
  if (!hasVariable) {
    s.fixedEnd = s.maskAt;
    return true;
  }
  if (s.maskAt < 4) return false;
  s.variableCount = U16(row, s.maskAt - 2);
  if (s.variableCount > 256 || 2 * (std::size_t(s.variableCount) + 1) + 4 > s.maskAt) return false;
  const std::size_t tableAt = s.maskAt - 2 - 2 * (std::size_t(s.variableCount) + 1);
  for (std::uint32_t i = 0; i <= s.variableCount; ++i) {
    s.offsets[i] = std::uint16_t(U16(row, s.maskAt - 4 - 2 * std::size_t(i)));
    if (s.offsets[i] < 2 || s.offsets[i] > tableAt) return false;
  }
  s.fixedEnd = s.offsets[0];
  return true;
}

// Jet 3 offsets are single bytes; a jump table before the variable count
// says at which variable index each further 256 bytes start to count.
bool ShapeJet3(Bytes row, bool hasVariable, RowShape& s) {
  if (row.empty()) return false;
  s.columnCount = U8(row, 0);
  const std::size_t maskBytes = (s.columnCount + 7) / 8;
  if (maskBytes + 1 > row.size()) return false;
  s.maskAt = row.size() - maskBytes;
  if (!hasVariable) {
    s.fixedEnd = s.maskAt;
    return true;
  }
  if (s.maskAt < 2) return false;
  s.variableCount = U8(row, s.maskAt - 1);
  const std::size_t last = row.size() - 1;
  std::size_t jumps = last / 256;
  if (jumps + 2 + s.variableCount + 1 > s.maskAt) return false;
  const std::size_t offsetsAt = s.maskAt - 2 - jumps;  // variable index 0, counting down
  // A last jump that points past the offsets is only filler.
  if ((offsetsAt - s.variableCount) / 256 < jumps) --jumps;
  std::size_t used = 0;
  for (std::uint32_t i = 0; i <= s.variableCount; ++i) {
    while (used < jumps && U8(row, s.maskAt - 2 - used) == i) ++used;
    const std::size_t offset = U8(row, offsetsAt - i) + 256 * used;
    if (offset < 1 || offset > offsetsAt - s.variableCount) return false;
    s.offsets[i] = std::uint16_t(offset);
  }
  s.fixedEnd = s.offsets[0];
  return true;
}

bool MaskBit(Bytes row, const RowShape& s, std::uint32_t number) {
  return number < s.columnCount && (row[s.maskAt + number / 8] >> (number % 8) & 1);
}

}  // namespace

bool SplitRow(Bytes row, const TableDefinition& table, const JetFormat& format,
              std::vector<Field>& fields) {
  RowShape s;
  const bool hasVariable = table.variableColumns > 0;
  const bool shaped = format.engine == Engine::Jet3 ? ShapeJet3(row, hasVariable, s)
                                                    : ShapeJet4(row, hasVariable, s);
  if (!shaped) return false;
  fields.resize(table.columns.size());
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const Column& c = table.columns[i];
    Field& field = fields[i];
    field.hasValue = MaskBit(row, s, c.number);
    field.bytes = {};
    if (!field.hasValue || c.type == std::uint8_t(ColumnType::Boolean)) continue;
    if (c.fixed) {
      const std::size_t start = format.rowCountBytes + std::size_t(c.fixedOffset);
      if (start + c.length > s.fixedEnd) {
        field.hasValue = false;
        continue;
      }
      field.bytes = row.subspan(start, c.length);
    } else if (c.variableIndex < s.variableCount) {
      const std::size_t start = s.offsets[c.variableIndex];
      const std::size_t end = s.offsets[c.variableIndex + 1];
      if (end >= start) field.bytes = row.subspan(start, end - start);
    }
  }
  return true;
}

}  // namespace store::jet
