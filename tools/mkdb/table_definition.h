// The table definition (TDEF) pages: the table's header, its column
// descriptors and column names.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mkdb/jet_format.h"
#include "tools/mkdb/table_layout.h"
#include "tools/mkdb/text_encoding.h"

namespace tools::mkdb {

struct TableCounts {
  std::uint32_t rows = 0;
  std::uint32_t usageMap = 0;  // row pointer: page << 8 | row
  std::uint32_t freeMap = 0;
};

// The definition split into pages, the first to be stored at firstPage and
// the rest right after it. Throws InputError when a column name cannot be
// stored.
std::vector<std::vector<std::uint8_t>> buildTableDefinition(const TableLayout& layout,
                                                            const JetFormat& format,
                                                            TextEncoder& names, int codePage,
                                                            const TableCounts& counts,
                                                            std::uint32_t firstPage);

// How many pages the definition takes (the counts do not change it).
std::size_t tableDefinitionPageCount(const TableLayout& layout, const JetFormat& format,
                                     TextEncoder& names, int codePage);

}  // namespace tools::mkdb
