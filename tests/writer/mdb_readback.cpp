/*
 * Reads written databases back for the tests in two ways: in this process through libmdb, and by
 * running mdbtools programs as children. The libmdb path opens the file, finds the table, copies
 * its column data and passes each row to a callback; collecting all rows is a thin layer over
 * that. The command path forks, collects both output streams until they close, and only then waits
 * for the exit status. Both paths clear the same two environment variables first, so that the file
 * alone decides how its text is decoded.
 */
#include "tests/writer/mdb_readback.h"

// mdbtools.h includes glib.h inside its own extern "C".
#include <glib.h>
#include <gtest/gtest.h>
#include <mdbtools.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace mkdb_test {

namespace {

// Row by row with NULL told apart from the empty text: bound values report
// length 0 for both, so the row is cracked again to read its null flags.
void readRows(MdbHandle* mdb, MdbTableDef* table,
              const std::function<void(const std::vector<Value>&)>& visit) {
  const unsigned columns = table->num_cols;
  std::vector<std::vector<char>> buffers(columns, std::vector<char>(mdb->bind_size));
  std::vector<int> lengths(columns);
  // libmdb numbers bound columns from 1 and keeps these addresses, so neither the buffers nor the
  // lengths may be resized while rows are fetched.
  for (unsigned i = 0; i < columns; ++i)
    mdb_bind_column(table, static_cast<int>(i + 1), buffers[i].data(), &lengths[i]);
  std::vector<MdbField> fields(columns);
  std::vector<Value> row(columns);
  mdb_rewind_table(table);
  while (mdb_fetch_row(table)) {
    int start = 0;
    size_t length = 0;
    // The fetch has already moved cur_row past the row it delivered, hence the minus one.
    mdb_find_row(mdb, static_cast<int>(table->cur_row) - 1, &start, &length);
    // The upper bits of a row's start are flags; the mask keeps the 13-bit offset within the page.
    mdb_crack_row(table, start & 0x1FFF, length, fields.data());
    for (unsigned i = 0; i < columns; ++i) {
      // The row object is reused, so a NULL must clear what the previous row left there.
      if (fields[i].is_null)
        row[i].reset();
      else
        row[i].emplace(buffers[i].data(), static_cast<std::size_t>(lengths[i]));
    }
    // The callback gets a reference to that reused row and must copy whatever it wants to keep.
    visit(row);
  }
}

// Drains both pipes together, so a chatty stderr cannot stall the child.
void readBoth(int outFd, int errFd, std::string& out, std::string& err) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open = 2;
  char chunk[65536];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      // A closed pipe also sets revents, so it is read once more and gives 0, which ends that
      // stream.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t got = ::read(fds[i].fd, chunk, sizeof chunk);
      if (got <= 0) {
        // poll skips entries with a negative descriptor, so the other pipe can go on alone.
        fds[i].fd = -1;
        --open;
      } else {
        sinks[i]->append(chunk, static_cast<std::size_t>(got));
      }
    }
  }
}

}  // namespace

std::optional<ReadBack> readTable(const std::filesystem::path& file, const std::string& name) {
  std::vector<std::vector<Value>> rows;
  auto result = visitRows(file, name, [&](const std::vector<Value>& row) { rows.push_back(row); });
  if (result) result->rows = std::move(rows);
  return result;
}

// Failures are recorded with ADD_FAILURE because FAIL returns without a value and cannot be used
// here. Once the file is open, every branch reaches the single mdb_close; the table is freed
// before it.
std::optional<ReadBack> visitRows(const std::filesystem::path& file, const std::string& name,
                                  const std::function<void(const std::vector<Value>&)>& visit) {
  unsetenv("MDB_JET3_CHARSET");
  unsetenv("MDBICONV");
  MdbHandle* mdb = mdb_open(file.c_str(), MDB_NOFLAGS);
  if (mdb == nullptr) {
    ADD_FAILURE() << "libmdb cannot open " << file;
    return std::nullopt;
  }
  mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
  std::optional<ReadBack> result;
  MdbTableDef* table = nullptr;
  if (mdb_read_catalog(mdb, MDB_TABLE) == nullptr) {
    ADD_FAILURE() << "libmdb cannot read the catalog of " << file;
  } else if ((table = mdb_read_table_by_name(mdb, const_cast<char*>(name.c_str()), MDB_TABLE)) ==
             nullptr) {
    ADD_FAILURE() << "libmdb finds no table " << name << " in " << file;
  } else {
    result.emplace();
    mdb_read_columns(table);
    for (unsigned i = 0; i < table->num_cols; ++i) {
      auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
      result->columnNames.emplace_back(column->name);
      result->columnTypes.push_back(column->col_type);
    }
    // This is the count stored in the table definition, independent of the rows visited, so tests
    // can compare the two.
    result->rowCountInDefinition = table->num_rows;
    readRows(mdb, table, visit);
    mdb_free_tabledef(table);
  }
  mdb_close(mdb);
  return result;
}

// arguments[0] must be a path, since execv does not search PATH. A status of -1 means that the
// pipes could not be made or the child did not exit normally; 127 also stands for a failed execv.
CommandResult runCommand(const std::vector<std::string>& arguments) {
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]), close(out[1]), close(err[0]), close(err[1]);
    unsetenv("MDB_JET3_CHARSET");
    unsetenv("MDBICONV");
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // _exit skips the exit handlers and stream buffers copied from the test process, which would
    // otherwise run or be written twice.
    _exit(127);
  }
  // The parent must drop its write ends, or the reads would never see the end of the output.
  close(out[1]);
  close(err[1]);
  CommandResult result;
  // Reading comes before waitpid because a child with more output than a pipe holds would block
  // and never exit.
  readBoth(out[0], err[0], result.output, result.errors);
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

CommandResult mdbExport(const std::filesystem::path& file, const std::string& table) {
  return runCommand({MDB_EXPORT_PATH, "-T", "%Y-%m-%d %H:%M:%S", file.string(), table});
}

// Streams the output instead of holding it all, as mdbExport does. The -H option leaves out the
// header, so a row gives one line unless a value contains a line break.
int forEachExportLine(const std::filesystem::path& file,
                      const std::function<void(const std::string&)>& visit) {
  unsetenv("MDB_JET3_CHARSET");
  unsetenv("MDBICONV");
  const std::string command =
      std::string(MDB_EXPORT_PATH) + " -H -T '%Y-%m-%d %H:%M:%S' '" + file.string() + "' tel";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char* line = nullptr;
  size_t capacity = 0;
  ssize_t length = 0;
  std::string text;
  // A row whose one value is NULL still arrives as a line break of length 1, so it is visited as
  // an empty string and counted. getline reuses and grows one buffer, freed after the loop.
  while ((length = getline(&line, &capacity, pipe)) > 0) {
    text.assign(line, static_cast<std::size_t>(length));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    visit(text);
  }
  free(line);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns -1 when the command fails, so a failure cannot be mistaken for an empty table.
long mdbCount(const std::filesystem::path& file, const std::string& table) {
  const CommandResult result = runCommand({MDB_COUNT_PATH, file.string(), table});
  if (result.status != 0) return -1;
  return std::strtol(result.output.c_str(), nullptr, 10);
}

}  // namespace mkdb_test
