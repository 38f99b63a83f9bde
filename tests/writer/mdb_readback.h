// Reading a written file back the way the program will: through libmdb's C
// API (values, NULL vs empty text, row count, column names and types), and
// through mdbtools' own commands.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mkdb_test {

using Value = std::optional<std::string>;

struct ReadBack {
  std::vector<std::string> columnNames;
  std::vector<int> columnTypes;  // libmdb's type codes (MDB_TEXT ...)
  unsigned rowCountInDefinition = 0;
  std::vector<std::vector<Value>> rows;
};

// Opens the file with libmdb, with the Jet 3 charset and output-charset
// overrides cleared, dates as "%Y-%m-%d %H:%M:%S". Fails the test (and
// returns nothing) when libmdb cannot open the file or the table.
std::optional<ReadBack> readTable(const std::filesystem::path& file,
                                  const std::string& table = "tel");

// Streams the rows instead of keeping them (for very large tables); the
// result then has no rows. Returns nothing when the file cannot be read.
std::optional<ReadBack> visitRows(const std::filesystem::path& file, const std::string& table,
                                  const std::function<void(const std::vector<Value>&)>& visit);

// Runs mdb-export (dates as "%Y-%m-%d %H:%M:%S") and hands over each line
// of its output without the line break; returns its exit status.
int forEachExportLine(const std::filesystem::path& file,
                      const std::function<void(const std::string&)>& visit);

// The standard output of a command, and its exit status.
struct CommandResult {
  int status = -1;
  std::string output;
  std::string errors;
};
CommandResult runCommand(const std::vector<std::string>& arguments);

CommandResult mdbExport(const std::filesystem::path& file, const std::string& table = "tel");
long mdbCount(const std::filesystem::path& file, const std::string& table = "tel");

}  // namespace mkdb_test
