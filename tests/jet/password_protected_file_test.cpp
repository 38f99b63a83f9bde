// Files with a password: a Jet 3 or Jet 4 file's database password, an ACE
// file's agile encryption. Without a password each is refused with its own
// cause before a single row is read; with the wrong one it is refused as
// such; with the right one it reads, in one reader or in shares, each
// reader given the password through its pipe. A damaged encryption header
// is refused as damaged, with or without a password.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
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

// One name is in Latin letters and one in Arabic, so a read that opens the file but decodes its
// text wrongly still fails the comparison with kPeopleRows.
const char kPeople[] = "Name,Mobile\nOmar,0501\nزيد,0503\n";
const std::vector<std::vector<std::string>> kPeopleRows = {{"Omar", "0501"}, {"زيد", "0503"}};

std::string Written(const testsupport::TemporaryFolder& folder,
                    const tools::mkdb::WriteOptions& options) {
  return readertest::WriteDirectory(folder, "dir.mdb", kPeople, options);
}

// std::nullopt leaves the request as RequestFor made it, while an empty string is still handed
// over as a password. The tests need the difference: on a protected file the first must fail with
// PasswordProtected or Encrypted, the second with WrongPassword.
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

// Copies the cells out as text, with NULL written as "NULL" so that rows compare as plain strings.
// A cell holding the word NULL would look the same.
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
  // Only a StoreError counts as a refusal; another exception passes through and fails the test.
  // When the read succeeds, `detail` is left untouched.
  try {
    store::reading::ReadDirectoryFile(request);
    return std::nullopt;
  } catch (const StoreError& e) {
    if (detail) *detail = e.Detail();
    return e.Cause();
  }
}

// Checks a refusal without a password on two paths: through the store, whose cause and detail must
// fit, and from the reader program itself, which must have sent neither column names nor rows.
// `detail` need only be a part of the message.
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
  // The wrong passwords include near misses: "S" and "Secret" differ in case alone, "s " adds a
  // space, "twenty-characters-!" has 19 of the 20 characters. A check that folds case, trims or
  // compares a prefix would let one of them in.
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
    // Jet 3 stores text in a code page, and 1256 has the Arabic letters of the second name; Jet 4
    // stores Unicode.
    options.codePage = 1256;
    options.password = c.password;
    SCOPED_TRACE(std::string(c.version == tools::mkdb::JetVersion::Jet3 ? "Jet 3" : "Jet 4") +
                 ", password " + c.password);
    const std::string path = Written(folder, options);
    ExpectRefused(path, StoreErrorCause::PasswordProtected, "has a password");
    for (const char* wrong : c.wrong) {
      EXPECT_EQ(FailureOf(WithPassword(path, wrong)), StoreErrorCause::WrongPassword) << wrong;
    }
    // With two rows and three shares at least one reader has no row to send, yet the whole read
    // must still succeed.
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
  // The real files may be absent, which skips the test rather than failing it. RealAccessPassword
  // lists the same passwords, so a change has to be made in both places.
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

std::string EncryptedAce(const testsupport::TemporaryFolder& folder, const std::string& password) {
  tools::mkdb::WriteOptions options;
  options.version = tools::mkdb::JetVersion::Ace;
  options.password = password;
  return readertest::WriteDirectory(folder, "dir.accdb", kPeople, options);
}

TEST(PasswordProtectedFile, AceFilesOpenWithTheirPasswordOnly) {
  const std::string longest(255, 'p');
  // 255 letters of two bytes each make 510 bytes, so a limit of 255 counted in bytes rather than
  // characters would cut or refuse this password.
  const std::string arabicLongest = [] {
    std::string text;
    for (int i = 0; i < 255; ++i) text += "ب";
    return text;
  }();
  const std::vector<std::string> passwords = {"password", "كلمة السر", longest, arabicLongest};
  for (const std::string& password : passwords) {
    SCOPED_TRACE("a password of " + std::to_string(password.size()) + " bytes");
    testsupport::TemporaryFolder folder;
    const std::string path = EncryptedAce(folder, password);
    ExpectRefused(path, StoreErrorCause::Encrypted, "encrypted");
    // The substr drops the last byte, not the last character: an Arabic password is left with half
    // a letter, no valid UTF-8, and must still count as wrong. For the two longest, the added "p"
    // makes 256 characters.
    for (const std::string& wrong : {std::string("Password"), std::string(""),
                                     password.substr(0, password.size() - 1), password + "p"}) {
      EXPECT_EQ(FailureOf(WithPassword(path, wrong)), StoreErrorCause::WrongPassword) << wrong;
    }
    for (const std::uint32_t shares : {1u, 3u}) {
      EXPECT_EQ(
          RowsOf(store::reading::ReadDirectoryFile(WithPassword(path, password, "tel", shares))),
          kPeopleRows)
          << shares << " shares";
    }
  }
}

// Page 0's EncryptionInfo (after its length at 0x299), changed by `edit`
// and put back with its new length.
constexpr std::size_t kInfoAt = 0x299;
// The length is two bytes, low byte first, and the info follows at 0x29B. `edit` sees the info
// alone and may grow or shrink it; the length is then written anew to match.
void EditEncryptionInfo(const std::string& path, const std::function<void(std::string&)>& edit) {
  std::string file = readertest::ReadBytes(path);
  const std::size_t length =
      std::uint8_t(file[kInfoAt]) | std::size_t(std::uint8_t(file[kInfoAt + 1])) << 8;
  std::string info = file.substr(kInfoAt + 2, length);
  edit(info);
  // The info has to stay inside page 0. A failed ASSERT returns from this function before the file
  // is written, and the caller goes on with the unedited file.
  ASSERT_LE(kInfoAt + 2 + info.size(), 4096u);
  file[kInfoAt] = char(info.size() & 0xFF);
  file[kInfoAt + 1] = char(info.size() >> 8);
  // Overwrites as many bytes as the new info has, so the file keeps its size and no later page
  // moves. Turning SHA512 into MD5 shortens the info by three bytes; the last three old bytes stay
  // behind, outside the stored length.
  file.replace(kInfoAt + 2, info.size(), info);
  readertest::WriteBytes(path, file);
}

// Changes only the first match, so an attribute that occurs again further on keeps its value
// there. The texts are moved into the returned function, which outlives this call.
std::function<void(std::string&)> Replacing(std::string from, std::string to) {
  return [from = std::move(from), to = std::move(to)](std::string& info) {
    const std::size_t at = info.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    info.replace(at, from.size(), to);
  };
}

// Each is refused before anything is decrypted, whether a password is
// given or not: the user is not asked for the password of a file that
// cannot be read with it.
TEST(PasswordProtectedFile, ADamagedEncryptionHeaderIsRefusedAsDamaged) {
  struct Case {
    const char* name;
    std::function<void(std::string& file)> damage;  // page 0's bytes, edited in place
    StoreErrorCause cause;
    const char* detail;
  };
  // Changes the stored length and leaves the info as it was. 0xFFFF puts the end at 0x29B + 65535,
  // far past the 4096 bytes of page 0.
  const auto length = [](unsigned value) {
    return [value](std::string& file) {
      file[kInfoAt] = char(value & 0xFF);
      file[kInfoAt + 1] = char(value >> 8);
    };
  };
  // The info begins with two-byte version numbers, major then minor, 4 and 4 for agile encryption.
  // Writing 9 at kInfoAt + 2 therefore gives 9.4, and writing 2 at kInfoAt + 4 gives 4.2, the
  // standard kind.
  const Case cases[] = {
      {"a length past page 0", length(0xFFFF), StoreErrorCause::Damaged, "runs past page 0"},
      {"a length of 3", length(3), StoreErrorCause::Damaged, "too short"},
      {"XML cut in mid-element", length(400), StoreErrorCause::Damaged, "cut short"},
      {"an unknown version", [](std::string& f) { f[kInfoAt + 2] = 9; }, StoreErrorCause::Damaged,
       "unknown version 9.4"},
      {"Access 2007's standard encryption", [](std::string& f) { f[kInfoAt + 4] = 2; },
       StoreErrorCause::EncryptionUnsupported, "standard encryption of Access 2007"},
  };
  struct XmlCase {
    const char* name;
    std::function<void(std::string&)> edit;
    StoreErrorCause cause;
    const char* detail;
  };
  // 10000001 is one above ten million. The short key value closes its attribute early and hands
  // the old value to an attribute `x`, so the XML stays well formed and only the key's length is
  // wrong.
  const XmlCase xmlCases[] = {
      {"no keyData", Replacing("<keyData ", "<keyDada "), StoreErrorCause::Damaged,
       "has no keyData"},
      {"a salt that is not base64", Replacing("saltValue=\"", "saltValue=\"*"),
       StoreErrorCause::Damaged, "saltValue is not base64"},
      {"a spin count past ten million", Replacing("spinCount=\"100000\"", "spinCount=\"10000001\""),
       StoreErrorCause::Damaged, "spinCount is out of range"},
      {"a salt of the wrong size", Replacing("saltSize=\"16\"", "saltSize=\"17\""),
       StoreErrorCause::Damaged, "saltValue is not saltSize long"},
      {"a key value cut short",
       Replacing("encryptedKeyValue=\"", "encryptedKeyValue=\"AAAAAAAAAAAAAAAAAAAAAA==\" x=\""),
       StoreErrorCause::Damaged, "shorter than what it holds"},
      {"a hash not read here", Replacing("hashAlgorithm=\"SHA512\"", "hashAlgorithm=\"MD5\""),
       StoreErrorCause::EncryptionUnsupported, "hash MD5"},
      {"a key size AES has not", Replacing("keyBits=\"256\"", "keyBits=\"100\""),
       StoreErrorCause::EncryptionUnsupported, "AES of 100 bits"},
  };
  // Tries each file with no password and with "password", the right one for these files, so the
  // refusal cannot come from a wrong password.
  const auto check = [](const std::string& path, StoreErrorCause cause, const char* detail) {
    for (const std::optional<std::string>& given :
         {std::optional<std::string>(), std::optional<std::string>("password")}) {
      std::string said;
      EXPECT_EQ(FailureOf(WithPassword(path, given), &said), cause) << said;
      EXPECT_NE(said.find(detail), std::string::npos) << said;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TemporaryFolder folder;
    const std::string path = EncryptedAce(folder, "password");
    std::string file = readertest::ReadBytes(path);
    c.damage(file);
    readertest::WriteBytes(path, file);
    check(path, c.cause, c.detail);
  }
  for (const XmlCase& c : xmlCases) {
    SCOPED_TRACE(c.name);
    testsupport::TemporaryFolder folder;
    const std::string path = EncryptedAce(folder, "password");
    EditEncryptionInfo(path, c.edit);
    check(path, c.cause, c.detail);
  }
}

// Other users may read a process's arguments and environment: the password
// is only in the pipe at fd 4, which holds it whole, for each share's reader.
TEST(PasswordProtectedFile, ThePasswordReachesEachReaderThroughItsPipeOnly) {
  testsupport::TemporaryFolder folder;
  const std::string path = Written(folder, {});
  const std::string password = "سرّ-pass 1";
  const std::string record = (folder.Path() / "record").string();
  // The recorder learns from this variable where to write, and it inherits the environment of this
  // process, so the variable has to be set before the read starts.
  ASSERT_EQ(setenv("MARVELAN_RECORD", record.c_str(), 1), 0);
  // Keeps the default of one share: the recorder opens its file with "w", so a second reader would
  // overwrite what the first wrote.
  store::reading::ReadRequest request = WithPassword(path, password);
  request.readerProgram = PASSWORD_RECORDER;
  EXPECT_EQ(FailureOf(request), StoreErrorCause::Damaged) << "the recorder sends nothing";
  unsetenv("MARVELAN_RECORD");
  const std::string seen = readertest::ReadBytes(record);
  EXPECT_NE(seen.find("argument --password-fd\nargument 4\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("fd 4 " + password + "\n"), std::string::npos) << seen;
  // The recorder writes arguments and environment before the fd 4 line, so a password in either
  // would be found earlier. "fd 4 " is five characters long: if it starts at offset 900, the
  // password must first appear at 905.
  EXPECT_EQ(seen.find(password), seen.find("fd 4 ") + 5)
      << "the password shows only once: " << seen;
}

TEST(PasswordProtectedFile, AnEncryptedAceFileWithoutItsHeaderIsDamaged) {
  testsupport::TemporaryFolder folder;
  const std::string path = Written(folder, {});
  jettest::MakeEncryptedAceHeader(path);
  // Damaged is expected here, not the Encrypted that the whole files from EncryptedAce give, since
  // no password can open a file that lacks its encryption data.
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
  // Two empty results would also be equal, so the count proves that rows were read.
  EXPECT_EQ(ours.rows.size(), 2u);
}

}  // namespace
