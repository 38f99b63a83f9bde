// The directory-file writer: turns a table of text values into a Jet 4 (or
// Jet 3) .mdb file holding one table. Tests, benchmarks and the
// marvelan-mkdb command all go through this header.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tools::mkdb {

enum class ColumnType { Text, Long, Double, Date, Memo };

struct ColumnSpec {
  std::string name;
  ColumnType type = ColumnType::Text;
};

// A cell as UTF-8 text; std::nullopt is NULL. Long and Double cells hold the
// number in C notation ("42", "-3.5"); Date cells "YYYY-MM-DD" or
// "YYYY-MM-DD HH:MM:SS".
using Cell = std::optional<std::string>;

struct TableData {
  std::string name = "tel";
  std::vector<ColumnSpec> columns;
  std::vector<std::vector<Cell>> rows;
  // The CSV line each row starts on (parseCsv fills it). May be left empty;
  // errors then name the row by its 1-based number instead of a line.
  std::vector<int> rowLines;
};

// Ace: the format of Access 2010's .accdb, which our readers read as Jet 4's.
enum class JetVersion { Jet4, Jet3, Ace };

struct WriteOptions {
  JetVersion version = JetVersion::Jet4;
  int codePage = 1252;  // only Jet 3 text uses it
  // Jet 4 text values in Jet's compressed form wherever it can hold them,
  // as Access writes them; otherwise plain UCS-2.
  bool compressText = false;
  // A database password, stored the way Access stores it: Jet 3 printable
  // ASCII and Jet 4 any UTF-8, at most 20 characters, masked in the header;
  // ACE up to 255 characters, the file encrypted with it (agile encryption,
  // AES-256 and SHA-512). Empty: none.
  std::string password = {};
};

// Bad input. line is 1-based (0 when it does not come from a CSV line);
// column names the column, empty when the fault is not in one.
// what() reads "line 7, column Email: <message>".
class InputError : public std::runtime_error {
 public:
  InputError(const std::string& message, int line, std::string column);
  int line() const { return line_; }
  const std::string& column() const { return column_; }
  // The message without the line and column.
  const std::string& reason() const { return reason_; }

 private:
  int line_;
  std::string column_;
  std::string reason_;
};

// RFC 4180 CSV in UTF-8, first line = column names ("Age:long" types a
// column). An unquoted empty field is NULL, a quoted empty field "" is the
// empty text. A leading UTF-8 byte-order mark is skipped. Throws InputError.
TableData parseCsv(std::string_view csvText);

// Writes the table atomically: a temporary file in the same folder, renamed
// over `path` once complete. Throws InputError for values the format cannot
// hold, std::runtime_error for I/O failures, std::invalid_argument for a
// code page iconv does not know; leaves no file behind on error (a file
// already at `path` stays as it was).
//
// Text and Memo values are UTF-8; Text holds at most 255 UTF-16 units (Jet 3:
// 255 bytes in the code page). Memos stay inside their row while it fits a
// page and go to long-value pages otherwise.
void writeMdb(const TableData& table, const std::filesystem::path& path,
              const WriteOptions& options = {});

// parseCsv + writeMdb, streamed: the rows are never all held in memory.
void writeMdbFromCsv(std::string_view csvText, const std::filesystem::path& path,
                     const WriteOptions& options = {});

// Row-by-row writing, for generated tables too large to hold as TableData
// (benchmarks, million-row fixtures). Pages are streamed to a temporary file
// in the folder of `path`; commit() renames it over `path`. Destroying the
// writer without commit() removes the temporary file. Throws like writeMdb;
// after a throw from addRow() the writer can only be destroyed.
class TableWriter {
 public:
  TableWriter(const std::filesystem::path& path, const std::vector<ColumnSpec>& columns,
              const WriteOptions& options = {}, const std::string& tableName = "tel");
  ~TableWriter();
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  // One cell per column, in column order. line names the row in errors
  // (0: the row is named by its number).
  void addRow(std::span<const Cell> cells, int line = 0);
  void commit();

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tools::mkdb
