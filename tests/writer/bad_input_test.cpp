// Input the file cannot take: each gets an error naming the line and the
// column, and leaves no file (not even a temporary one) behind; a file
// already at the target is left as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "tests/support/temporary_folder.h"
#include "tests/writer/mdb_readback.h"
#include "tools/mkdb/mkdb.h"

namespace {

struct BadInput {
  const char* label;
  std::string csv;
  tools::mkdb::WriteOptions options;
  int line;
  const char* column;
  const char* reason;  // part of the message
};

// Each of these characters takes two bytes in UTF-8, so the cases can tell a limit in characters
// from one in bytes: 256 of them are 512 bytes, yet the message must say "256 characters".
std::string arabicText(int characters) {
  std::string s;
  for (int i = 0; i < characters; ++i) s += "ع";
  return s;
}

// Each field is exactly at the 255-character limit, so what fails is the row's total. Nine fields
// hold 2,295 characters: 4,590 bytes at two bytes each, over a 4,096-byte Jet 4 page, and 2,295
// bytes in code page 1256, over a 2,048-byte Jet 3 page.
std::string rowTooLongForAPage() {
  std::string csv = "A,B,C,D,E,F,G,H,I\n";
  for (int i = 0; i < 9; ++i) csv += (i ? "," : "") + arabicText(255);
  return csv + "\n";
}

// Memos move out of an overlong row; texts cannot.
std::string textsTooLongBesideAMemo() {
  // Eight texts of 255 characters take 4,080 bytes at two bytes each, which leaves 16 bytes of a
  // 4,096-byte page. The page header and the row's own bookkeeping need more, so the row stays too
  // long wherever the memo goes.
  std::string csv = "A,B,C,D,E,F,G,H,Notes:memo\n";
  for (int i = 0; i < 8; ++i) csv += arabicText(255) + ",";
  return csv + arabicText(100) + "\n";
}

// Takes the defaults of WriteOptions. Both option sets must be defined above kBadInputs, which
// copies them while the globals are initialised in order of definition.
const tools::mkdb::WriteOptions kJet4;
const tools::mkdb::WriteOptions kJet3{tools::mkdb::JetVersion::Jet3, 1256};

// Several values sit just past a limit: 2147483648 is one more than a 32-bit signed integer holds,
// and 2021 was no leap year. The NUL case passes its length, 9, because a plain literal would end
// at the embedded zero.
const BadInput kBadInputs[] = {
    {"unclosed_quote", "Name,Work\nx,y\n\"abc,def\n", kJet4, 3, "Name", "never closed"},
    {"quote_inside_unquoted_field", "Name,Work\nab\"c,x\n", kJet4, 2, "Name", "quote inside"},
    {"text_after_closing_quote", "Name,Work\nx,\"ab\"c\n", kJet4, 2, "Work", "after the closing"},
    {"too_few_fields", "Name,Work,Place\na,b,c\na,b\n", kJet4, 3, "", "2 fields"},
    {"too_many_fields", "Name,Work\n\"multi\nline\",b\na,b,c\n", kJet4, 4, "", "3 fields"},
    {"text_over_255_characters", "Name,Work\nok,fine\nx," + arabicText(256) + "\n", kJet4, 3,
     "Work", "256 characters"},
    {"row_does_not_fit_a_page", rowTooLongForAPage(), kJet4, 2, "", "does not fit a page"},
    {"jet3_row_does_not_fit_a_page", rowTooLongForAPage(), kJet3, 2, "", "does not fit a page"},
    {"unknown_type", "Name,Age:integer\n", kJet4, 1, "Age", "unknown column type"},
    {"duplicate_column", "Name,Work,name\n", kJet4, 1, "name", "duplicate column"},
    {"empty_column_name", "Name,,Work\n", kJet4, 1, "", "empty column name"},
    {"column_name_too_long", "Name," + std::string(65, 'n') + "\n", kJet4, 1,
     "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", "65 characters"},
    {"empty_input", "", kJet4, 1, "", "empty"},
    {"not_in_code_page", "Name,Work\nمحمد,中文\n", kJet3, 2, "Work", "code page 1256"},
    {"column_name_not_in_code_page", "Name,名前\n", kJet3, 1, "名前", "cannot be stored"},
    {"malformed_utf8", "Name\nab\xFF\n", kJet4, 2, "Name", "malformed UTF-8"},
    {"nul_character", std::string("Name\na\0b\n", 9), kJet4, 2, "Name", "NUL"},
    {"feff_then_low_byte_zero", "Name\n\xEF\xBB\xBF\xC4\x80\n", kJet4, 2, "Name", "U+0100"},
    {"not_a_long", "Name,Age:long\nx,12a\n", kJet4, 2, "Age", "not a whole number"},
    {"long_out_of_range", "Name,Age:long\nx,2147483648\n", kJet4, 2, "Age", "out of range"},
    {"not_a_double", "Name,Salary:double\nx,1.5.2\n", kJet4, 2, "Salary", "not a finite"},
    {"not_a_date", "Name,Joined:date\nx,2021-02-29\n", kJet4, 2, "Joined", "not a date"},
    {"texts_too_long_even_with_the_memo_outside", textsTooLongBesideAMemo(), kJet4, 2, "",
     "does not fit a page"},
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case;
// without it the struct would be shown as raw bytes.
void PrintTo(const BadInput& c, std::ostream* out) {
  *out << c.label;
}

class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, ErrorNamesLineAndColumnAndNoFileIsLeft) {
  const BadInput& bad = GetParam();
  testsupport::TemporaryFolder folder;
  try {
    // An exception other than InputError passes the handler below and fails the test in GoogleTest
    // itself.
    tools::mkdb::writeMdbFromCsv(bad.csv, folder / "out.mdb", bad.options);
    FAIL() << "no error";
  } catch (const tools::mkdb::InputError& error) {
    EXPECT_EQ(error.line(), bad.line) << error.what();
    EXPECT_EQ(error.column(), bad.column) << error.what();
    EXPECT_NE(std::string(error.what()).find(bad.reason), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("line " + std::to_string(bad.line)), std::string::npos)
        << error.what();
  }
  // Checked after the exception has unwound the writer, so it covers the target and any temporary
  // file alike.
  EXPECT_TRUE(folder.Entries().empty());
}

// The labels become part of the test names, so they must be unique and use letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadInputs, testing::ValuesIn(kBadInputs),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(BadInputs, AFailedWriteLeavesTheExistingFileAlone) {
  testsupport::TemporaryFolder folder;
  tools::mkdb::writeMdbFromCsv("Name\nold\n", folder / "out.mdb");
  const auto before = std::filesystem::file_size(folder / "out.mdb");
  EXPECT_THROW(tools::mkdb::writeMdbFromCsv("Name\n\"broken\n", folder / "out.mdb"),
               tools::mkdb::InputError);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.mdb"});
  EXPECT_EQ(std::filesystem::file_size(folder / "out.mdb"), before);
  // An unchanged size does not prove unchanged content, so the old row is read back as well.
  const auto back = mkdb_test::readTable(folder / "out.mdb");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rows, (std::vector<std::vector<mkdb_test::Value>>{{"old"}}));
}

TEST(BadInputs, AnAbandonedTableWriterRemovesItsTemporaryFile) {
  testsupport::TemporaryFolder folder;
  {
    // The block ends the writer's life without commit(), so its destructor has to do the cleaning
    // up. The count of one inside the block shows that there was a file to remove.
    tools::mkdb::TableWriter writer(folder / "out.mdb", {{"Name"}});
    writer.addRow(std::vector<tools::mkdb::Cell>{"x"});
    EXPECT_EQ(folder.Entries().size(), 1u);  // the temporary file
  }
  EXPECT_TRUE(folder.Entries().empty());
}

// Handlers are tried in order, so InputError is ruled out before the wider runtime_error is
// accepted.
TEST(BadInputs, AMissingFolderIsAnIoErrorNamingIt) {
  testsupport::TemporaryFolder folder;
  try {
    tools::mkdb::writeMdbFromCsv("Name\nx\n", folder / "no-such-folder" / "out.mdb");
    FAIL() << "no error";
  } catch (const tools::mkdb::InputError&) {
    FAIL() << "reported as bad input";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("no-such-folder"), std::string::npos) << error.what();
  }
}

}  // namespace
