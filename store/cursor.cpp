/*
 * Walks the rows of one snapshot by position, from 0 up to count_, where count_ itself is the end
 * and has no row. RowAt turns a position into a table row: the same number for a whole table, an
 * entry of rows_ for a query's result. The checked operations start with RequireOpen and report
 * through Fail, which throws, so a failed move leaves the position as it was. Opening goes through
 * Reset first, so nothing of the former rows or position carries over.
 */
#include "store/cursor.h"

#include <string>
#include <utility>

#include "store/column_texts.h"

namespace store {

Cursor::Cursor(std::string name) : name_(std::move(name)) {}

Cursor::~Cursor() {
  ReleaseSnapshot(snapshot_);
}

void Cursor::OpenOnWholeTable(std::shared_ptr<const DirectorySnapshot> snapshot) {
  // The snapshot came by value, so it outlives this Reset even when it is the one the cursor was
  // already open on.
  Reset();
  count_ = snapshot->Table().RowCount();
  wholeTable_ = true;
  snapshot_ = std::move(snapshot);
  open_ = true;
}

// `rows` are row numbers in this snapshot's table and are not checked here; their order is kept
// and so are duplicates. With {7, 2, 7}, position 2 reads row 7 again.
void Cursor::OpenOnRows(std::shared_ptr<const DirectorySnapshot> snapshot,
                        std::vector<std::uint32_t> rows) {
  Reset();
  count_ = rows.size();
  rows_ = std::move(rows);
  snapshot_ = std::move(snapshot);
  open_ = true;
}

void Cursor::Reset() {
  open_ = false;
  ReleaseSnapshot(snapshot_);
  wholeTable_ = false;
  rows_ = std::vector<std::uint32_t>();  // its room given back (= {} would keep it)
  count_ = 0;
  position_ = 0;
}

void Cursor::Fail(StoreErrorCause cause, const std::string& what) const {
  // A closed cursor has no snapshot to name a file from, so its errors carry an empty path.
  throw StoreError(cause, snapshot_ ? snapshot_->FilePath() : std::string(), name_ + ": " + what);
}

void Cursor::RequireOpen(const char* operation) const {
  if (!open_) Fail(StoreErrorCause::ClosedCursor, std::string(operation) + " on a closed cursor");
}

void Cursor::Close() {
  RequireOpen("Close");
  Reset();
}

bool Cursor::AtStart() const {
  RequireOpen("AtStart");
  return count_ == 0;
}

bool Cursor::AtEnd() const {
  RequireOpen("AtEnd");
  // True from the outset for an empty result, where both numbers are 0.
  return position_ >= count_;
}

void Cursor::MoveFirst() {
  RequireOpen("MoveFirst");
  if (count_ == 0) Fail(StoreErrorCause::NoCurrentRow, "MoveFirst on a cursor without rows");
  position_ = 0;
}

void Cursor::MoveNext() {
  RequireOpen("MoveNext");
  if (position_ >= count_) Fail(StoreErrorCause::NoCurrentRow, "MoveNext past the last row");
  // May step onto the end: with 3 rows the third call goes from 2 to 3 and succeeds, the fourth
  // throws.
  ++position_;
}

std::size_t Cursor::RecordCount() const {
  RequireOpen("RecordCount");
  return count_;
}

std::size_t Cursor::Position() const {
  RequireOpen("Position");
  return position_;
}

void Cursor::MoveTo(std::size_t position) {
  RequireOpen("MoveTo");
  if (position >= count_) {
    Fail(StoreErrorCause::NoCurrentRow,
         "MoveTo " + std::to_string(position) + " of " + std::to_string(count_) + " rows");
  }
  position_ = position;
}

bool Cursor::MoveToExactValue(std::string_view column, std::string_view utf8, std::size_t skip) {
  RequireOpen("MoveToExactValue");
  const DirectoryTable& table = snapshot_->Table();
  const std::optional<std::size_t> index = table.FindColumn(column);
  if (!index) Fail(StoreErrorCause::NoSuchColumn, "the table has no column " + std::string(column));
  // Searches from the first row, wherever the cursor stands.
  for (std::size_t position = 0; position < count_; ++position) {
    // A NULL cell equals no text, not even the empty one. `skip` is lowered only on a match: with
    // skip 2, two matches take it to 0 and the third is the row found.
    if (table.Cell(RowAt(position), *index) == utf8 && skip-- == 0) {
      position_ = position;
      return true;
    }
  }
  return false;
}

std::string_view Cursor::ReadFieldUtf8(std::string_view column) const {
  RequireOpen("ReadField");
  const DirectoryTable& table = snapshot_->Table();
  const std::optional<std::size_t> index = table.FindColumn(column);
  // Checked before the position, so an unknown column is reported as such even at the end.
  if (!index) {
    Fail(StoreErrorCause::NoSuchColumn, "the table has no column " + std::string(column));
  }
  if (position_ >= count_) {
    Fail(StoreErrorCause::NoCurrentRow, "no current row to read " + std::string(column) + " from");
  }
  const std::optional<std::string_view> cell = table.Cell(RowAt(position_), *index);
  if (!cell) Fail(StoreErrorCause::NullValue, "the column " + std::string(column) + " is NULL");
  return *cell;
}

std::shared_ptr<const text::TextColumn> Cursor::ColumnTexts(std::string_view column) const {
  RequireOpen("ColumnTexts");
  const std::optional<std::size_t> index = snapshot_->Table().FindColumn(column);
  if (!index) Fail(StoreErrorCause::NoSuchColumn, "the table has no column " + std::string(column));
  std::optional<std::vector<std::uint32_t>> rows;
  // Left unset for the whole table, since an empty list means a result without rows. The rows are
  // copied, so the texts do not change when the cursor is reset or opened anew.
  if (!wholeTable_) rows = rows_;
  return std::make_shared<const store::ColumnTexts>(snapshot_->SharedTable(), *index,
                                                    std::move(rows));
}

QString Cursor::ReadField(std::string_view column) const {
  const std::string_view cell = ReadFieldUtf8(column);
  // Not QString(): a null QString would not be the empty text.
  if (cell.empty()) return QStringLiteral("");
  return QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
}

}  // namespace store
