/*
 * Turns one usage-map row into a list of page numbers. The row's first byte picks the layout, and
 * both layouts end in AddBitmapPages, which appends to one shared vector. A map page that is
 * absent or cannot be loaded costs only its own stretch, while an empty row or an unknown type
 * goes to Fail.
 */
#include "store/jet/usage_map.h"

#include <algorithm>

#include "store/jet/data_page.h"
#include "store/jet/jet_error.h"

namespace store::jet {

namespace {

void AddBitmapPages(Bytes bitmap, std::uint64_t firstPage, std::uint32_t pageCount,
                    std::vector<std::uint32_t>& pages) {
  // The lowest bit of byte 0 is firstPage itself, so byte 2, bit 3 is firstPage + 19.
  for (std::size_t byte = 0; byte < bitmap.size(); ++byte) {
    if (bitmap[byte] == 0) continue;
    for (unsigned bit = 0; bit < 8; ++bit) {
      if (!(bitmap[byte] >> bit & 1)) continue;
      const std::uint64_t page = firstPage + byte * 8 + bit;
      // Page numbers only rise from here, so the first one past the end finishes the bitmap.
      if (page >= pageCount) return;
      pages.push_back(std::uint32_t(page));
    }
  }
}

void AddInlinePages(Bytes row, std::uint32_t pageCount, std::vector<std::uint32_t>& pages) {
  if (row.size() < 5) return;
  AddBitmapPages(row.subspan(5), U32(row, 1), pageCount, pages);
}

void AddReferencedPages(Bytes row, const PageFile& file, std::vector<std::uint32_t>& pages) {
  const std::uint32_t pageBytes = file.Format().pageBytes;
  const std::uint64_t pagesPerMapPage = std::uint64_t(pageBytes - 4) * 8;
  PageBuffer buffer;
  // An entry's position fixes its stretch, even after zero entries: with 4096-byte pages, entry 2
  // starts at page 2 * 4092 * 8 = 65472.
  for (std::size_t entry = 0; 1 + 4 * entry + 4 <= row.size(); ++entry) {
    const std::uint32_t mapPage = U32(row, 1 + 4 * entry);
    const std::uint64_t firstPage = entry * pagesPerMapPage;
    if (mapPage == 0) continue;
    if (firstPage >= file.PageCount()) break;
    const auto page = file.Load(mapPage, buffer);
    if (!page || (*page)[0] != kUsageMapPageType) continue;
    AddBitmapPages(page->subspan(4), firstPage, file.PageCount(), pages);
  }
}

}  // namespace

std::vector<std::uint32_t> PagesOfUsageMap(Bytes mapRow, const PageFile& file, Fault fault) {
  std::vector<std::uint32_t> pages;
  if (mapRow.empty()) Fail(fault, "a usage map is empty");
  switch (mapRow[0]) {
    case 0:
      AddInlinePages(mapRow, file.PageCount(), pages);
      break;
    case 1:
      AddReferencedPages(mapRow, file, pages);
      break;
    default:
      Fail(fault, "a usage map is of unknown type " + std::to_string(int(mapRow[0])));
  }
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
  return pages;
}

}  // namespace store::jet
