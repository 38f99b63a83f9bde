// Columns typed in the header: numbers, dates and memos are stored as such
// (libmdb reports their types and values), columns keep the CSV's order,
// and a CSV may leave some of the usual columns out.
#include <glib.h>  // before mdbtools.h, which includes it inside extern "C"
#include <gtest/gtest.h>
#include <mdbtools.h>

#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"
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
  testsupport::TemporaryFolder folder;
  tools::mkdb::writeMdbFromCsv(csv, folder / "typed.mdb");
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

// Memos stay in their row while it fits a page; longer ones move to
// long-value pages, as one row or a chain of rows.
TEST(TypedColumns, MemosOfEveryLengthReadBack) {
  tools::mkdb::TableData table;
  table.columns = {
      {"Name"}, {"Notes", tools::mkdb::ColumnType::Memo}, {"More", tools::mkdb::ColumnType::Memo}};
  for (int characters : {0, 1, 1000, 2020, 2030, 2100, 4000, 8000})
    table.rows.push_back({std::to_string(characters), repeated("م", characters), std::nullopt});
  table.rows.push_back({"ascii", std::string(8000, 'a'), ""});
  table.rows.push_back({"two_memos", repeated("ب", 1500), repeated("ت", 1500)});
  table.rows.push_back({"feff", "\uFEFF" + repeated("ع", 3000), "after"});
  testsupport::TemporaryFolder folder;
  tools::mkdb::writeMdb(table, folder / "memos.mdb");
  const auto back = mkdb_test::readTable(folder / "memos.mdb");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->rows.size(), table.rows.size());
  for (std::size_t i = 0; i < table.rows.size(); ++i)
    EXPECT_EQ(back->rows[i], std::vector<Value>(table.rows[i].begin(), table.rows[i].end()))
        << "row " << *table.rows[i][0];
}

// Long-value pages lie among the data pages; the usage map, here with map
// pages, lists the data pages only.
TEST(TypedColumns, ThousandsOfLongMemosAmongManyDataPages) {
  testsupport::TemporaryFolder folder;
  const auto file = folder / "many_memos.mdb";
  tools::mkdb::TableWriter writer(file, {{"Name"}, {"Notes", tools::mkdb::ColumnType::Memo}});
  const auto memoOf = [](int r) { return std::to_string(r) + std::string(2100, 'x'); };
  for (int r = 0; r < 3000; ++r)
    writer.addRow(std::vector<tools::mkdb::Cell>{std::to_string(r), memoOf(r)});
  writer.commit();
  int seen = 0;
  int wrong = 0;
  const auto back = mkdb_test::visitRows(file, "tel", [&](const std::vector<Value>& row) {
    wrong += row != std::vector<Value>{std::to_string(seen), memoOf(seen)};
    ++seen;
  });
  ASSERT_TRUE(back);
  EXPECT_GT(std::filesystem::file_size(file), 3000u * 4096u);
  EXPECT_EQ(seen, 3000);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(mkdb_test::mdbCount(file), 3000);
}

TEST(TypedColumns, ColumnsFollowTheCsvOrderAndMayBeMissing) {
  testsupport::TemporaryFolder folder;
  tools::mkdb::writeMdbFromCsv("Mobile,Name,Extra\n0501234567,سارة,x\n", folder / "subset.mdb");
  const auto back = mkdb_test::readTable(folder / "subset.mdb");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->columnNames, (std::vector<std::string>{"Mobile", "Name", "Extra"}));
  EXPECT_EQ(back->rows, (std::vector<std::vector<Value>>{{"0501234567", "سارة", "x"}}));
}

TEST(TypedColumns, AnEmptyTableHasItsColumnsAndNoRows) {
  testsupport::TemporaryFolder folder;
  tools::mkdb::writeMdbFromCsv("Name,Work,Place,Email,Mobile\n", folder / "empty.mdb");
  const auto back = mkdb_test::readTable(folder / "empty.mdb");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->columnNames.size(), 5u);
  EXPECT_EQ(back->rowCountInDefinition, 0u);
  EXPECT_TRUE(back->rows.empty());
  EXPECT_EQ(mkdb_test::mdbCount(folder / "empty.mdb"), 0);
}

// A table definition longer than one page continues on the next ones.
TEST(TypedColumns, TwoHundredFiftyFiveLongNamedColumnsSpanDefinitionPages) {
  tools::mkdb::TableData table;
  std::vector<Value> row;
  for (int i = 0; i < 255; ++i) {
    table.columns.push_back(
        {"عمود_" + std::to_string(i) + std::string(50, 'c'),
         i % 2 ? tools::mkdb::ColumnType::Long : tools::mkdb::ColumnType::Text});
    row.push_back(i % 3 == 0 ? Value() : Value(std::to_string(i)));
  }
  table.rows = {row, row};
  testsupport::TemporaryFolder folder;
  tools::mkdb::writeMdb(table, folder / "wide.mdb");
  const auto back = mkdb_test::readTable(folder / "wide.mdb");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->columnNames.size(), 255u);
  EXPECT_EQ(back->columnNames[254], table.columns[254].name);
  EXPECT_EQ(back->rows, (std::vector<std::vector<Value>>{row, row}));
}

}  // namespace
