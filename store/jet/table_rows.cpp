/*
 * Walks a table's data pages and hands each live row, split into fields, to a callback. The
 * constructor turns the usage map into a page list, KeepShare may narrow it, and ForEach then
 * loads those pages in turn, with ReadRow following overflow pointers. One field vector is
 * refilled for each row and its bytes point into the page buffers, so a callback must copy what it
 * keeps.
 */
#include "store/jet/table_rows.h"

#include "store/jet/data_page.h"
#include "store/jet/jet_error.h"
#include "store/jet/usage_map.h"

namespace store::jet {

namespace {

std::string RowName(RowAddress at) {
  return "row " + std::to_string(at.row) + " of page " + std::to_string(at.page);
}

// An overflow slot's four bytes: the row number, then the page (24 bits).
std::optional<RowAddress> OverflowTarget(Bytes bytes) {
  if (bytes.size() < 4) return std::nullopt;
  // Bytes 05 34 12 00 give row 5 of page 0x1234.
  return RowAddress{U32(bytes, 0) >> 8, bytes[0]};
}

}  // namespace

TableRows::TableRows(const PageFile& file, const TableDefinition& table, Fault fault)
    : file_(file), table_(table) {
  PageBuffer mapPage;
  pages_ = PagesOfUsageMap(UsageMapRow(file, table, mapPage, fault), file, fault);
}

// Ten pages in 3 parts split into 0-2, 3-5 and 6-9: one share's end is the next one's start.
// `parts` must not be 0, and a second call divides what the first left.
void TableRows::KeepShare(std::uint32_t part, std::uint32_t parts) {
  const std::uint64_t pages = pages_.size();
  const auto first = std::ptrdiff_t(pages * part / parts);
  const auto last = std::ptrdiff_t(pages * (part + 1) / parts);
  pages_.erase(pages_.begin() + last, pages_.end());
  pages_.erase(pages_.begin(), pages_.begin() + first);
}

bool TableRows::ReadRow(RowAddress at, Bytes bytes, RowState state, std::string& lostRow) {
  for (int hop = 0; state == RowState::Overflow; ++hop) {
    const auto target = OverflowTarget(bytes);
    // Needs its own buffer, as ForEach is still reading slots from page_.
    const auto page =
        target && hop < kMaxOverflowHops ? file_.Load(target->page, overflowPage_) : std::nullopt;
    const auto slot = page && IsDataPageOf(*page, table_.page)
                          ? RowAt(*page, target->row, file_.Format())
                          : std::nullopt;
    if (!slot || slot->state == RowState::Deleted || slot->bytes.empty()) {
      lostRow = RowName(at) + ", moved to another page";
      return false;
    }
    bytes = slot->bytes;
    // A target flagged Moved is the row being looked for, so it counts as Present.
    state = slot->state == RowState::Overflow ? RowState::Overflow : RowState::Present;
  }
  if (!SplitRow(bytes, table_, file_.Format(), fields_)) {
    lostRow = RowName(at);
    return false;
  }
  return true;
}

bool TableRows::ForEach(const Take& take, std::string& lostRow) {
  for (std::uint32_t page : pages_) {
    const auto bytes = file_.Load(page, page_);
    if (!bytes) {
      lostRow = "page " + std::to_string(page);
      return false;
    }
    // Pages of other tables, or of no table, are skipped as Jet skips them.
    if (!IsDataPageOf(*bytes, table_.page)) continue;
    const std::uint32_t count = RowCount(*bytes, file_.Format());
    for (std::uint32_t row = 0; row < count; ++row) {
      const RowAddress at{page, row};
      const auto slot = RowAt(*bytes, row, file_.Format());
      if (!slot) {
        lostRow = RowName(at);
        return false;
      }
      if (slot->state == RowState::Deleted || slot->state == RowState::Moved) continue;
      if (!ReadRow(at, slot->bytes, slot->state, lostRow)) return false;
      // lostRow is left untouched here, unlike when a row cannot be read.
      if (!take(fields_)) return false;
    }
  }
  return true;
}

}  // namespace store::jet
