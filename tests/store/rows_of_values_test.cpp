// The rows of a set of values come in row order whichever way they are
// gathered: a few values by a search of the sorted index each, their rows
// merged, or marked in a bitmap of every row when they are many, or many
// values by a pass over every row.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/directory_table.h"
#include "store/folded_column.h"

namespace store {
namespace {

// `rows` rows of `values` values, interleaved unevenly, with NULLs among
// them.
DirectoryTable TableOf(int rows, int values) {
  DirectoryTable table({{"organisation"}});
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) texts.push_back("org " + std::to_string(row * 7 % values));
  for (int row = 0; row < rows; ++row) {
    const bool null = row % 13 == 0;
    table.AppendRow({null ? std::nullopt : std::optional<std::string_view>(texts[row])});
  }
  return table;
}

void ExpectInRowOrder(const FoldedColumn& column,
                      const std::vector<std::vector<std::uint32_t>>& valueSets) {
  for (const std::vector<std::uint32_t>& values : valueSets) {
    SCOPED_TRACE(values.size());
    std::vector<std::uint32_t> expected;
    for (std::uint32_t row = 0; row < column.RowCount(); ++row) {
      if (column.IsNull(row)) continue;
      for (const std::uint32_t value : values) {
        if (column.ValueOf(row) == value) expected.push_back(row);
      }
    }
    EXPECT_EQ(column.RowsOfValues(values), expected);
  }
}

TEST(RowsOfValues, ComeInRowOrderFewOrMany) {
  const DirectoryTable table = TableOf(5000, 97);
  const FoldedColumn column(table, 0, true);
  ASSERT_EQ(column.ValueCount(), 97U);
  ExpectInRowOrder(column, {
                               {0},
                               {3},
                               {0, 1},
                               {2, 50, 96},
                               {1, 2, 3, 4, 5},
                               {},   // a search each
                               [] {  // a pass over every row
                                 std::vector<std::uint32_t> many;
                                 for (std::uint32_t value = 0; value < 97; value += 2)
                                   many.push_back(value);
                                 return many;
                               }(),
                           });
}

// A word of a few organisations of many people each.
TEST(RowsOfValues, ComeInRowOrderFromFewValuesOfManyRows) {
  const DirectoryTable table = TableOf(4000, 5);
  const FoldedColumn column(table, 0, true);
  ASSERT_EQ(column.ValueCount(), 5U);
  ExpectInRowOrder(column, {{3}, {0, 1}, {0, 2, 4}});
}

}  // namespace
}  // namespace store
