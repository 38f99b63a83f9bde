// Reading real files from our writer through the real marvelan-reader:
// values come back as stored, numbers and dates in the user's locale, Jet 3
// text in its code page, and the file is never changed.
#include "store/reading/read_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLocale>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "test_files.h"
#include "tests/support/run_as_nobody.h"

namespace {

using readertest::RequestFor;
using readertest::WriteDirectory;
using store::DirectoryTable;
using store::reading::ReadDirectoryFile;
using testsupport::TemporaryFolder;
using Cell = std::optional<std::string>;

// Copies each cell into a string of its own, so a whole table compares with literal rows in one
// EXPECT_EQ. NULL becomes std::nullopt and an empty text stays "", which keeps the two apart in
// the comparison.
std::vector<std::vector<Cell>> AllCells(const DirectoryTable& table) {
  std::vector<std::vector<Cell>> rows;
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    rows.emplace_back();
    for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
      const auto cell = table.Cell(r, c);
      rows.back().push_back(cell ? Cell(std::string(*cell)) : std::nullopt);
    }
  }
  return rows;
}

TEST(ReadDirectory, TextComesBackAsStoredWithNullApartFromEmpty) {
  TemporaryFolder folder;
  // 255 characters is the most a Jet text column holds.
  const std::string longName(255, 'n');
  // In this CSV a quoted empty field is stored as empty text and a bare one as NULL. The second
  // row, "",,"",, and a space, therefore gives "", NULL, "", NULL and " ". The last row ends in a
  // comma, so its Mobile is NULL, and the spaces around its values must survive.
  const std::string file =
      WriteDirectory(folder, "values.mdb",
                     "Name,Work,Place,Email,Mobile\n"
                     "أحمد بن علي,\"O'Brien & Sons\",\"a,b \"\"q\"\"\",x@y.z,٠٥٠١\n"
                     "\"\",,\"\",, \n" +
                         longName + ",  leading,trailing  ,%_[a-z],\n");
  const DirectoryTable table = ReadDirectoryFile(RequestFor(file));

  ASSERT_EQ(table.ColumnCount(), 5u);
  EXPECT_EQ(table.Columns()[0].name, "Name");
  EXPECT_EQ(table.Columns()[4].kind, store::ColumnKind::Text);
  const std::vector<std::vector<Cell>> expected = {
      {"أحمد بن علي", "O'Brien & Sons", "a,b \"q\"", "x@y.z", "٠٥٠١"},
      {"", std::nullopt, "", std::nullopt, " "},
      {longName, "  leading", "trailing  ", "%_[a-z]", std::nullopt},
  };
  EXPECT_EQ(AllCells(table), expected);
}

TEST(ReadDirectory, ManyRowsArriveWholeAndInTheFilesOrder) {
  TemporaryFolder folder;
  constexpr std::size_t kRows = 5000;  // several data pages and rows frames
  const DirectoryTable table = ReadDirectoryFile(
      RequestFor(WriteDirectory(folder, "many.mdb", readertest::PeopleCsv(kRows))));
  // Stops the test on a wrong count, before the loop asks for rows that are not there.
  ASSERT_EQ(table.RowCount(), kRows);
  // Rows 0, 1, 2500 and 4999. The address carries the row's own number, so a block of rows lost,
  // repeated or swapped ahead of a checked row shows up as the wrong person.
  for (std::size_t r : {std::size_t(0), std::size_t(1), kRows / 2, kRows - 1}) {
    EXPECT_EQ(table.Cell(r, 3), "person" + std::to_string(r) + "@example.org");
  }
}

struct LocaleCase {
  QLocale locale;
  std::vector<std::vector<Cell>> expected;  // Age, Score, Born
};

// ASCII digits in every locale, as the platform's own conversions give them.
TEST(ReadDirectory, NumbersAndDatesReadInTheUsersLocale) {
  TemporaryFolder folder;
  // Written once and read under each locale, so the differences below come from reading and not
  // from the file. Row c leaves Age and Born empty, and they must be NULL in every locale.
  const std::string file = WriteDirectory(folder, "typed.mdb",
                                          "Name,Age:long,Score:double,Born:date\n"
                                          "a,42,3.5,2024-03-01\n"
                                          "b,-1234567,1234567.25,1999-12-31 13:45:10\n"
                                          "c,,1e20,\n");
  // No locale groups digits: 1234567.25 only changes its decimal separator. A date at midnight
  // shows the date alone, while 1999-12-31 13:45:10 shows its time too, as 1:45:10 PM in the
  // American case and 13:45:10 in the German one.
  const LocaleCase cases[] = {
      {QLocale(QLocale::English, QLocale::UnitedStates),
       {{"42", "3.5", "3/1/24"},
        {"-1234567", "1234567.25", "12/31/99 1:45:10 PM"},
        {std::nullopt, "1E+20", std::nullopt}}},
      {QLocale(QLocale::German, QLocale::Germany),
       {{"42", "3,5", "01.03.24"},
        {"-1234567", "1234567,25", "31.12.99 13:45:10"},
        {std::nullopt, "1E+20", std::nullopt}}},
      {QLocale(QLocale::Arabic, QLocale::Egypt),
       {{"42", "3٫5", "1‏/3‏/2024"},
        {"-1234567", "1234567٫25", "31‏/12‏/1999 1:45:10 م"},
        {std::nullopt, "1E+20", std::nullopt}}},
  };
  for (const LocaleCase& c : cases) {
    // The request is built from the file name alone, so the locale reaches the read through Qt's
    // process-wide default, which has to be set first.
    QLocale::setDefault(c.locale);
    const DirectoryTable table = ReadDirectoryFile(RequestFor(file));
    std::vector<std::vector<Cell>> typed;
    // Drops Name, which no locale changes, to match the three columns of the expected rows.
    for (auto row : AllCells(table)) typed.push_back({row[1], row[2], row[3]});
    EXPECT_EQ(typed, c.expected) << c.locale.name().toStdString();
    // The cells are text by now, but each column still reports the type it has in the file,
    // whatever the locale.
    EXPECT_EQ(table.Columns()[1].kind, store::ColumnKind::Integer);
    EXPECT_EQ(table.Columns()[2].kind, store::ColumnKind::Real);
    EXPECT_EQ(table.Columns()[3].kind, store::ColumnKind::DateTime);
  }
  QLocale::setDefault(QLocale::c());
}

TEST(ReadDirectory, Jet3TextIsDecodedFromItsCodePage) {
  TemporaryFolder folder;
  // Jet 3 stores text as bytes of a code page, where later versions use Unicode. 1256 is the
  // Windows code page for Arabic.
  tools::mkdb::WriteOptions jet3;
  jet3.version = tools::mkdb::JetVersion::Jet3;
  jet3.codePage = 1256;
  const std::string file = WriteDirectory(folder, "access97.mdb",
                                          "Name,Work,Place,Email,Mobile\n"
                                          "محمد,مدير,الرياض,m@x.sa,0501234567\n",
                                          jet3);
  // Variables that would override the file's code page are not passed on.
  setenv("MDB_JET3_CHARSET", "CP1252", 1);
  const DirectoryTable table = ReadDirectoryFile(RequestFor(file));
  // Comes before the assertions because a failed ASSERT returns from the test at once, and the
  // variable would then stay set for later tests in this process.
  unsetenv("MDB_JET3_CHARSET");
  ASSERT_EQ(table.RowCount(), 1u);
  // The Arabic cells are the ones that prove the code page. The digits of Mobile have the same
  // bytes in 1252 and 1256.
  EXPECT_EQ(table.Cell(0, 0), "محمد");
  EXPECT_EQ(table.Cell(0, 2), "الرياض");
  EXPECT_EQ(table.Cell(0, 4), "0501234567");
}

TEST(ReadDirectory, AMissingColumnLeavesTheOthers) {
  TemporaryFolder folder;
  const std::string file =
      WriteDirectory(folder, "no-work.mdb", "Name,Place,Mobile\nليلى,Lab,0502\n");
  const DirectoryTable table = ReadDirectoryFile(RequestFor(file));
  EXPECT_EQ(table.FindColumn("Work"), std::nullopt);
  EXPECT_EQ(table.FindColumn("Email"), std::nullopt);
  // The lower-case name must find "Mobile", and the index counts this file's own three columns, so
  // it is 2 and not the 4 it has in the five-column files.
  ASSERT_EQ(table.FindColumn("mobile"), 2u);
  EXPECT_EQ(table.Cell(0, *table.FindColumn("Name")), "ليلى");
  EXPECT_EQ(table.Cell(0, 2), "0502");
}

TEST(ReadDirectory, AFileWithoutTableTelIsRefused) {
  TemporaryFolder folder;
  tools::mkdb::TableData people = tools::mkdb::parseCsv("Name\nx\n");
  // WriteDirectory names its table tel, so this file is written directly: a valid database whose
  // one table has another name.
  people.name = "people";
  const std::string file = folder / "people.mdb";
  tools::mkdb::writeMdb(people, file);
  try {
    ReadDirectoryFile(RequestFor(file));
    FAIL() << "read a file without tel";
  } catch (const store::StoreError& e) {
    EXPECT_EQ(e.Cause(), store::StoreErrorCause::NoTable);
    EXPECT_EQ(e.Path(), file);
    EXPECT_NE(e.Detail().find("no table tel"), std::string::npos) << e.Detail();
  }
}

struct timespec ModifiedTime(const std::string& path) {
  // EXPECT and not ASSERT, since a failing ASSERT returns without a value and would not compile in
  // a function that returns one.
  struct stat st;
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  return st.st_mtim;
}

TEST(ReadDirectory, LeavesTheFileAsItWas) {
  TemporaryFolder folder;
  const std::string file = WriteDirectory(folder, "dalvorin.mdb", readertest::PeopleCsv(300));
  const std::string before = readertest::ReadBytes(file);
  const struct timespec modified = ModifiedTime(file);
  ReadDirectoryFile(RequestFor(file));
  ReadDirectoryFile(RequestFor(file));
  // Bytes and time are both compared: rewriting the same bytes would pass the first check but move
  // the time. Nanoseconds matter because the writing and both reads can fall within one second.
  EXPECT_EQ(readertest::ReadBytes(file), before);
  const struct timespec after = ModifiedTime(file);
  EXPECT_EQ(after.tv_sec, modified.tv_sec);
  EXPECT_EQ(after.tv_nsec, modified.tv_nsec);
}

TEST(ReadDirectory, ReadOnlyFilesAndFoldersOpenNormally) {
  TemporaryFolder folder;
  const std::string file = WriteDirectory(folder, "dalvorin.mdb", readertest::PeopleCsv(10));
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  EXPECT_EQ(ReadDirectoryFile(RequestFor(file)).RowCount(), 10u);
  const std::string inner = folder / "locked";
  ASSERT_EQ(mkdir(inner.c_str(), 0755), 0);
  // The folder must still be writable here. It is locked only afterwards, so that the read cannot
  // depend on creating a file beside the database.
  const std::string lockedFile =
      WriteDirectory(folder, "locked/dalvorin.mdb", readertest::PeopleCsv(3));
  ASSERT_EQ(chmod(inner.c_str(), 0555), 0);
  EXPECT_EQ(ReadDirectoryFile(RequestFor(lockedFile)).RowCount(), 3u);
  chmod(inner.c_str(), 0755);  // so that the folder can be removed
}

TEST(ReadDirectory, AFileWithoutReadPermissionIsUnreadable) {
  if (geteuid() == 0) {  // root reads any file: the test runs again as nobody
    // The name must match this test's suite and name exactly, so renaming the test means changing
    // this string too.
    const testsupport::RunAsNobody run =
        testsupport::RunTestAsNobody("ReadDirectory.AFileWithoutReadPermissionIsUnreadable");
    if (run.ended == testsupport::RunAsNobody::Ended::CannotBecomeNobody) {
      GTEST_SKIP() << "running as root and cannot become nobody: " << run.output;
    }
    EXPECT_EQ(run.ended, testsupport::RunAsNobody::Ended::Passed) << run.output;
    // Without this return, root would go on to read the file despite its mode and reach FAIL.
    return;
  }
  TemporaryFolder folder;
  const std::string file = WriteDirectory(folder, "dalvorin.mdb", readertest::PeopleCsv(1));
  // Mode 0 shuts out the owner as well, so the process that wrote the file cannot open it either.
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  try {
    ReadDirectoryFile(RequestFor(file));
    FAIL() << "read a file without permission";
  } catch (const store::StoreError& e) {
    EXPECT_EQ(e.Cause(), store::StoreErrorCause::Unreadable) << e.what();
  }
}

// Reads run on background threads, several at once: each gets its own
// reader and its own answer, and none waits for another's reader (a hanging
// one included).
TEST(ReadDirectory, ConcurrentReadsDoNotWaitForEachOther) {
  TemporaryFolder folder;
  const std::string file = WriteDirectory(folder, "dalvorin.mdb", readertest::PeopleCsv(50));
  std::atomic<bool> hangingReadDone = false;
  std::atomic<bool> slowReadDone = false;
  std::thread slow([&] {
    // The fake reader chooses its behaviour by the table name, here "slow" and below "hang".
    store::reading::ReadRequest request = RequestFor(file, FAKE_READER);
    request.tableName = "slow";  // answers after 0.6 s
    EXPECT_EQ(ReadDirectoryFile(request).RowCount(), 1u);
    // The slow read should end about 0.6 s in. The hanging one starts at 0.2 s and is cut off 2 s
    // later, at about 2.2 s, so finding it done here means that this read waited. That would
    // happen if the hanging reader had inherited the slow one's pipe and kept its end from being
    // seen.
    EXPECT_FALSE(hangingReadDone) << "the slow read waited for the hanging one";
    slowReadDone = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // its pipes exist
  std::thread hanging([&] {
    store::reading::ReadRequest request = RequestFor(file, FAKE_READER);
    request.tableName = "hang";
    request.limits.wallTime = std::chrono::milliseconds(2000);
    EXPECT_THROW(ReadDirectoryFile(request), store::StoreError);
    hangingReadDone = true;
  });
  std::vector<std::thread> readers;
  readers.reserve(4);
  std::atomic<int> rowsRead = 0;
  for (int i = 0; i < 4; ++i) {
    // The threads add to a shared atomic and hold references to locals, so they are joined before
    // the sum is checked: four reads of 50 rows, 200 in all.
    readers.emplace_back([&] { rowsRead += int(ReadDirectoryFile(RequestFor(file)).RowCount()); });
  }
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(rowsRead, 4 * 50);
  slow.join();
  hanging.join();
  EXPECT_TRUE(slowReadDone);
}

}  // namespace
