/*
 * Puts a database into a test's own folder and reads it back through the store. Write, WriteBytes
 * and MakeFunctions all work from the same Folder(), so the store opens the file just written.
 * ReadToEnd and ErrorOf turn its rows and errors into values a test can compare.
 */
#include "directory_folder.h"

#include <gtest/gtest.h>

#include <QFile>

#include "tools/mkdb/mkdb.h"
#include "window/directory_setup.h"

namespace store::testing {

std::filesystem::path DirectoryFolder::FilePath() const {
  return std::filesystem::path(QFile::encodeName(DirectoryFilePath(Folder())).toStdString());
}

void DirectoryFolder::Write(std::string_view csv, const tools::mkdb::WriteOptions& options) const {
  tools::mkdb::writeMdbFromCsv(csv, FilePath(), options);
}

void DirectoryFolder::WriteBytes(std::string_view bytes) const {
  QFile file(DirectoryFilePath(Folder()));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

QString RealReaderProgram() {
  return QStringLiteral(MARVELAN_READER_PATH);
}

std::unique_ptr<Functions> DirectoryFolder::MakeFunctions(const QString& readerProgram) const {
  return std::make_unique<Functions>(window::DirectorySetup(
      Folder(), readerProgram.isEmpty() ? RealReaderProgram() : readerProgram));
}

std::vector<std::optional<QString>> ReadToEnd(Functions& store, Cursor& cursor,
                                              std::string_view column) {
  std::vector<std::optional<QString>> values;
  while (!store.AtEnd(cursor)) {
    try {
      values.emplace_back(store.ReadField(cursor, column));
    } catch (const StoreError& e) {
      EXPECT_EQ(e.Cause(), StoreErrorCause::NullValue) << e.what();
      values.emplace_back(std::nullopt);
    }
    // Outside the try, so that a NULL advances the cursor too; otherwise the loop would never end.
    store.MoveNext(cursor);
  }
  return values;
}

StoreError ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const StoreError& e) {
    return e;
  }
  // A missing throw is recorded as a failure, but a StoreError is still returned so that callers
  // can go on to read its Cause().
  ADD_FAILURE() << "no StoreError was thrown";
  return StoreError(StoreErrorCause::Unreadable, "", "(nothing thrown)");
}

}  // namespace store::testing
