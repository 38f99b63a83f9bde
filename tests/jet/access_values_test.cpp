// Values as Microsoft Access stored them, read by the real marvelan-reader
// from files Access wrote (../shared/real-access-files, see its README).
// Each case is one the reader used to get wrong through libmdb 1.0.0.
// The folder is not part of the project: without it the tests skip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/jet/reader_output.h"

namespace {

using jettest::ReaderOutput;
using jettest::RunReader;
using jettest::Value;

#define SKIP_WITHOUT_ACCESS_FILES()                                                     \
  if (jettest::RealAccessFolder().empty())                                              \
  GTEST_SKIP() << "no ../shared/real-access-files on this machine: the Access-written " \
                  "files are not part of the project"

ReaderOutput ReadAccessFile(const std::string& file, const std::string& table) {
  return RunReader(jettest::RealAccessFolder() + "/" + file, table);
}

Value CellOf(const ReaderOutput& out, std::size_t row, const std::string& column) {
  for (std::size_t c = 0; c < out.names.size(); ++c) {
    if (out.names[c] == column && row < out.rows.size()) return out.rows[row][c];
  }
  ADD_FAILURE() << "no row " << row << " / column " << column;
  return std::nullopt;
}

struct StoredValue {
  const char* file;
  const char* table;
  std::size_t row;
  const char* column;
  Value value;
  const char* libmdbSent;  // what marvelan-reader sent through libmdb; "" where the same
};

const StoredValue kStoredValues[] = {
    // Decimal: libmdb swapped the column's precision and scale.
    {"V2000_fixedNumericTestV2000.mdb", "test", 0, "col2", "1", "0.000000000000000001"},
    {"V2007_fixedNumericTestV2007.accdb", "test", 0, "col5", "4", ""},
    {"V2007_fixedNumericTestV2007.accdb", "test", 0, "col6", "-1", ""},
    // GUIDs in {8-4-4-4-12}.
    {"V1997_testIndexCodesV1997.mdb", "Table13", 0, "data",
     "{8E39276A-BCA8-4AC4-891E-49911D8438DD}", "{8E39276A-BCA8-4AC4-891E49911D8438DD}"},
    // Attachment, multi-value and version-history columns have no value to
    // show: NULL, as binary data is.
    {"V2007_complexDataTestV2007.accdb", "Table1", 1, "multi-value-data", std::nullopt, "1"},
    {"V2007_complexDataTestV2007.accdb", "Table1", 1, "attach-data", std::nullopt, "1"},
    {"V2007_complexDataTestV2007.accdb", "Table1", 2, "append-memo-data", "row3-memo-again", ""},
    // Compressed Unicode text.
    {"V2003_testUnicodeCompV2003.mdb", "Table", 2, "Unicode", "Мир", ""},
    {"V2003_testUnicodeCompV2003.mdb", "Table", 4, "Unicode", "漢字仮名交じり文", ""},
    // Dates before 1900, and the others of a table of many types.
    {"V2007_oldDatesV2007.accdb", "Table1", 2, "DateField", "1492-01-10 00:00:00", ""},
    {"V2000_testV2000.mdb", "Table1", 0, "F", "444.555", ""},
    {"V2000_testV2000.mdb", "Table1", 0, "E", "333333333", ""},
    {"V2000_testV2000.mdb", "Table1", 0, "I", "1", ""},
    {"V2000_testV2000.mdb", "Table1", 1, "I", "0", ""},
    // Calculated columns: the value stored behind the header, in the form of
    // the column's result type (which can differ from its definition's
    // type), as Jackcess's tests assert them.
    {"V2010_calcFieldTestV2010.accdb", "Table1", 0, "LastFirst", "Wayne, Bruce", ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 0, "LastFirstLen", "12", ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 0, "MonthlySalary", "83333.3333", ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 1, "MonthlySalary", "-0.0833", ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 0, "IsRich", "1", ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 1, "IsRich", "0", ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 0, "AllNames", "Wayne, Bruce=Wayne, Bruce", ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 0, "WeeklySalary", "19230.7692307692", ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 1, "WeeklySalary", "-0.0192307692307692", ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 0, "SalaryTest", "1000000", ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 0, "DecimalTest", "50.325", ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 3, "DecimalTest", "102030405060.654321", ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 0, "FloatTest", "2583.2092", ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 3, "FloatTest", "0.000000000127413", ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 0, "BigNumTest", "56505085819.42479129657228018",
     ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 1, "BigNumTest", "-0.0784734499180612994241100748",
     ""},
    {"V2010_calcFieldTestV2010.accdb", "Table1", 2, "BigNumTest", "0", ""},
    // A deleted column leaves the ones after it in place.
    {"V2000_delColTestV2000.mdb", "Table1", 1, "data2", "bar2", ""},
    {"V1997_delColTestV1997.mdb", "Table1", 1, "id2", "5", ""},
};

TEST(AccessWrittenFiles, ValuesReadAsAccessStoredThem) {
  SKIP_WITHOUT_ACCESS_FILES();
  for (const StoredValue& v : kStoredValues) {
    const ReaderOutput out = ReadAccessFile(v.file, v.table);
    SCOPED_TRACE(std::string(v.file) + " " + v.table + " row " + std::to_string(v.row) + " " +
                 v.column + " (libmdb: " + v.libmdbSent + ")");
    EXPECT_EQ(out.failure, 0) << out.reason;
    EXPECT_EQ(CellOf(out, v.row, v.column), v.value);
  }
}

std::vector<Value> ColumnOf(const ReaderOutput& out, std::size_t c) {
  std::vector<Value> values;
  for (const auto& row : out.rows) values.push_back(row[c]);
  return values;
}

// Two rows of Table1 outgrew their page and were moved; each is read at the
// place it was first written, and the rows after it keep theirs. libmdb sent
// the moved rows where they lie, at the end.
TEST(AccessWrittenFiles, OverflowRowsKeepTheirPlace) {
  SKIP_WITHOUT_ACCESS_FILES();
  const std::vector<Value> inAccessOrder = {"row1col1",   "row2col1",   std::nullopt, "row4col1",
                                            std::nullopt, std::nullopt, "row7col1"};
  for (const char* file : {"V2000_overflowTestV2000.mdb", "V1997_overflowTestV1997.mdb"}) {
    const ReaderOutput out = ReadAccessFile(file, "Table1");
    ASSERT_EQ(out.failure, 0) << file << ": " << out.reason;
    ASSERT_FALSE(out.names.empty());
    EXPECT_EQ(ColumnOf(out, 0), inAccessOrder) << file;
    EXPECT_EQ(CellOf(out, 2, "data3"), Value("row3col3")) << file;
    EXPECT_EQ(CellOf(out, 2, "data9"), Value("row3col9")) << file;
    EXPECT_EQ(CellOf(out, 5, "data4"), Value("row6col3")) << file;
  }
}

TEST(AccessWrittenFiles, DeletedRowsAreLeftOut) {
  SKIP_WITHOUT_ACCESS_FILES();
  for (const char* file :
       {"V2000_delTestV2000.mdb", "V1997_delTestV1997.mdb", "V2007_delTestV2007.accdb"}) {
    const ReaderOutput out = ReadAccessFile(file, "Table");
    ASSERT_EQ(out.failure, 0) << file << ": " << out.reason;
    const std::vector<std::vector<Value>> kept = {{"z", "y"}, {"v", "u"}};
    EXPECT_EQ(out.rows, kept) << file;
  }
}

// Every Jet 4 file holds a masked password field; decoded, none of these has
// a password, and a file without any user table is refused for its missing
// table, not as damaged.
TEST(AccessWrittenFiles, NoneIsTakenForPasswordProtected) {
  SKIP_WITHOUT_ACCESS_FILES();
  for (const char* file : {"V2000_testV2000.mdb", "V2003_testUnicodeCompV2003.mdb",
                           "V1997_testV1997.mdb", "V2007_testV2007.accdb"}) {
    const ReaderOutput out = ReadAccessFile(file, "Table1");
    EXPECT_TRUE(out.failure == 0 || out.failure == 3) << file << ": " << out.reason;
  }
  const ReaderOutput none = ReadAccessFile("adox_jet4.mdb", "tel");
  EXPECT_EQ(none.failure, 3) << none.reason;  // NoTable
}

// A calculated date whose expression is the date beside it; a NULL result
// keeps only the calculated header.
TEST(AccessWrittenFiles, CalculatedDateEqualsItsSource) {
  SKIP_WITHOUT_ACCESS_FILES();
  const ReaderOutput out = ReadAccessFile("V2019_extDateTestV2019.accdb", "Table1");
  ASSERT_EQ(out.failure, 0) << out.reason;
  ASSERT_GT(out.rows.size(), 5u);
  for (std::size_t row = 0; row < out.rows.size(); ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(CellOf(out, row, "DateNormalCalc"), CellOf(out, row, "DateNormal"));
  }
}

}  // namespace
