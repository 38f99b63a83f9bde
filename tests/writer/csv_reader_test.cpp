// RFC 4180 as the writer reads it: NULL vs empty text, quoting, line
// endings, a byte-order mark, and the line each row starts on.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tools/mkdb/mkdb.h"

namespace {

using Rows = std::vector<std::vector<tools::mkdb::Cell>>;

struct CsvCase {
  const char* label;
  std::string csv;
  Rows rows;
  std::vector<int> lines;
};

const CsvCase kCsvCases[] = {
    {"null_vs_empty", "A,B,C\n,\"\",x\n", {{std::nullopt, "", "x"}}, {2}},
    {"crlf_and_no_final_newline", "A,B\r\n1,2\r\n3,4", {{"1", "2"}, {"3", "4"}}, {2, 3}},
    {"quoted_line_breaks_count_lines",
     "A,B\n\"x\ny\r\nz\",1\n2,\"\"\"q\"\"\"\n",
     {{"x\ny\r\nz", "1"}, {"2", "\"q\""}},
     {2, 5}},
    {"byte_order_mark_skipped",
     "\xEF\xBB\xBF"
     "A\nv\n",
     {{"v"}},
     {2}},
    {"trailing_blank_lines_ignored", "A,B\n1,2\n\n\r\n", {{"1", "2"}}, {2}},
    {"single_column_blank_line_is_null", "A\n\nx\n", {{std::nullopt}, {"x"}}, {2, 3}},
    {"lone_cr_ends_a_record", "A\rx\ry", {{"x"}, {"y"}}, {2, 3}},
    {"spaces_kept", "A,B\n a , b \n", {{" a ", " b "}}, {2}},
};

void PrintTo(const CsvCase& c, std::ostream* out) {
  *out << c.label;
}

class CsvCases : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvCases, ParsesRowsAndTheirLines) {
  const CsvCase& c = GetParam();
  const tools::mkdb::TableData table = tools::mkdb::parseCsv(c.csv);
  EXPECT_EQ(table.rows, c.rows);
  EXPECT_EQ(table.rowLines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvCases, testing::ValuesIn(kCsvCases),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

// A column without a colon is Text, and the type suffix is cut from the name: "Age:LONG" gives the
// name "Age".
TEST(CsvHeader, TypesAreNamedAfterTheColonIgnoringCase) {
  const auto table = tools::mkdb::parseCsv("Name,Age:LONG,Pay:double,On:Date,Notes:memo,T:text\n");
  const std::vector<tools::mkdb::ColumnType> types = {
      tools::mkdb::ColumnType::Text, tools::mkdb::ColumnType::Long, tools::mkdb::ColumnType::Double,
      tools::mkdb::ColumnType::Date, tools::mkdb::ColumnType::Memo, tools::mkdb::ColumnType::Text};
  // Stops here on a wrong count, since the loop indexes both lists together.
  ASSERT_EQ(table.columns.size(), types.size());
  for (std::size_t i = 0; i < types.size(); ++i) EXPECT_EQ(table.columns[i].type, types[i]);
  EXPECT_EQ(table.columns[1].name, "Age");
}

}  // namespace
