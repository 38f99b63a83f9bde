/*
 * Gathers a long value from its row header, following page and row pointers through PageFile and
 * RowAt when the data lies elsewhere. Every branch copies through Take, which holds the total to
 * the wanted length. A true result does not promise the full length: the data, the chain or the
 * row limit may end sooner.
 */
#include "store/jet/long_value.h"

#include <algorithm>
#include <unordered_set>

#include "store/jet/data_page.h"

namespace store::jet {

namespace {

constexpr std::size_t kHeaderBytes = 12;
constexpr std::uint32_t kInline = 0x80;
constexpr std::uint32_t kOneRow = 0x40;

std::optional<Bytes> LongValueRow(RowAddress at, const PageFile& file, PageBuffer& buffer) {
  const auto page = file.Load(at.page, buffer);
  if (!page || !IsDataPageOf(*page, 0)) return std::nullopt;
  const auto row = RowAt(*page, at.row, file.Format());
  if (!row || row->state == RowState::Deleted) return std::nullopt;
  return row->bytes;
}

void Take(Bytes part, std::size_t wanted, std::vector<std::uint8_t>& out) {
  // The inner min keeps the unsigned subtraction from wrapping. With 10 wanted and 8 held, a part
  // of 5 adds 2.
  const std::size_t n = std::min(part.size(), wanted - std::min(wanted, out.size()));
  out.insert(out.end(), part.begin(), part.begin() + std::ptrdiff_t(n));
}

}  // namespace

bool ReadLongValue(Bytes field, const PageFile& file, PageBuffer& buffer, std::size_t maxBytes,
                   std::vector<std::uint8_t>& out) {
  out.clear();
  if (field.size() < kHeaderBytes) return false;
  // Byte 3 is the top byte of the little-endian length, so the mask below removes both flag bits
  // from it.
  const std::uint32_t flags = field[3];
  const std::size_t length = U32(field, 0) & 0x3FFFFFFF;
  const std::size_t wanted = std::min(length, maxBytes);
  if (flags & kInline) {
    Take(field.subspan(kHeaderBytes), wanted, out);
    return true;
  }
  RowAddress at = RowAddress::From(U32(field, 4));
  if (flags & kOneRow) {
    const auto row = LongValueRow(at, file, buffer);
    if (!row) return false;
    Take(*row, wanted, out);
    return true;
  }
  std::unordered_set<std::uint32_t> seen;
  for (std::size_t rows = 0; out.size() < wanted && rows < kMaxLongValueRows; ++rows) {
    if (!seen.insert(at.Pointer()).second) return false;  // the chain runs in a circle
    const auto row = LongValueRow(at, file, buffer);
    if (!row || row->size() < 4) return false;
    Take(row->subspan(4), wanted, out);
    // The row is a view into buffer, so the next pointer must be read before another page is
    // loaded over it.
    const std::uint32_t next = U32(*row, 0);
    if (next == 0) break;
    at = RowAddress::From(next);
  }
  return true;
}

}  // namespace store::jet
