/*
 * Runs the window's lookups over one connection, made when first needed, and one cursor per key
 * column. An operation that opens a cursor or searches a column takes a snapshot from the
 * connection and stays with it, so row numbers are used only with the table they were found in.
 * Text is matched against folded columns in several ways tried in turn, and the cursor receives
 * the resulting rows together with their snapshot. Moving and reading then go straight to the
 * cursor. Setup, connection and cursors sit behind one pointer, so swapping that pointer trades a
 * whole directory.
 */
#include "store/functions.h"

#include <new>
#include <optional>
#include <utility>

#include "store/column_texts.h"
#include "store/connection.h"
#include "store/cursor.h"
#include "store/find_matches.h"
#include "store/folded_column.h"
#include "store/like_pattern.h"
#include "text/text_comparison.h"

namespace store {

QString DirectoryFilePath(const QString& programFolder) {
  return programFolder + QStringLiteral("/dalvorin.mdb");
}

struct Functions::Impl {
  StoreSetup setup;
  // Declared ahead of the cursors on purpose: members are destroyed last to first, which is what
  // takes the cursors down before the connection.
  std::unique_ptr<Connection> connection;
  std::vector<std::unique_ptr<Cursor>> cursors;  // one per key column, in the setup's order
};

Functions::Functions(StoreSetup setup, QObject* parent)
    : QObject(parent), impl_(std::make_unique<Impl>()) {
  // The parameter is moved from here, so the loop below has to read the key columns from impl_.
  impl_->setup = std::move(setup);
  // All made here, none on first use: the lists fill side by side on
  // several threads, each asking for its box's cursor.
  for (const KeyColumn& key : impl_->setup.keyColumns) {
    impl_->cursors.push_back(std::make_unique<Cursor>(key.cursorName));
  }
}

// The cursors go before the connection. A re-read still running owns what
// it works on; its news is for this object and goes with it.
Functions::~Functions() = default;

Connection& Functions::DirConnection() {
  if (!impl_->connection) {
    const StoreSetup& setup = impl_->setup;
    const QString reader = setup.readerProgram.isEmpty()
                               ? setup.programFolder + QStringLiteral("/marvelan-reader")
                               : setup.readerProgram;
    impl_->connection = std::make_unique<Connection>(FilePath(), reader, setup.keyColumns);
    // The new connection was not told about this object, so the notice is registered separately,
    // before any caller gets to use the connection.
    SendRereadNoticesHere();
  }
  return *impl_->connection;
}

// Does nothing while there is no connection; DirConnection calls it again once it has made one.
// The notice calls TakeFinishedReread before it emits, so a slot connected directly to
// ReloadFinished runs after that step.
void Functions::SendRereadNoticesHere() {
  if (!impl_->connection) return;
  impl_->connection->SetRereadFinishedNotice(*this, [this] {
    impl_->connection->TakeFinishedReread();
    emit ReloadFinished();
  });
}

// Swapping the pointers leaves each connection's notice aimed at the object that held it before,
// so both are registered anew. A side without a connection is passed over here and registered when
// DirConnection makes one.
void Functions::SwapDirectory(Functions& other) {
  std::swap(impl_, other.impl_);
  SendRereadNoticesHere();
  other.SendRereadNoticesHere();
}

// A key column's position in the setup is also its cursor's position: the second key column gets
// cursors[1]. The lookup only reads what the constructor filled in and never makes the connection,
// which is why several threads may call it, provided no swap is under way.
Cursor& Functions::KeyCursor(std::string_view keyColumn) {
  const KeyColumns& keys = impl_->setup.keyColumns;
  for (std::size_t key = 0; key < keys.size(); ++key) {
    if (keys[key].name != keyColumn) continue;
    return *impl_->cursors[key];
  }
  throw StoreError(StoreErrorCause::NoSuchColumn, FilePath().toStdString(),
                   "no search box looks people up by " + std::string(keyColumn));
}

QString Functions::FilePath() const {
  const StoreSetup& setup = impl_->setup;
  return setup.directoryFile.isEmpty() ? DirectoryFilePath(setup.programFolder)
                                       : setup.directoryFile;
}

const StoreSetup& Functions::Setup() const {
  return impl_->setup;
}

void Functions::OpenDirectory(const ReadProgress& progress, const std::atomic<bool>* cancelled) {
  DirConnection().Open(progress, cancelled);
}

void Functions::UsePassword(std::string_view utf8) {
  // Held by shared pointer, so whoever still has the pointer keeps the password alive after
  // ForgetPassword has replaced it in the connection.
  DirConnection().UsePassword(std::make_shared<const reading::ReaderPassword>(utf8));
}

void Functions::ForgetPassword() {
  // Goes to the member rather than through DirConnection(): without a connection there is nothing
  // to forget, and none should be made for it.
  if (impl_->connection) impl_->connection->UsePassword(nullptr);
}

// While a copy of the directory is open the answer is false whatever the problem, because a failed
// re-read leaves lookups running on that copy.
bool Functions::NeedsPassword() const {
  const std::optional<StoreError> problem = Problem();
  if (!problem || (impl_->connection && impl_->connection->IsOpen())) return false;
  const StoreErrorCause cause = problem->Cause();
  return cause == StoreErrorCause::PasswordProtected || cause == StoreErrorCause::Encrypted ||
         cause == StoreErrorCause::WrongPassword;
}

void Functions::AwaitLookups() {
  DirConnection().AwaitLookups();
}

void Functions::OpenWholeTable(Cursor& cursor) {
  cursor.Reset();  // a failed open leaves the cursor closed
  cursor.OpenOnWholeTable(DirConnection().SnapshotForOpen());
}

namespace {

// The ways of matching of text/text_comparison.h, each tried while the ones
// before it find nothing. A text that is a stored value (letter case aside)
// finds that value, even when it holds "%", "_" or "[": a value picked from
// a list must find its own rows. Any other text is a LIKE pattern; and one
// without wildcards that matches nothing finds the values it spells, as
// typists write Arabic, then by any word or as a telephone number.
std::vector<std::uint32_t> RowsMatching(const FoldedColumn& column, const QString& text) {
  if (const auto equal = column.RowsEqualTo(text::CaseKey(text)); !equal.empty()) {
    return {equal.begin(), equal.end()};
  }
  const LikePattern pattern(text);
  // With wildcards the search ends here, even with no rows found, since the later steps take the
  // text literally. Without them a pattern could only match a whole value, which the equality test
  // has already tried, so FindMatches is skipped.
  if (pattern.HasWildcards()) return FindMatches(column, pattern);
  if (!column.Spelling()) return {};
  const text::SpellingFold kind = *column.Spelling();
  const std::string spelledKey = text::SpellingKey(text, kind);
  FoldedColumn::SpellingMatches spelled = column.MatchesOfSpelling(spelledKey);
  // A member of a local is not moved implicitly on return; without std::move the rows would be
  // copied.
  if (!spelled.rows.empty()) return std::move(spelled.rows);
  // The start of a value as typed or spelled is what type-ahead completes:
  // it finds nobody until it is a whole value.
  if (spelled.anyStarting || !column.RowsStartingWith(text::CaseKey(text)).empty()) return {};
  // Word columns end here; what follows treats the column as telephone numbers.
  if (kind == text::SpellingFold::Words) return column.RowsWithKeyHolding(text::WordsKey(text));
  FoldedColumn::NumberMatches number =
      column.MatchesOfNumber(text::PiecesOfTypedNumber(text, column.NumberRegion()));
  if (!number.sameNumber.empty()) return std::move(number.sameNumber);
  // Digits that begin a stored number count as one still being typed, so rows that merely end with
  // them are held back.
  if (number.firstStarting) return {};
  return std::move(number.tail);
}

// Fails the same way for a column the table lacks and for one the index does not hold folded. The
// result comes from the snapshot's index, so the caller must keep the snapshot while using it.
const FoldedColumn& KeyColumnOf(const DirectorySnapshot& snapshot, std::string_view column) {
  const std::optional<std::size_t> index = snapshot.Table().FindColumn(column);
  const FoldedColumn* folded = index ? snapshot.Index().Column(*index) : nullptr;
  if (!folded) {
    throw StoreError(StoreErrorCause::NoSuchColumn, snapshot.FilePath(),
                     "the table has no key column " + std::string(column) + " to look up");
  }
  return *folded;
}

}  // namespace

// The rows are found in one snapshot and handed to the cursor with that same snapshot, as row
// numbers need not fit another copy. Because the cursor is reset first, a failure in any later
// step leaves it closed.
void Functions::OpenMatches(Cursor& cursor, std::string_view column, const QString& text) {
  cursor.Reset();
  std::shared_ptr<const DirectorySnapshot> snapshot = DirConnection().SnapshotForOpen();
  const DirectoryTable& table = snapshot->Table();
  const std::optional<std::size_t> index = table.FindColumn(column);
  if (!index) {
    throw StoreError(StoreErrorCause::NoSuchColumn, snapshot->FilePath(),
                     "the table has no column " + std::string(column) + " to look up");
  }
  std::vector<std::uint32_t> rows;
  try {
    if (const FoldedColumn* folded = snapshot->Index().Column(*index)) {
      rows = RowsMatching(*folded, text);
    } else {
      // Not a search box's column: fold it for this lookup only.
      rows = RowsMatching(FoldedColumn(table, *index, true), text);
    }
  } catch (const std::bad_alloc&) {
    // Turned into a StoreError so that callers meet running out of memory during matching like any
    // other failed lookup.
    throw StoreError(StoreErrorCause::Unreadable, snapshot->FilePath(),
                     "not enough memory to look up " + std::string(column));
  }
  cursor.OpenOnRows(std::move(snapshot), std::move(rows));
}

// Splits the typed text into pieces, finds the first row whose number starts with them, then
// measures how much of the stored text they cover. Both steps use the column's region, so that the
// digits are read the same way each time.
std::optional<NumberCompletion> Functions::CompleteNumber(std::string_view column,
                                                          const QString& typed) {
  std::shared_ptr<const DirectorySnapshot> snapshot = DirConnection().SnapshotForOpen();
  const FoldedColumn& folded = KeyColumnOf(*snapshot, column);
  const std::string region = folded.NumberRegion();
  const text::TypedNumberPieces pieces = text::PiecesOfTypedNumber(typed, region);
  if (pieces.start.empty()) return std::nullopt;
  const std::optional<std::uint32_t> row = folded.MatchesOfNumber(pieces).firstStarting;
  if (!row) return std::nullopt;
  // Dereferenced untested: KeyColumnOf would have thrown if this snapshot's table had no such
  // column.
  const std::size_t index = *snapshot->Table().FindColumn(column);
  const std::string_view stored = snapshot->Table().Cell(*row, index).value_or("");
  NumberCompletion completion;
  completion.stored = QString::fromUtf8(stored.data(), qsizetype(stored.size()));
  // Measured on the QString the caller receives, not on the UTF-8 cell, whose length can differ.
  completion.typedPart = text::NumberStartLength(completion.stored, typed, region);
  return completion;
}

// The start as typed is tried on any key column; the spelled start needs a column with a spelling
// fold, and without one the answer is false.
bool Functions::AnyValueBeginsAsSpelled(std::string_view column, const QString& typed) {
  std::shared_ptr<const DirectorySnapshot> snapshot = DirConnection().SnapshotForOpen();
  const FoldedColumn& folded = KeyColumnOf(*snapshot, column);
  if (!folded.RowsStartingWith(text::CaseKey(typed)).empty()) return true;
  if (!folded.Spelling()) return false;
  return folded.AnyValueBeginsSpelled(text::SpellingKey(typed, *folded.Spelling()));
}

// Asks the cursor's own snapshot rather than the connection's latest, so the region fits the rows
// the cursor shows even after a re-read.
std::string Functions::NumberRegion(const Cursor& cursor, std::string_view column) const {
  if (!cursor.IsOpen()) {
    throw StoreError(StoreErrorCause::ClosedCursor, FilePath().toStdString(),
                     "the cursor is closed");
  }
  return KeyColumnOf(*cursor.Snapshot(), column).NumberRegion();
}

int Functions::State(const Cursor& cursor) const {
  return cursor.IsOpen() ? 1 : 0;
}
void Functions::Close(Cursor& cursor) {
  cursor.Close();
}
bool Functions::AtStart(const Cursor& cursor) const {
  return cursor.AtStart();
}
bool Functions::AtEnd(const Cursor& cursor) const {
  return cursor.AtEnd();
}
void Functions::MoveFirst(Cursor& cursor) {
  cursor.MoveFirst();
}
void Functions::MoveNext(Cursor& cursor) {
  cursor.MoveNext();
}

std::size_t Functions::RecordCount(const Cursor& cursor) const {
  return cursor.RecordCount();
}
std::size_t Functions::Position(const Cursor& cursor) const {
  return cursor.Position();
}
void Functions::MoveTo(Cursor& cursor, std::size_t position) {
  cursor.MoveTo(position);
}
// A skip of 0 asks for the first row with the value and 2 for the third; with only two such rows
// the cursor stays put.
bool Functions::MoveToExactValue(Cursor& cursor, std::string_view column, std::string_view utf8,
                                 std::size_t skip) {
  return cursor.MoveToExactValue(column, utf8, skip);
}

QString Functions::ReadField(const Cursor& cursor, std::string_view column) const {
  return cursor.ReadField(column);
}

std::string_view Functions::ReadFieldUtf8(const Cursor& cursor, std::string_view column) const {
  return cursor.ReadFieldUtf8(column);
}

std::shared_ptr<const text::TextColumn> Functions::ColumnTexts(const Cursor& cursor,
                                                               std::string_view column) const {
  return cursor.ColumnTexts(column);
}

std::shared_ptr<const text::TextColumn> Functions::LatestColumnTexts(std::string_view column) {
  std::shared_ptr<const DirectorySnapshot> snapshot = DirConnection().SnapshotForOpen();
  const std::optional<std::size_t> index = snapshot->Table().FindColumn(column);
  if (!index) {
    throw StoreError(StoreErrorCause::NoSuchColumn, snapshot->FilePath(),
                     "the table has no column " + std::string(column));
  }
  // Written store::ColumnTexts because the bare name would find the member function here. The
  // shared table is passed on so that the values outlive the local snapshot.
  return std::make_shared<const store::ColumnTexts>(snapshot->SharedTable(), *index, std::nullopt);
}

// Before a connection exists nothing has been read, so there is no problem to report, and asking
// does not create one.
std::optional<StoreError> Functions::Problem() const {
  if (!impl_->connection) return std::nullopt;
  return impl_->connection->Problem();
}

}  // namespace store
