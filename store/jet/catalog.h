// The catalog: MSysObjects, whose definition is always on page 2. A table
// is found by its name (ASCII letters in either case, as Jet compares
// them), and its row's Id names the page of its definition.
#pragma once

#include <cstdint>
#include <string>

#include "store/jet/page_file.h"

namespace store::jet {

inline constexpr std::uint32_t kCatalogPage = 2;

// The definition page of table `name`. Throws JetError: CatalogUnreadable,
// NoTable.
std::uint32_t FindTable(const PageFile& file, const std::string& name);

}  // namespace store::jet
