#include "store/directory_table.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "store/repeated_texts.h"

namespace store {

// Rows live in one arena of large chunks. A row is one record, never split
// across chunks: for each cell a LEB128 number, the cell's head:
//   0                 NULL;
//   2 × length + 1    the text follows, `length` bytes;
//   2 × d (d ≥ 1)     the same text as this column's cell d rows before,
//                     which holds it itself (store/repeated_texts.h).
// A row is found through a 64-bit position (chunk index << 32 | offset in
// the chunk), so a table of a million five-column rows costs its text,
// repeated texts once, plus about 13 bytes a row. A repeat refers by rows,
// not by place, so that tables read in shares join without being rewritten.
struct DirectoryTable::Storage {
  static constexpr std::size_t kChunkBytes = 1 << 20;

  std::vector<TableColumn> columns;
  std::vector<std::unique_ptr<char[]>> chunks;
  std::size_t chunkUsed = 0;
  std::size_t chunkCapacity = 0;
  std::vector<std::uint64_t> rowPositions;
  std::size_t textBytes = 0;
  std::size_t arenaBytes = 0;
  // While rows are added: per column, the rows holding texts seen so far.
  std::vector<RepeatedTexts> repeats;
  std::vector<std::uint64_t> heads;  // of the row being added

  char* Reserve(std::size_t bytes) {
    if (chunks.empty() || chunkCapacity - chunkUsed < bytes) {
      chunkCapacity = std::max(bytes, kChunkBytes);
      chunks.push_back(std::make_unique_for_overwrite<char[]>(chunkCapacity));
      chunkUsed = 0;
      arenaBytes += chunkCapacity;
    }
    return chunks.back().get() + chunkUsed;
  }

  const char* RowRecord(std::size_t row) const {
    const std::uint64_t position = rowPositions[row];
    return chunks[position >> 32].get() + (position & 0xffffffffu);
  }

  // The head of a row's cell, and where the cell's own text would begin.
  const char* CellOf(std::size_t row, std::size_t column, std::uint64_t& head) const;
  // The text a cell holds itself (its head says it does).
  std::string_view OwnText(std::size_t row, std::size_t column) const;
};

namespace {

std::size_t VarintSize(std::uint64_t value) {
  std::size_t size = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++size;
  }
  return size;
}

char* PutVarint(char* out, std::uint64_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<char>(value);
  return out;
}

// Only ever reads records this file wrote, so no bounds are needed.
const char* GetVarint(const char* in, std::uint64_t& value) {
  value = 0;
  int shift = 0;
  for (;;) {
    const auto byte = static_cast<unsigned char>(*in++);
    value |= std::uint64_t(byte & 0x7f) << shift;
    if (!(byte & 0x80)) return in;
    shift += 7;
  }
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (IsAscii(a) && IsAscii(b)) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return AsciiLower(x) == AsciiLower(y);
           });
  }
  // Column names are case-insensitive in Jet whatever their script.
  return QString::compare(QString::fromUtf8(a.data(), qsizetype(a.size())),
                          QString::fromUtf8(b.data(), qsizetype(b.size())),
                          Qt::CaseInsensitive) == 0;
}

}  // namespace

const char* DirectoryTable::Storage::CellOf(std::size_t row, std::size_t column,
                                            std::uint64_t& head) const {
  const char* p = RowRecord(row);
  for (std::size_t i = 0;; ++i) {
    p = GetVarint(p, head);
    if (i == column) return p;
    if (head & 1) p += head >> 1;
  }
}

std::string_view DirectoryTable::Storage::OwnText(std::size_t row, std::size_t column) const {
  std::uint64_t head = 0;
  const char* text = CellOf(row, column, head);
  return {text, head >> 1};
}

DirectoryTable::DirectoryTable() : storage_(std::make_unique<Storage>()) {}

DirectoryTable::DirectoryTable(std::vector<TableColumn> columns) : DirectoryTable() {
  storage_->columns = std::move(columns);
}

DirectoryTable::DirectoryTable(DirectoryTable&&) noexcept = default;
DirectoryTable& DirectoryTable::operator=(DirectoryTable&&) noexcept = default;
DirectoryTable::~DirectoryTable() = default;

void DirectoryTable::AppendRow(const std::vector<std::optional<std::string_view>>& cells) {
  Storage& s = *storage_;
  if (cells.size() != s.columns.size()) {
    throw std::invalid_argument("a row needs one cell per column");
  }
  std::size_t longest = 0;  // the record with every text in it
  std::size_t text = 0;
  for (const auto& cell : cells) {
    longest += cell ? VarintSize(2 * cell->size() + 1) + cell->size() : 1;
    text += cell ? cell->size() : 0;
  }
  if (longest > 0xffffffffu || s.chunks.size() >= 0xffffffffu) {
    throw std::length_error("a row too large for the table");
  }
  // Room first: once a repeat finder has taken this row as holding a text,
  // the row must be there.
  char* out = s.Reserve(longest);
  const std::size_t row = s.rowPositions.size();
  if (s.repeats.size() != cells.size()) s.repeats.resize(cells.size());
  s.heads.resize(cells.size());
  std::size_t recordBytes = 0;
  for (std::size_t column = 0; column < cells.size(); ++column) {
    const auto& cell = cells[column];
    std::uint64_t head = cell ? 2 * cell->size() + 1 : 0;
    if (cell) {
      const auto ownText = [&s, column](std::size_t earlier) { return s.OwnText(earlier, column); };
      if (const auto earlier = s.repeats[column].Find(*cell, row, ownText)) {
        head = 2 * (row - *earlier);
      }
    }
    s.heads[column] = head;
    recordBytes += VarintSize(head) + ((head & 1) ? cell->size() : 0);
  }
  s.rowPositions.push_back(std::uint64_t(s.chunks.size() - 1) << 32 | s.chunkUsed);
  for (std::size_t column = 0; column < cells.size(); ++column) {
    out = PutVarint(out, s.heads[column]);
    if ((s.heads[column] & 1) && !cells[column]->empty()) {
      std::memcpy(out, cells[column]->data(), cells[column]->size());
      out += cells[column]->size();
    }
  }
  s.chunkUsed += recordBytes;
  s.textBytes += text;
}

void DirectoryTable::AppendTable(DirectoryTable&& tail) {
  Storage& s = *storage_;
  Storage& t = *tail.storage_;
  if (t.columns.size() != s.columns.size()) {
    throw std::invalid_argument("tables of different columns cannot be joined");
  }
  if (s.chunks.size() + t.chunks.size() > 0xffffffffu) {
    throw std::length_error("too many rows for the table");
  }
  const std::uint64_t shift = std::uint64_t(s.chunks.size()) << 32;
  for (const std::uint64_t position : t.rowPositions) s.rowPositions.push_back(position + shift);
  if (!t.chunks.empty()) {
    // Further rows go after the tail's, in its last chunk.
    s.chunkUsed = t.chunkUsed;
    s.chunkCapacity = t.chunkCapacity;
  }
  for (auto& chunk : t.chunks) s.chunks.push_back(std::move(chunk));
  s.textBytes += t.textBytes;
  s.arenaBytes += t.arenaBytes;
  t = Storage{};
  t.columns = s.columns;
}

void DirectoryTable::ShrinkToFit() {
  storage_->rowPositions.shrink_to_fit();
  // Rows added after this look for repeats afresh.
  storage_->repeats = {};
  storage_->heads = {};
}

const std::vector<TableColumn>& DirectoryTable::Columns() const {
  return storage_->columns;
}
std::size_t DirectoryTable::ColumnCount() const {
  return storage_->columns.size();
}
std::size_t DirectoryTable::RowCount() const {
  return storage_->rowPositions.size();
}

std::optional<std::size_t> DirectoryTable::FindColumn(std::string_view name) const {
  const auto& columns = storage_->columns;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (SameName(columns[i].name, name)) return i;
  }
  return std::nullopt;
}

std::optional<std::string_view> DirectoryTable::Cell(std::size_t row, std::size_t column) const {
  if (row >= RowCount() || column >= ColumnCount()) {
    throw std::out_of_range("no such cell in the directory table");
  }
  std::uint64_t head = 0;
  const char* text = storage_->CellOf(row, column, head);
  if (head == 0) return std::nullopt;
  if (head & 1) return std::string_view(text, head >> 1);
  return storage_->OwnText(row - (head >> 1), column);
}

std::size_t DirectoryTable::TextBytes() const {
  return storage_->textBytes;
}

std::size_t DirectoryTable::MemoryBytes() const {
  const Storage& s = *storage_;
  return s.arenaBytes + s.rowPositions.capacity() * sizeof(std::uint64_t) +
         s.chunks.capacity() * sizeof(s.chunks[0]);
}

}  // namespace store
