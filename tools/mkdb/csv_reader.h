// RFC 4180 records read one at a time from UTF-8 text, without copying
// fields that need no unescaping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdb/row_encoder.h"

namespace tools::mkdb {

class CsvReader {
 public:
  // A leading UTF-8 byte-order mark is skipped.
  explicit CsvReader(std::string_view text);

  // Names used for the fields of later records in error messages.
  void setColumnNames(std::vector<std::string> names) { names_ = std::move(names); }

  // Reads the next record; false at the end (blank lines at the very end
  // are not records). The fields stay valid until the next call. An
  // unquoted empty field is NULL, a quoted one the empty text. Throws
  // InputError on malformed quoting.
  bool next();
  const std::vector<CellView>& fields() const { return fields_; }
  int line() const { return recordLine_; }  // where the record starts

 private:
  bool onlyLineBreaksLeft() const;
  void readQuoted();
  void readUnquoted();
  [[noreturn]] void fail(const std::string& reason, int line) const;

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  int recordLine_ = 0;
  std::vector<std::string> names_;
  std::vector<CellView> fields_;
  // Unescaped quoted fields are kept here; a field's view is pointed at it
  // once the record is complete (the buffer may move while it grows).
  std::string unescaped_;
  struct Pending {
    std::size_t field;
    std::size_t offset;
    std::size_t length;
  };
  std::vector<Pending> pending_;
};

}  // namespace tools::mkdb
