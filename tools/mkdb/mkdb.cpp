// The public entry points: CSV to table, table to file.
#include "tools/mkdb/mkdb.h"

#include "tools/mkdb/column_header.h"
#include "tools/mkdb/csv_reader.h"
#include "tools/mkdb/jet_writer.h"

namespace tools::mkdb {

namespace {

constexpr int kHeaderLine = 1;

std::string locate(const std::string& message, int line, const std::string& column) {
  std::string where;
  if (line > 0) where = "line " + std::to_string(line);
  if (!column.empty()) where += (where.empty() ? "column " : ", column ") + column;
  return where.empty() ? message : where + ": " + message;
}

// Takes the first record as the header, so it has to run before the caller's loop reads any rows.
std::vector<ColumnSpec> readHeader(CsvReader& reader) {
  if (!reader.next()) throw InputError("the CSV is empty (no header line)", kHeaderLine, "");
  std::vector<ColumnSpec> columns;
  std::vector<std::string> names;
  for (const CellView& field : reader.fields()) {
    columns.push_back(parseColumnHeader(field.text, kHeaderLine));
    names.push_back(columns.back().name);
  }
  reader.setColumnNames(std::move(names));
  return columns;
}

// RowEncoder reads cells by column number without checking bounds, so a short or long record is
// turned away here, before it becomes a row.
void checkFieldCount(const CsvReader& reader, std::size_t columns) {
  const std::size_t fields = reader.fields().size();
  if (fields != columns)
    throw InputError(std::to_string(fields) + (fields == 1 ? " field" : " fields") +
                         "; the header has " + std::to_string(columns),
                     reader.line(), "");
}

}  // namespace

// The base class is initialised before the members, so locate() still sees column intact before it
// is moved into column_.
InputError::InputError(const std::string& message, int line, std::string column)
    : std::runtime_error(locate(message, line, column)),
      line_(line),
      column_(std::move(column)),
      reason_(message) {}

TableData parseCsv(std::string_view csvText) {
  CsvReader reader(csvText);
  TableData table;
  table.columns = readHeader(reader);
  while (reader.next()) {
    checkFieldCount(reader, table.columns.size());
    std::vector<Cell>& row = table.rows.emplace_back();
    row.reserve(reader.fields().size());
    // The reader's fields are only views, so the text is copied to let the table outlive the
    // reader and its input.
    for (const CellView& field : reader.fields())
      row.push_back(field.null ? Cell() : Cell(std::string(field.text)));
    // Kept in step with rows: writeMdb() looks up the line of row r at index r.
    table.rowLines.push_back(reader.line());
  }
  return table;
}

void writeMdb(const TableData& table, const std::filesystem::path& path,
              const WriteOptions& options) {
  // Row lines are the sign that the table came from a CSV. A table without them, even a parsed CSV
  // holding nothing but a header, passes 0.
  const int headerLine = table.rowLines.empty() ? 0 : kHeaderLine;
  TableWriter::Impl writer(path, table.columns, options, table.name, headerLine);
  for (std::size_t r = 0; r < table.rows.size(); ++r)
    writer.addRow(std::span<const Cell>(table.rows[r]),
                  r < table.rowLines.size() ? table.rowLines[r] : 0);
  writer.commit();
}

void writeMdbFromCsv(std::string_view csvText, const std::filesystem::path& path,
                     const WriteOptions& options) {
  CsvReader reader(csvText);
  const std::vector<ColumnSpec> columns = readHeader(reader);
  // The same table name as the default in TableData, so this path and parseCsv() followed by
  // writeMdb() name the table alike.
  TableWriter::Impl writer(path, columns, options, "tel", kHeaderLine);
  while (reader.next()) {
    checkFieldCount(reader, columns.size());
    // The views go straight to the writer and no Cell is built, which keeps memory use independent
    // of the row count here.
    writer.addRow(reader.fields(), reader.line());
  }
  writer.commit();
}

TableWriter::TableWriter(const std::filesystem::path& path, const std::vector<ColumnSpec>& columns,
                         const WriteOptions& options, const std::string& tableName)
    : impl_(std::make_unique<Impl>(path, columns, options, tableName, 0)) {}

// Defined here because deleting through the unique_ptr needs the complete Impl, which the header
// only declares.
TableWriter::~TableWriter() = default;

void TableWriter::addRow(std::span<const Cell> cells, int line) {
  impl_->addRow(cells, line);
}

void TableWriter::commit() {
  impl_->commit();
}

}  // namespace tools::mkdb
