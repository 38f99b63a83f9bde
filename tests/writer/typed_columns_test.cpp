// Columns typed in the header: numbers, dates and memos are stored as such
// (libmdb reports their types and values), columns keep the CSV's order,
// and a CSV may leave some of the usual columns out.
#include <glib.h>  // before mdbtools.h, which includes it inside extern "C"
#include <gtest/gtest.h>
#include <mdbtools.h>

#include <string>
#include <vector>

#include "tests/writer/mdb_readback.h"
#include "tools/mkdb/mkdb.h"

namespace {

using mkdb_test::Value;

std::string repeated(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

TEST(TypedColumns, NumbersDatesAndMemosReadBackWithTheirTypes) {
  const std::string longMemo = repeated("ملاحظة ", 200);  // 1400 characters, 2800 bytes
  const std::string csv =
      "Name,Age:long,Salary:double,Joined:date,Notes:memo\n"
      "a,42,-3.5,2020-01-31 13:45:10,short memo\n"
      "b,,,,\n"
      "c,-2147483648,1e10,1999-12-31,\"\"\n"
      "d,2147483647,0.125,1899-12-30 06:00:00,\"" +
      longMemo + "\"\n";
  mkdb_test::TempFolder folder;
  mkdb::writeMdbFromCsv(csv, folder / "typed.mdb");
  const auto back = mkdb_test::readTable(folder / "typed.mdb");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->columnTypes,
            (std::vector<int>{MDB_TEXT, MDB_LONGINT, MDB_DOUBLE, MDB_DATETIME, MDB_MEMO}));
  const std::vector<std::vector<Value>> expected = {
      {"a", "42", "-3.5", "2020-01-31 13:45:10", "short memo"},
      {"b", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"c", "-2147483648", "10000000000", "1999-12-31 00:00:00", ""},
      {"d", "2147483647", "0.125", "1899-12-30 06:00:00", longMemo},
  };
  EXPECT_EQ(back->rows, expected);
}

TEST(TypedColumns, ColumnsFollowTheCsvOrderAndMayBeMissing) {
  mkdb_test::TempFolder folder;
  mkdb::writeMdbFromCsv("Mobile,Name,Extra\n0501234567,سارة,x\n", folder / "subset.mdb");
  const auto back = mkdb_test::readTable(folder / "subset.mdb");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->columnNames, (std::vector<std::string>{"Mobile", "Name", "Extra"}));
  EXPECT_EQ(back->rows, (std::vector<std::vector<Value>>{{"0501234567", "سارة", "x"}}));
}

TEST(TypedColumns, AnEmptyTableHasItsColumnsAndNoRows) {
  mkdb_test::TempFolder folder;
  mkdb::writeMdbFromCsv("Name,Work,Place,Email,Mobile\n", folder / "empty.mdb");
  const auto back = mkdb_test::readTable(folder / "empty.mdb");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->columnNames.size(), 5u);
  EXPECT_EQ(back->rowCountInDefinition, 0u);
  EXPECT_TRUE(back->rows.empty());
  EXPECT_EQ(mkdb_test::mdbCount(folder / "empty.mdb"), 0);
}

// A table definition longer than one page continues on the next ones.
TEST(TypedColumns, TwoHundredFiftyFiveLongNamedColumnsSpanDefinitionPages) {
  mkdb::TableData table;
  std::vector<Value> row;
  for (int i = 0; i < 255; ++i) {
    table.columns.push_back({"عمود_" + std::to_string(i) + std::string(50, 'c'),
                             i % 2 ? mkdb::ColumnType::Long : mkdb::ColumnType::Text});
    row.push_back(i % 3 == 0 ? Value() : Value(std::to_string(i)));
  }
  table.rows = {row, row};
  mkdb_test::TempFolder folder;
  mkdb::writeMdb(table, folder / "wide.mdb");
  const auto back = mkdb_test::readTable(folder / "wide.mdb");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->columnNames.size(), 255u);
  EXPECT_EQ(back->columnNames[254], table.columns[254].name);
  EXPECT_EQ(back->rows, (std::vector<std::vector<Value>>{row, row}));
}

}  // namespace
