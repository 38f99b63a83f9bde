// Access 97 files: text in a single-byte code page, which libmdb decodes
// by the code page recorded in the file, and one-byte row offsets that
// need a jump table once a row passes 256 bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"
#include "tests/writer/mdb_readback.h"
#include "tools/mkdb/mkdb.h"

namespace {

using mkdb_test::Value;

const tools::mkdb::WriteOptions kArabicJet3{tools::mkdb::JetVersion::Jet3, 1256};

TEST(Jet3CodePage, ArabicIn1256ReadsBackAsTheSameText) {
  const std::vector<std::vector<Value>> rows = {
      {"محمد عبدالله القحطاني", "مهندس", "شركة الصقر & الحمدان", "m@example.com", "0501234567"},
      {"O'Brien", "", std::nullopt, "\"quoted\", text", "+966 55 123 4567"},
      {"سارة", "line1\r\nline2", "é à ç", std::nullopt, ""},
  };
  tools::mkdb::TableData table;
  for (const char* name : {"Name", "Work", "Place", "Email", "Mobile"})
    table.columns.push_back({name});
  table.rows.assign(rows.begin(), rows.end());
  testsupport::TemporaryFolder folder;
  tools::mkdb::writeMdb(table, folder / "arabic97.mdb", kArabicJet3);

  const auto version =
      mkdb_test::runCommand({"/usr/bin/mdb-ver", (folder / "arabic97.mdb").string()});
  EXPECT_EQ(version.output, "JET3\n");
  const auto back = mkdb_test::readTable(folder / "arabic97.mdb");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->columnNames,
            (std::vector<std::string>{"Name", "Work", "Place", "Email", "Mobile"}));
  EXPECT_EQ(back->rows, rows);
  EXPECT_EQ(mkdb_test::mdbCount(folder / "arabic97.mdb"), 3);
}

// Rows from a few bytes to a full page: every place the variable data and
// the row's trailer can fall relative to the 256-byte boundaries, the
// "dummy" jump entry included; past 2,012 bytes the memo moves out.
TEST(Jet3CodePage, RowsAcrossJumpTableBoundariesReadBack) {
  tools::mkdb::TableData table;
  table.columns = {{"Name"}, {"Work"}, {"Notes", tools::mkdb::ColumnType::Memo}};
  for (int length = 0; length <= 3000; length += 3) {
    const std::string text(static_cast<std::size_t>(std::min(length, 255)),
                           static_cast<char>('a' + length % 26));
    std::string memo;
    for (int i = 0; i < length; ++i) memo += "م";  // one byte each in code page 1256
    table.rows.push_back({std::to_string(length), text, memo});
  }
  testsupport::TemporaryFolder folder;
  tools::mkdb::writeMdb(table, folder / "jumps97.mdb", kArabicJet3);
  const auto back = mkdb_test::readTable(folder / "jumps97.mdb");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->rows.size(), table.rows.size());
  for (std::size_t i = 0; i < table.rows.size(); ++i)
    EXPECT_EQ(back->rows[i], std::vector<Value>(table.rows[i].begin(), table.rows[i].end()))
        << "row " << i;
}

// About 21 rows a page: 40,000 rows take more pages than an inline map
// (1,024 pages in Jet 3) covers.
TEST(Jet3CodePage, ManyPagesWithMapPages) {
  testsupport::TemporaryFolder folder;
  const auto file = folder / "many97.mdb";
  const std::string padding(60, '-');
  tools::mkdb::TableWriter writer(file, {{"Name"}, {"Work"}, {"Mobile"}}, kArabicJet3);
  for (int r = 0; r < 40000; ++r)
    writer.addRow(
        std::vector<tools::mkdb::Cell>{"اسم رقم " + std::to_string(r), padding, std::to_string(r)});
  writer.commit();
  int seen = 0;
  bool inOrder = true;
  const auto back = mkdb_test::visitRows(file, "tel", [&](const std::vector<Value>& row) {
    inOrder = inOrder && row[2] == Value(std::to_string(seen)) &&
              row[0] == Value("اسم رقم " + std::to_string(seen));
    ++seen;
  });
  ASSERT_TRUE(back);
  EXPECT_GT(std::filesystem::file_size(file), 1100u * 2048u);
  EXPECT_EQ(seen, 40000);
  EXPECT_TRUE(inOrder);
}

}  // namespace
