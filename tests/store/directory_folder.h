// A program folder of its own for one test: dalvorin.mdb is written into it
// by our writer, and a Functions reads it through the real marvelan-reader.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "store/cursor.h"
#include "store/functions.h"
#include "store/store_error.h"
#include "tests/support/qt_printing.h"
#include "tests/support/temporary_folder.h"
#include "tools/mkdb/mkdb.h"

namespace store::testing {

class DirectoryFolder {
 public:
  QString Folder() const { return QString::fromStdString(dir_.Path()); }
  std::filesystem::path FilePath() const;

  // Writes dalvorin.mdb from CSV (first line the column names), replacing
  // any file there in one rename.
  void Write(std::string_view csv, const tools::mkdb::WriteOptions& options = {}) const;
  // Writes a file that is not a database at all, in place.
  void WriteBytes(std::string_view bytes) const;

  // `readerProgram` empty: the real marvelan-reader of this build.
  std::unique_ptr<Functions> MakeFunctions(const QString& readerProgram = {}) const;

 private:
  testsupport::TemporaryFolder dir_;
};

QString RealReaderProgram();

// `column` of every row from the cursor's current row to its end; NULL
// reads as std::nullopt.
std::vector<std::optional<QString>> ReadToEnd(Functions& store, Cursor& cursor,
                                              std::string_view column);

// Runs `operation`, which must throw StoreError, and returns what it threw.
StoreError ErrorOf(const std::function<void()>& operation);

}  // namespace store::testing
