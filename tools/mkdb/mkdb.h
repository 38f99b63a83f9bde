// The directory-file writer: turns a table of text values into a Jet 4 (or
// Jet 3) .mdb file holding one table. Tests, benchmarks and the
// marvelan-mkdb command all go through this header.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mkdb {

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
};

enum class JetVersion { Jet4, Jet3 };

struct WriteOptions {
  JetVersion version = JetVersion::Jet4;
  int codePage = 1252;  // only Jet 3 text uses it
};

// Bad input. line is 1-based (0 when it does not come from a CSV line);
// column names the column, empty when the fault is not in one.
class InputError : public std::runtime_error {
 public:
  InputError(const std::string& message, int line, std::string column);
  int line() const { return line_; }
  const std::string& column() const { return column_; }

 private:
  int line_;
  std::string column_;
};

// RFC 4180 CSV in UTF-8, first line = column names ("Age:long" types a
// column). An unquoted empty field is NULL, a quoted empty field "" is the
// empty text. Throws InputError.
TableData parseCsv(std::string_view csvText);

// Writes the table atomically: a temporary file in the same folder, renamed
// over `path` once complete. Throws InputError for values the format cannot
// hold, std::runtime_error for I/O failures; leaves no file behind on error.
void writeMdb(const TableData& table, const std::filesystem::path& path,
              const WriteOptions& options = {});

// parseCsv + writeMdb.
void writeMdbFromCsv(std::string_view csvText, const std::filesystem::path& path,
                     const WriteOptions& options = {});

}  // namespace mkdb
