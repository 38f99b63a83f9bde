// A table's rows in Jet's own order: data pages as the usage map lists
// them, rows in slot order, deleted rows left out. A row that grew too big
// for its page was moved elsewhere and its slot keeps a pointer: it is read
// at its slot, from where it now lies, and skipped where it lies (Jet flags
// it there, see data_page.h).
//
// A table can be read in shares: share I of N is the I-th of N runs of
// consecutive pages of the usage map's list, and the shares' rows, one after
// the other, are the whole table's in its own order. A moved row is read
// from whichever page it now lies on, so no share needs another's pages.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "store/jet/page_file.h"
#include "store/jet/row_layout.h"
#include "store/jet/table_definition.h"

namespace store::jet {

// Pointers followed from one slot before the row is called lost.
inline constexpr int kMaxOverflowHops = 8;

class TableRows {
 public:
  // Throws JetError(fault) when the usage map cannot be read.
  TableRows(const PageFile& file, const TableDefinition& table, Fault fault);

  // Calls `take` with each row's fields; returns false and stops when a row
  // cannot be read (`lostRow` then names it), or when take returns false.
  using Take = std::function<bool(const std::vector<Field>&)>;
  bool ForEach(const Take& take, std::string& lostRow);

  // From now on only share `part` (0-based) of `parts` is read.
  void KeepShare(std::uint32_t part, std::uint32_t parts);

 private:
  bool ReadRow(RowAddress at, Bytes bytes, RowState state, std::string& lostRow);

  const PageFile& file_;
  const TableDefinition& table_;
  std::vector<std::uint32_t> pages_;  // as the usage map lists them
  PageBuffer page_;
  PageBuffer overflowPage_;
  std::vector<Field> fields_;
};

}  // namespace store::jet
