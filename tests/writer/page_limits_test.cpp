// Tables across many pages: full pages, the 255-row page limit, the step
// from an inline usage map to map pages, data pages past page 512, and a
// million rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"
#include "tests/writer/mdb_readback.h"
#include "tools/mkdb/mkdb.h"

namespace {

using mkdb_test::Value;

struct PageCase {
  const char* label;
  int rows;
  int textLength;  // characters of the one text column; 0 = NULL
};

// A one-column row of 100 characters takes 209 bytes: 19 rows a page, so
// 19 * 512 rows fill exactly the 512 pages an inline map covers.
const PageCase kPageCases[] = {
    {"one_row", 1, 100},
    {"one_full_page", 19, 100},
    {"one_more_than_a_page", 20, 100},
    {"tiny_rows_hit_the_255_rows_limit", 1000, 0},
    {"512_pages_inline_map", 19 * 512, 100},
    {"513_pages_map_pages", 19 * 512 + 1, 100},
    {"past_page_512", 30000, 100},
};

// Puts the row number first and pads with dots: row 7 at length 100 is "7" and 99 dots. Texts
// therefore differ from row to row, and a lost or swapped row shows up.
std::string rowText(int row, int length) {
  std::string text = std::to_string(row);
  text.resize(static_cast<std::size_t>(length), '.');
  return text;
}

void PrintTo(const PageCase& c, std::ostream* out) {
  *out << c.label;
}

class PageLimits : public testing::TestWithParam<PageCase> {};

// Writes the rows, then checks the count from four sides: the table definition, the rows libmdb
// delivers, mdb-count and the lines of mdb-export. They can disagree if a page is missing from the
// usage map or a count is wrong.
TEST_P(PageLimits, EveryRowComesBackInOrder) {
  const PageCase& c = GetParam();
  testsupport::TemporaryFolder folder;
  const auto file = folder / "pages.mdb";
  {
    tools::mkdb::TableWriter writer(file, {{"Name", tools::mkdb::ColumnType::Text}});
    std::vector<tools::mkdb::Cell> cells(1);
    for (int r = 0; r < c.rows; ++r) {
      // A default-made Cell is NULL, which keeps rows tiny enough to reach the row limit before
      // the page is full.
      cells[0] = c.textLength ? tools::mkdb::Cell(rowText(r, c.textLength)) : tools::mkdb::Cell();
      writer.addRow(cells);
    }
    // commit() must come before the block ends: a writer destroyed without it leaves no file to
    // read.
    writer.commit();
  }
  int seen = 0;
  bool inOrder = true;
  const auto back = mkdb_test::visitRows(file, "tel", [&](const std::vector<Value>& row) {
    const Value expected = c.textLength ? Value(rowText(seen, c.textLength)) : Value();
    // Collected in one flag, so a shifted table gives one failure and not thousands.
    inOrder = inOrder && row.size() == 1 && row[0] == expected;
    ++seen;
  });
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rowCountInDefinition, static_cast<unsigned>(c.rows));
  EXPECT_EQ(seen, c.rows);
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(mkdb_test::mdbCount(file), c.rows);
  int exported = 0;
  EXPECT_EQ(mkdb_test::forEachExportLine(file, [&](const std::string&) { ++exported; }), 0);
  EXPECT_EQ(exported, c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageLimits, testing::ValuesIn(kPageCases),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

// At 19 rows a page, 30,000 rows need 1,579 data pages, so the file must exceed 1,500 pages of
// 4,096 bytes.
TEST(PageLimits, DataPagesReachPastPage512) {
  testsupport::TemporaryFolder folder;
  const auto file = folder / "past_512.mdb";
  tools::mkdb::TableWriter writer(file, {{"Name", tools::mkdb::ColumnType::Text}});
  for (int r = 0; r < 30000; ++r) writer.addRow(std::vector<tools::mkdb::Cell>{rowText(r, 100)});
  writer.commit();
  EXPECT_GT(std::filesystem::file_size(file), 1500u * 4096u);
}

// The directory as large as the program must handle: row count and sample
// values through libmdb and mdb-export.
std::vector<tools::mkdb::Cell> millionRow(int r) {
  char mobile[16];
  // Gives ten digits: row 1000 becomes "0500001000". Fixed width and a number unique to the row
  // let the reader check the order by this column alone.
  std::snprintf(mobile, sizeof mobile, "05%08d", r);
  return {"الاسم " + std::to_string(r), "مهندس", "مؤسسة " + std::to_string(r % 97),
          r % 1000 == 0 ? tools::mkdb::Cell()
                        : tools::mkdb::Cell("u" + std::to_string(r) + "@example.com"),
          std::string(mobile)};
}

// Text is quoted and NULL is left bare, so row 1000, which has no e-mail and 1000 % 97 = 30, ends
// in "مؤسسة 30",,"0500001000". The generated values contain no quotes, so none need doubling here.
std::string millionRowAsExported(int r) {
  const auto row = millionRow(r);
  std::string line;
  for (std::size_t i = 0; i < row.size(); ++i)
    line += (i ? "," : "") + (row[i] ? "\"" + *row[i] + "\"" : "");
  return line;
}

// Both passes count what they see and compare the totals after the loop, so a table that is cut
// short fails even if every row delivered was right.
TEST(PageLimits, AMillionRowsRoundTrip) {
  constexpr int kRows = 1000000;
  testsupport::TemporaryFolder folder;
  const auto file = folder / "million.mdb";
  {
    tools::mkdb::TableWriter writer(file, {{"Name"}, {"Work"}, {"Place"}, {"Email"}, {"Mobile"}});
    for (int r = 0; r < kRows; ++r) writer.addRow(millionRow(r));
    writer.commit();
  }
  EXPECT_EQ(mkdb_test::mdbCount(file), kRows);

  int seen = 0;
  int mismatches = 0;
  const auto back = mkdb_test::visitRows(file, "tel", [&](const std::vector<Value>& row) {
    // Every row is checked against its Mobile number; a few in full.
    char mobile[16];
    std::snprintf(mobile, sizeof mobile, "05%08d", seen);
    // The size test comes first so that row[4] is not read from a shorter row.
    if (row.size() != 5 || row[4] != Value(mobile)) ++mismatches;
    // Rows 0 and 1000 have a NULL e-mail, the other two have one; the last row shows that the end
    // of the table is intact.
    if (seen == 0 || seen == 1000 || seen == 523457 || seen == kRows - 1) {
      const auto expected = millionRow(seen);
      EXPECT_EQ(row, std::vector<Value>(expected.begin(), expected.end())) << "row " << seen;
    }
    ++seen;
  });
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rowCountInDefinition, static_cast<unsigned>(kRows));
  EXPECT_EQ(seen, kRows);
  EXPECT_EQ(mismatches, 0);

  int lines = 0;
  int exportMismatches = 0;
  const int status = mkdb_test::forEachExportLine(file, [&](const std::string& line) {
    // Building the expected text for every line would be slow, so about 200 are compared: 0, 4999,
    // 9998 and so on up to 999,800, and the last line.
    if (lines % 4999 == 0 || lines == kRows - 1)
      exportMismatches += line != millionRowAsExported(lines);
    ++lines;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lines, kRows);
  EXPECT_EQ(exportMismatches, 0);
}

}  // namespace
