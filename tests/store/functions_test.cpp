// The store's operations against real directory files: lookups, the
// cursor's flags and moves, reading fields, and a directory that cannot be
// opened.
#include "store/functions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <filesystem>
#include <string>

#include "directory_folder.h"
#include "store/cursor.h"
#include "store/like_pattern.h"

namespace store::testing {
namespace {

using Values = std::vector<std::optional<QString>>;

// Id tells the rows apart; row 8's Name is NULL and row 9's the empty text,
// row 12's Mobile is NULL.
constexpr std::string_view kLookupCsv =
    "Id:long,Name,Work,Place,Email,Mobile\n"
    "1,Ahmed Ali,Engineer,Marvelan Hall,ahmed@example.org,0501\n"
    "2,O'Brien,Clerk,Dublin Office,,0502\n"
    "3,100%,Auditor,Ledger Room,,0503\n"
    "4,Sara_1,Analyst,Marvelan Hall,,0504\n"
    "5,SaraX1,Analyst,Archive,,0505\n"
    "6,[Brackets],Tester,Archive,,0506\n"
    "7,محمد علي,مدير,قاعة مارفلان,,0507\n"
    "8,,Ghost,Archive,,0508\n"
    "9,\"\",Nobody,Archive,,0509\n"
    "10,AHMED ALI,Twin,Archive,,0510\n"
    "11,Élodie Ünal,Chemist,Archive,,05111\n"
    "12,No Phone,Courier,Archive,,\n";

struct LookupCase {
  const char* column;
  const char* pattern;   // UTF-8
  std::vector<int> ids;  // in the order the rows must come
};

void PrintTo(const LookupCase& c, std::ostream* os) {
  *os << c.column << " LIKE \"" << c.pattern << "\"";
}

class LookupTest : public ::testing::TestWithParam<LookupCase> {
 protected:
  static void SetUpTestSuite() {
    folder_ = new DirectoryFolder;
    folder_->Write(kLookupCsv);
    store_ = folder_->MakeFunctions().release();
    store_->OpenDirectory();
  }
  static void TearDownTestSuite() {
    delete store_;
    delete folder_;
  }
  static DirectoryFolder* folder_;
  static Functions* store_;
};
DirectoryFolder* LookupTest::folder_ = nullptr;
Functions* LookupTest::store_ = nullptr;

TEST_P(LookupTest, FindsTheRowsInFileOrder) {
  const LookupCase& c = GetParam();
  Cursor& cursor = store_->KeyCursor("Name");
  if (store_->State(cursor) == 1) store_->Close(cursor);
  store_->OpenMatches(cursor, c.column, QString::fromUtf8(c.pattern));
  std::vector<int> ids;
  for (const auto& id : ReadToEnd(*store_, cursor, "Id")) ids.push_back(id->toInt());
  EXPECT_EQ(ids, c.ids);
}

const LookupCase kLookupCases[] = {
    {"Name", "O'Brien", {2}},
    {"Name", "o'brien", {2}},
    {"Name", "%'%", {2}},
    {"Name", "%", {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}},  // not the NULL
    {"Name", "", {9}},                                    // the empty text only
    // A text that is a stored value finds that value, wildcards and all.
    {"Name", "Sara_1", {4}},
    {"Name", "sara_%", {4, 5}},
    {"Name", "Sara[_]1", {4}},
    {"Name", "100%", {3}},
    {"Name", "100[%]", {3}},
    {"Name", "[[]Brackets]", {6}},
    {"Name", "[brackets]", {6}},
    {"Name", "ahmed ali", {1, 10}},
    {"Name", "AHMED ALI", {1, 10}},
    {"Name", "Ahmed", {}},  // the start of a name is not the name
    {"Name", "محمد علي", {7}},
    {"Name", "محمد%", {7}},
    {"Name", "élodie ünal", {11}},
    {"Name", "[!a-z]%", {3, 6, 7, 11}},  // É is not in a-z
    {"Name", "[a-c]%", {1, 10}},
    {"Name", "%_%_%_%_%_%_%_%_%_%", {1, 6, 10, 11}},  // nine characters or more
    {"Place", "marvelan hall", {1, 4}},
    {"Place", "%HALL", {1, 4}},
    {"Place", "قاعة مارفلان", {7}},
    // Failing all else, a text without wildcards finds the values it spells.
    {"Name", "مُحَمَّد على", {7}},
    {"Place", "قاعه مارفلان", {7}},
    {"Place", "قاعه%", {}},  // a pattern is taken as written
    {"Mobile", "٠٥٠٧", {7}},
    {"Mobile", "05 07", {7}},
    {"Mobile", "(050) 7", {7}},
    {"Name", "sara 1", {}},  // a space is part of a name
    {"Mobile", "%", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"Mobile", "050_", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"Mobile", "0507", {7}},
    {"Work", "analyst", {4, 5}},  // not a search box's column, still searchable
};

INSTANTIATE_TEST_SUITE_P(Cases, LookupTest, ::testing::ValuesIn(kLookupCases));

class FunctionsTest : public ::testing::Test {
 protected:
  DirectoryFolder folder_;
};

TEST_F(FunctionsTest, CursorWalksItsRowsAndFailsPastTheEnd) {
  folder_.Write("Name,Work\nFirst,a\nSecond,b\nThird,c\n");
  auto store = folder_.MakeFunctions();
  store->OpenDirectory();
  Cursor& cursor = store->KeyCursor("Name");
  store->OpenWholeTable(cursor);

  EXPECT_EQ(store->State(cursor), 1);
  EXPECT_FALSE(store->AtStart(cursor));
  EXPECT_FALSE(store->AtEnd(cursor));
  EXPECT_EQ(store->ReadField(cursor, "Name"), "First");
  store->MoveNext(cursor);
  store->MoveNext(cursor);
  EXPECT_EQ(store->ReadField(cursor, "Name"), "Third");
  store->MoveNext(cursor);
  EXPECT_TRUE(store->AtEnd(cursor));
  EXPECT_FALSE(store->AtStart(cursor));
  EXPECT_EQ(ErrorOf([&] { store->ReadField(cursor, "Name"); }).Cause(),
            StoreErrorCause::NoCurrentRow);
  EXPECT_EQ(ErrorOf([&] { store->MoveNext(cursor); }).Cause(), StoreErrorCause::NoCurrentRow);

  store->MoveFirst(cursor);
  EXPECT_FALSE(store->AtEnd(cursor));
  EXPECT_EQ(store->ReadField(cursor, "Work"), "a");
}

TEST_F(FunctionsTest, EveryOperationButStateFailsOnAClosedCursor) {
  folder_.Write("Name\nOnly\n");
  auto store = folder_.MakeFunctions();
  store->OpenDirectory();
  Cursor& never = store->KeyCursor("Place");
  Cursor& closed = store->KeyCursor("Name");
  store->OpenWholeTable(closed);
  store->Close(closed);

  const std::vector<std::pair<const char*, std::function<void(Cursor&)>>> operations = {
      {"Close", [&](Cursor& c) { store->Close(c); }},
      {"AtStart", [&](Cursor& c) { store->AtStart(c); }},
      {"AtEnd", [&](Cursor& c) { store->AtEnd(c); }},
      {"MoveFirst", [&](Cursor& c) { store->MoveFirst(c); }},
      {"MoveNext", [&](Cursor& c) { store->MoveNext(c); }},
      {"ReadField", [&](Cursor& c) { store->ReadField(c, "Name"); }},
  };
  for (Cursor* cursor : {&never, &closed}) {
    EXPECT_EQ(store->State(*cursor), 0);
    for (const auto& [name, operation] : operations) {
      SCOPED_TRACE(name);
      // Named again for the capture: clang before 16 cannot capture a structured binding.
      EXPECT_EQ(ErrorOf([&, &operation = operation] { operation(*cursor); }).Cause(),
                StoreErrorCause::ClosedCursor);
    }
  }
}

TEST_F(FunctionsTest, EmptyTableOpensWithBothFlagsTrue) {
  folder_.Write("Name,Work,Place,Email,Mobile\n");
  auto store = folder_.MakeFunctions();
  store->OpenDirectory();
  Cursor& whole = store->KeyCursor("Name");
  Cursor& matches = store->KeyCursor("Place");
  store->OpenWholeTable(whole);
  store->OpenMatches(matches, "Place", "%");
  for (Cursor* cursor : {&whole, &matches}) {
    EXPECT_EQ(store->State(*cursor), 1);
    EXPECT_TRUE(store->AtStart(*cursor));
    EXPECT_TRUE(store->AtEnd(*cursor));
    EXPECT_EQ(ErrorOf([&] { store->ReadField(*cursor, "Name"); }).Cause(),
              StoreErrorCause::NoCurrentRow);
    EXPECT_EQ(ErrorOf([&] { store->MoveFirst(*cursor); }).Cause(), StoreErrorCause::NoCurrentRow);
  }
}

TEST_F(FunctionsTest, ReadFieldTellsNullFromEmptyAndNamesMissingColumns) {
  folder_.Write("Name,Work,Email\n\"\",,x@example.org\n");
  auto store = folder_.MakeFunctions();
  store->OpenDirectory();
  Cursor& cursor = store->KeyCursor("Name");
  store->OpenWholeTable(cursor);

  const QString empty = store->ReadField(cursor, "Name");
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_FALSE(empty.isNull());
  EXPECT_EQ(store->ReadField(cursor, "email"), "x@example.org");  // names ignore case
  EXPECT_EQ(ErrorOf([&] { store->ReadField(cursor, "Work"); }).Cause(), StoreErrorCause::NullValue);
  const StoreError missing = ErrorOf([&] { store->ReadField(cursor, "Salary"); });
  EXPECT_EQ(missing.Cause(), StoreErrorCause::NoSuchColumn);
  EXPECT_NE(missing.Detail().find("Salary"), std::string::npos);
}

TEST_F(FunctionsTest, NumberAndDateColumnsReadAsTextAndCanBeLookedUp) {
  folder_.Write(
      "Name,Mobile:long,Joined:date,Score:double\n"
      "Num,501234567,2024-03-05,3.5\n"
      "Other,7,2001-12-31 13:45:00,-2\n");
  auto store = folder_.MakeFunctions();
  store->OpenDirectory();
  Cursor& cursor = store->KeyCursor("Mobile");
  store->OpenWholeTable(cursor);
  const QString mobile = store->ReadField(cursor, "Mobile");
  const QString joined = store->ReadField(cursor, "Joined");
  const QString score = store->ReadField(cursor, "Score");
  EXPECT_FALSE(mobile.isEmpty());
  EXPECT_TRUE(joined.contains("2024") || joined.contains("24")) << joined.toStdString();
  EXPECT_TRUE(score.contains('3') && score.contains('5')) << score.toStdString();

  // A value is found by the very text the store shows for it.
  store->Close(cursor);
  store->OpenMatches(cursor, "Mobile", mobile);
  EXPECT_EQ(ReadToEnd(*store, cursor, "Name"), (Values{QString("Num")}));
  store->Close(cursor);
  store->OpenMatches(cursor, "Mobile", "7");
  EXPECT_EQ(ReadToEnd(*store, cursor, "Name"), (Values{QString("Other")}));
}

TEST_F(FunctionsTest, FailedLookupLeavesTheCursorClosed) {
  folder_.Write("Name\nA\n");
  auto store = folder_.MakeFunctions();
  store->OpenDirectory();
  Cursor& cursor = store->KeyCursor("Name");
  for (const auto& [column, pattern, cause] :
       {std::tuple{"Name", "[unclosed", StoreErrorCause::BadPattern},
        std::tuple{"Salary", "%", StoreErrorCause::NoSuchColumn}}) {
    store->OpenWholeTable(cursor);
    // Named again for the capture: clang before 16 cannot capture a structured binding.
    EXPECT_EQ(ErrorOf([&, &column = column, &pattern = pattern] {
                store->OpenMatches(cursor, column, pattern);
              }).Cause(),
              cause);
    EXPECT_EQ(store->State(cursor), 0);
  }
}

// A directory that cannot be opened: OpenDirectory says why, the
// connection stays closed, and every later cursor open fails with that
// reason; nothing crashes.
struct OpenFailureCase {
  const char* name;
  std::function<void(const DirectoryFolder&)> prepare;
  bool missingReader;
  StoreErrorCause cause;
};

TEST_F(FunctionsTest, DirectoryThatCannotBeOpenedGivesItsCause) {
  const OpenFailureCase cases[] = {
      {"missing", [](const DirectoryFolder&) {}, false, StoreErrorCause::NotFound},
      {"a folder", [](const DirectoryFolder& f) { QDir().mkpath(DirectoryFilePath(f.Folder())); },
       false, StoreErrorCause::NotAFile},
      {"a text file",
       [](const DirectoryFolder& f) { f.WriteBytes("Name,Place\nnot a database\n"); }, false,
       StoreErrorCause::NotADatabase},
      {"no reader", [](const DirectoryFolder& f) { f.Write("Name\nA\n"); }, true,
       StoreErrorCause::ReaderMissing},
  };
  for (const OpenFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    DirectoryFolder folder;
    c.prepare(folder);
    auto store =
        folder.MakeFunctions(c.missingReader ? folder.Folder() + "/no-such-reader" : QString());
    const StoreError opened = ErrorOf([&] { store->OpenDirectory(); });
    EXPECT_EQ(opened.Cause(), c.cause) << opened.what();
    EXPECT_NE(opened.Path().find("dalvorin.mdb"), std::string::npos) << opened.what();
    ASSERT_TRUE(store->Problem().has_value());
    EXPECT_EQ(store->Problem()->Cause(), c.cause);

    const StoreError later = ErrorOf([&] { store->OpenWholeTable(store->KeyCursor("Name")); });
    EXPECT_EQ(later.Cause(), StoreErrorCause::NotOpen);
    EXPECT_NE(later.Detail().find(opened.Detail()), std::string::npos) << later.Detail();
    EXPECT_EQ(ErrorOf([&] { store->OpenMatches(store->KeyCursor("Place"), "Place", "%"); }).Cause(),
              StoreErrorCause::NotOpen);
    EXPECT_EQ(store->State(store->KeyCursor("Name")), 0);
    EXPECT_EQ(ErrorOf([&] { store->AtEnd(store->KeyCursor("Name")); }).Cause(),
              StoreErrorCause::ClosedCursor);
  }
}

TEST_F(FunctionsTest, Jet3FileInCodePage1256IsLookedUpInArabic) {
  folder_.Write("Name,Place\nمحمد علي,قاعة مارفلان\nSara,Archive\n",
                tools::mkdb::WriteOptions{tools::mkdb::JetVersion::Jet3, 1256});
  auto store = folder_.MakeFunctions();
  store->OpenDirectory();
  Cursor& cursor = store->KeyCursor("Place");
  store->OpenMatches(cursor, "Place", QString::fromUtf8("قاعة%"));
  EXPECT_EQ(ReadToEnd(*store, cursor, "Name"), (Values{QString::fromUtf8("محمد علي")}));
}

// The program only reads: the file is the same to the byte and to the
// nanosecond afterwards, and a file nobody may write to opens normally.
TEST_F(FunctionsTest, UsingTheDirectoryLeavesTheFileUntouched) {
  folder_.Write("Name,Place\nAhmed,Hall\n");
  const auto readBytes = [&] {
    QFile file(DirectoryFilePath(folder_.Folder()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  const QByteArray bytesBefore = readBytes();
  const auto timeBefore = std::filesystem::last_write_time(folder_.FilePath());
  const std::filesystem::path folder = folder_.FilePath().parent_path();
  std::filesystem::permissions(folder_.FilePath(), std::filesystem::perms::owner_read);
  std::filesystem::permissions(
      folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  {
    auto store = folder_.MakeFunctions();
    store->OpenDirectory();
    store->OpenWholeTable(store->KeyCursor("Name"));
    store->OpenMatches(store->KeyCursor("Place"), "Place", "hall");
    EXPECT_EQ(store->ReadField(store->KeyCursor("Place"), "Name"), "Ahmed");
    store->Close(store->KeyCursor("Place"));
  }
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  EXPECT_EQ(readBytes(), bytesBefore);
  EXPECT_EQ(std::filesystem::last_write_time(folder_.FilePath()), timeBefore);
}

TEST_F(FunctionsTest, DirectoryFileIsTheProgramFolderAndItsName) {
  EXPECT_EQ(DirectoryFilePath("/opt/marvelan"), "/opt/marvelan/dalvorin.mdb");
}

// Lookups go through a sorted index, a prefix range or a threaded scan,
// depending on the pattern and the table's size; whichever it is, they must
// find exactly the rows that a plain test of every row finds, in order: the
// rows of the value the text is, if it is one ("abco%" is), else the rows
// the text matches as a pattern.
TEST_F(FunctionsTest, EveryLookupPathAgreesWithTestingEachRow) {
  const char* const syllables[] = {"ab", "Ba", "co", "DE", "ع", "لي", "x_", "%", "é", "Ü"};
  std::string csv = "Id:long,Name,Place\n";
  constexpr int kRows = 270'000;  // enough for the scan to be split over threads
  for (int row = 0; row < kRows; ++row) {
    std::string name;
    for (int k = row * 7 + 3, n = 0; n < 2 + row % 3; ++n, k /= 10) name += syllables[k % 10];
    if (row % 97 == 0) name = "";  // the empty text: quoted below
    const bool null = row % 89 == 0;
    csv += std::to_string(row) + "," + (null ? std::string() : "\"" + name + "\"") + ",P" +
           std::to_string(row % 50) + "\n";
  }
  folder_.Write(csv);
  auto store = folder_.MakeFunctions();
  store->OpenDirectory();
  Cursor& cursor = store->KeyCursor("Name");
  store->OpenWholeTable(cursor);
  const Values names = ReadToEnd(*store, cursor, "Name");
  ASSERT_EQ(names.size(), static_cast<std::size_t>(kRows));

  for (const char* text : {"abBa", "ABBA",   "عab",    "abco%", "ab%",   "ع%",     "é%",   "%co",
                           "%x_%", "_b%",    "[a-c]%", "[!a]%", "%",     "",       "%Üé%", "ab[%]%",
                           "zz%",  "abBaDE", "%bb%",   "%aab%", "%_a_%", "%[cd]e%"}) {
    SCOPED_TRACE(text);
    const QString typed = QString::fromUtf8(text);
    const LikePattern pattern(typed);
    std::vector<int> expected;
    for (int row = 0; row < kRows; ++row) {
      if (names[row] && names[row]->compare(typed, Qt::CaseInsensitive) == 0) {
        expected.push_back(row);
      }
    }
    const bool isValue = !expected.empty();
    for (int row = 0; !isValue && row < kRows; ++row) {
      if (names[row] && pattern.Matches(*names[row])) expected.push_back(row);
    }
    store->Close(cursor);
    store->OpenMatches(cursor, "Name", QString::fromUtf8(text));
    std::vector<int> found;
    for (const auto& id : ReadToEnd(*store, cursor, "Id")) found.push_back(id->toInt());
    EXPECT_EQ(found, expected);
  }
}

// A list spares itself its scan by spelling when the lookup index says no
// value begins so: the index must say yes wherever the list could complete,
// as typed or as spelled, and no for a text that only a later word or
// another form of a number holds.
TEST_F(FunctionsTest, ValueBeginsAsSpelledWhereverAnEntryCouldComplete) {
  folder_.Write(
      "Id:long,Name,Place,Mobile\n"
      "1,أحمد سالم الخليفي,وزارة التعليم,+966 54 508 4150\n"
      "2,فاطمة الزهراء,Marvelan Hall,0503028806\n"
      "3,Sara O'Brien,,050-302-1111\n");
  auto store = folder_.MakeFunctions();
  store->OpenDirectory();
  struct Case {
    const char* column;
    const char* typed;
    bool begins;
  };
  for (const Case& c :
       {Case{"Name", "أحم", true}, Case{"Name", "احمد س", true}, Case{"Name", "فاطمه", true},
        Case{"Name", "SARA o", true}, Case{"Name", "الخليفي", false}, Case{"Name", "خلي", false},
        Case{"Name", "خليفي", false}, Case{"Place", "وزاره", true}, Case{"Place", "التعليم", false},
        Case{"Mobile", "+966 54", true}, Case{"Mobile", "+96654", true},
        Case{"Mobile", "050302", true}, Case{"Mobile", "0545", false},
        Case{"Mobile", "4150", false}}) {
    SCOPED_TRACE(std::string(c.column) + " " + c.typed);
    EXPECT_EQ(store->AnyValueBeginsAsSpelled(c.column, QString::fromUtf8(c.typed)), c.begins);
  }
  EXPECT_THROW(store->AnyValueBeginsAsSpelled("Id", QStringLiteral("1")), StoreError);
}

}  // namespace
}  // namespace store::testing
