// Files with a password: a Jet 3 or Jet 4 file's database password, an ACE
// file's agile encryption. Without a password each is refused with its own
// cause before a single row is read; with the wrong one it is refused as
// such; with the right one it reads, in one reader or in shares, each
// reader given the password through its pipe. A damaged encryption header
// is refused as damaged, with or without a password.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/reading/read_directory.h"
#include "store/reading/reader_password.h"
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
const std::vector<std::vector<std::string>> kPeopleRows = {{"Omar", "0501"}, {"زيد", "0503"}};

std::string Written(const testsupport::TemporaryFolder& folder,
                    const tools::mkdb::WriteOptions& options) {
  return readertest::WriteDirectory(folder, "dir.mdb", kPeople, options);
}

store::reading::ReadRequest WithPassword(const std::string& path,
                                         const std::optional<std::string>& password,
                                         const std::string& table = "tel",
                                         std::uint32_t shares = 1) {
  store::reading::ReadRequest request = readertest::RequestFor(path);
  request.tableName = table;
  request.shares = shares;
  if (password) request.password = std::make_shared<store::reading::ReaderPassword>(*password);
  return request;
}

std::vector<std::vector<std::string>> RowsOf(const store::DirectoryTable& table) {
  std::vector<std::vector<std::string>> rows(table.RowCount());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
      rows[r].emplace_back(table.Cell(r, c).value_or("NULL"));
    }
  }
  return rows;
}

// The cause the read fails with, or std::nullopt when it reads.
std::optional<StoreErrorCause> FailureOf(const store::reading::ReadRequest& request,
                                         std::string* detail = nullptr) {
  try {
    store::reading::ReadDirectoryFile(request);
    return std::nullopt;
  } catch (const StoreError& e) {
    if (detail) *detail = e.Detail();
    return e.Cause();
  }
}

void ExpectRefused(const std::string& path, StoreErrorCause cause, const char* detail) {
  std::string said;
  EXPECT_EQ(FailureOf(WithPassword(path, std::nullopt), &said), cause) << said;
  EXPECT_NE(said.find(detail), std::string::npos) << said;
  const jettest::ReaderOutput out = jettest::RunReader(path);
  EXPECT_TRUE(out.names.empty() && out.rows.empty()) << "nothing of the file is sent";
}

TEST(PasswordProtectedFile, Jet4AndJet3OpenWithTheirPasswordOnly) {
  struct Case {
    tools::mkdb::JetVersion version;
    const char* password;
    std::vector<const char*> wrong;
  };
  const Case cases[] = {
      {tools::mkdb::JetVersion::Jet4, "s", {"S", "", "s "}},
      {tools::mkdb::JetVersion::Jet4, "twenty-characters-!!", {"twenty-characters-!", "twenty"}},
      {tools::mkdb::JetVersion::Jet4, "كلمة سر", {"كلمه سر", "كلمة"}},
      {tools::mkdb::JetVersion::Jet3, "secret", {"Secret", "secret1"}},
  };
  for (const Case& c : cases) {
    testsupport::TemporaryFolder folder;
    tools::mkdb::WriteOptions options;
    options.version = c.version;
    options.codePage = 1256;
    options.password = c.password;
    SCOPED_TRACE(std::string(c.version == tools::mkdb::JetVersion::Jet3 ? "Jet 3" : "Jet 4") +
                 ", password " + c.password);
    const std::string path = Written(folder, options);
    ExpectRefused(path, StoreErrorCause::PasswordProtected, "has a password");
    for (const char* wrong : c.wrong) {
      EXPECT_EQ(FailureOf(WithPassword(path, wrong)), StoreErrorCause::WrongPassword) << wrong;
    }
    for (const std::uint32_t shares : {1u, 3u}) {
      EXPECT_EQ(
          RowsOf(store::reading::ReadDirectoryFile(WithPassword(path, c.password, "tel", shares))),
          kPeopleRows)
          << shares << " shares";
    }
  }
}

// A password given for a file that has none is not looked at.
TEST(PasswordProtectedFile, AFileWithoutPasswordReadsWhateverIsGiven) {
  testsupport::TemporaryFolder folder;
  const std::string path = Written(folder, {});
  for (const std::optional<std::string>& given : {std::optional<std::string>(), {"anything"}}) {
    EXPECT_EQ(RowsOf(store::reading::ReadDirectoryFile(WithPassword(path, given))), kPeopleRows);
  }
}

// The Access-written files of ../shared, and what their tables hold.
struct AccessFile {
  const char* file;
  const char* table;
  const char* password;
  StoreErrorCause withoutPassword;
  std::vector<std::vector<std::string>> rows;
};

TEST(PasswordProtectedFile, AccessWrittenFilesOpenWithTheirPassword) {
  const std::string folder = jettest::RealAccessFolder();
  if (folder.empty()) GTEST_SKIP() << "no folder of real Access files on this machine";
  const AccessFile files[] = {
      {"V2003_with-password.mdb",
       "Table1",
       "password",
       StoreErrorCause::PasswordProtected,
       {{"1", "One"}, {"2", "Two"}, {"3", "Three"}}},
      {"office-agile-4.4.accdb",
       "Table1",
       "password",
       StoreErrorCause::Encrypted,
       {{"1", "One"}, {"2", "Two"}, {"3", "Three"}}},
      {"db2013-enc.accdb",
       "Customers",
       "1234",
       StoreErrorCause::Encrypted,
       {{"1", "Test"},
        {"2", "Test2"},
        {"3", "a"},
        {"4", "NULL"},
        {"5", "c"},
        {"6", "d"},
        {"7", "f"}}},
  };
  for (const AccessFile& f : files) {
    SCOPED_TRACE(f.file);
    const std::string path = folder + "/" + f.file;
    EXPECT_EQ(FailureOf(WithPassword(path, std::nullopt, f.table)), f.withoutPassword);
    EXPECT_EQ(FailureOf(WithPassword(path, "Password", f.table)), StoreErrorCause::WrongPassword);
    for (const std::uint32_t shares : {1u, 2u}) {
      EXPECT_EQ(RowsOf(store::reading::ReadDirectoryFile(
                    WithPassword(path, f.password, f.table, shares))),
                f.rows)
          << shares << " shares";
    }
  }
}

TEST(PasswordProtectedFile, AnEncryptedAceFileWithoutItsHeaderIsDamaged) {
  testsupport::TemporaryFolder folder;
  const std::string path = Written(folder, {});
  jettest::MakeEncryptedAceHeader(path);
  ExpectRefused(path, StoreErrorCause::Damaged, "encryption header is damaged");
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
