// Files the program has no password for: a Jet 3 or Jet 4 file with a
// database password, an encrypted ACE file. Each is refused with its own
// cause before a single row is read; a Jet 4 file without a password, whose
// header still holds the creation date's mask, reads. So does a file whose
// pages Access encoded without a password.
#include <gtest/gtest.h>

#include <string>

#include "store/reading/read_directory.h"
#include "store/store_error.h"
#include "tests/jet/header_fixtures.h"
#include "tests/jet/reader_output.h"
#include "tests/reader/test_files.h"
#include "tests/writer/mdb_readback.h"
#include "tools/mkdb/mkdb.h"

namespace {

using store::StoreError;
using store::StoreErrorCause;

const char kPeople[] = "Name,Mobile\nOmar,0501\nزيد,0503\n";

std::string Written(const testsupport::TemporaryFolder& folder,
                    const tools::mkdb::WriteOptions& options) {
  return readertest::WriteDirectory(folder, "dir.mdb", kPeople, options);
}

void ExpectRefused(const std::string& path, StoreErrorCause cause, const char* detail) {
  try {
    const store::DirectoryTable table =
        store::reading::ReadDirectoryFile(readertest::RequestFor(path));
    ADD_FAILURE() << "read " << table.RowCount() << " rows";
  } catch (const StoreError& e) {
    EXPECT_EQ(e.Cause(), cause) << e.what();
    EXPECT_NE(e.Detail().find(detail), std::string::npos) << e.what();
  }
  const jettest::ReaderOutput out = jettest::RunReader(path);
  EXPECT_TRUE(out.names.empty() && out.rows.empty()) << "nothing of the file is sent";
}

TEST(PasswordProtectedFile, Jet4AndJet3AreRefused) {
  for (const tools::mkdb::JetVersion version :
       {tools::mkdb::JetVersion::Jet4, tools::mkdb::JetVersion::Jet3}) {
    for (const char* password : {"s", "secret", "twenty-characters-!!"}) {
      testsupport::TemporaryFolder folder;
      tools::mkdb::WriteOptions options;
      options.version = version;
      options.codePage = 1256;
      options.password = password;
      SCOPED_TRACE(std::string(version == tools::mkdb::JetVersion::Jet3 ? "Jet 3" : "Jet 4") +
                   ", password " + password);
      ExpectRefused(Written(folder, options), StoreErrorCause::PasswordProtected, "has a password");
    }
  }
}

TEST(PasswordProtectedFile, AnEncryptedAceFileIsRefused) {
  testsupport::TemporaryFolder folder;
  const std::string path = Written(folder, {});
  jettest::MakeEncryptedAceHeader(path);
  ExpectRefused(path, StoreErrorCause::Encrypted, "encrypted");
}

// The password field of a Jet 4 file without a password holds the creation
// date's mask, not zeros: a test of the raw bytes would refuse it.
TEST(PasswordProtectedFile, AMaskedEmptyPasswordReads) {
  testsupport::TemporaryFolder folder;
  const std::string path = Written(folder, {});
  const store::DirectoryTable table =
      store::reading::ReadDirectoryFile(readertest::RequestFor(path));
  EXPECT_EQ(table.RowCount(), 2u);
}

TEST(PasswordProtectedFile, PagesEncodedWithoutPasswordReadAsLibmdbReadsThem) {
  testsupport::TemporaryFolder folder;
  const std::string path = Written(folder, {});
  jettest::EncodePages(path, 0x1A2B3C4D);
  const jettest::ReaderOutput ours = jettest::RunReader(path);
  ASSERT_EQ(ours.failure, 0) << ours.reason;
  const auto theirs = mkdb_test::readTable(path);
  ASSERT_TRUE(theirs);
  EXPECT_EQ(ours.rows, theirs->rows);
  EXPECT_EQ(ours.rows.size(), 2u);
}

}  // namespace
