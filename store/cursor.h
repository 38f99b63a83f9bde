// A cursor: a read-only view of the rows of one query. Closed, or open on
// an ordered set of rows with a current position; at-start is true only for
// an empty result (no operation moves before the first row), at-end once
// the position has passed the last row. Columns are read by name.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/directory_snapshot.h"
#include "text/text_column.h"

namespace store {

class Cursor {
 public:
  explicit Cursor(std::string name);  // "NameCursor", for error messages
  ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  bool IsOpen() const { return open_; }

  // Opening replaces whatever the cursor held; it is then on its first row.
  void OpenOnWholeTable(std::shared_ptr<const DirectorySnapshot> snapshot);
  void OpenOnRows(std::shared_ptr<const DirectorySnapshot> snapshot,
                  std::vector<std::uint32_t> rows);
  // Leaves the cursor closed whatever its state; Close() below is the
  // checked operation.
  void Reset();

  // These throw StoreError (ClosedCursor) on a closed cursor.
  void Close();
  bool AtStart() const;
  bool AtEnd() const;
  void MoveFirst();  // NoCurrentRow on an empty cursor
  void MoveNext();   // NoCurrentRow once at the end
  // The number of rows, and the current row's place among them (0 for the
  // first; RecordCount() at the end).
  std::size_t RecordCount() const;
  std::size_t Position() const;
  void MoveTo(std::size_t position);  // NoCurrentRow unless position < RecordCount()
  // Moves to the row after the `skip` first rows whose `column` holds
  // exactly `utf8` (letter case and all), in the cursor's order; false, and
  // the cursor where it was, when there are not that many.
  bool MoveToExactValue(std::string_view column, std::string_view utf8, std::size_t skip);
  // NoCurrentRow at the end, NullValue on NULL, NoSuchColumn for a column
  // the table does not have. The empty text reads as "".
  QString ReadField(std::string_view column) const;
  // The values of `column` in the cursor's rows, in its order; they stay
  // valid as long as the result lives. NoSuchColumn for a column the table
  // does not have.
  std::shared_ptr<const text::TextColumn> ColumnTexts(std::string_view column) const;
  // The same, as the table's own UTF-8 text (valid while the cursor stays
  // open on its snapshot).
  std::string_view ReadFieldUtf8(std::string_view column) const;
  // The copy of the directory the cursor is open on; nullptr when closed.
  const std::shared_ptr<const DirectorySnapshot>& Snapshot() const { return snapshot_; }

 private:
  void RequireOpen(const char* operation) const;
  [[noreturn]] void Fail(StoreErrorCause cause, const std::string& what) const;
  std::size_t RowAt(std::size_t position) const { return wholeTable_ ? position : rows_[position]; }

  std::string name_;
  bool open_ = false;
  std::shared_ptr<const DirectorySnapshot> snapshot_;
  bool wholeTable_ = false;
  std::vector<std::uint32_t> rows_;  // unless wholeTable_
  std::size_t count_ = 0;
  std::size_t position_ = 0;
};

}  // namespace store
