// The catalog: MSysObjects, whose definition is always on page 2. A table
// is found by its name (ASCII letters in either case, as Jet compares
// them), and its row's Id names the page of its definition.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/jet/page_file.h"

namespace store::jet {

inline constexpr std::uint32_t kCatalogPage = 2;

struct CatalogTable {
  std::uint32_t page = 0;                // of its definition
  std::vector<std::uint8_t> properties;  // its LvProp (column_properties.h); may be empty
};

// Table `name`'s row of the catalog. Throws JetError: CatalogUnreadable,
// NoTable.
CatalogTable FindTable(const PageFile& file, const std::string& name);

}  // namespace store::jet
