// A row's value reads back as it was appended in either form the column
// keeps them in: a bit a row with the repeats and NULLs aside, or a number
// a row once the rows aside would take more.
#include "store/row_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace store {
namespace {

constexpr std::uint32_t kNull = RowValues::kNoValue;

// The values of `rows` rows where `kindOf(row)` says whether a row begins a
// value ('b'), repeats an earlier one ('r', the value begun rows/3 rows
// before, or the first) or holds none ('n').
std::vector<std::uint32_t> ValuesOf(std::size_t rows,
                                    const std::function<char(std::size_t)>& kindOf) {
  std::vector<std::uint32_t> values;
  std::uint32_t begun = 0;
  for (std::size_t row = 0; row < rows; ++row) {
    switch (kindOf(row)) {
      case 'b':
        values.push_back(begun++);
        break;
      case 'r':
        values.push_back(begun == 0 ? kNull : begun / 3);
        break;
      default:
        values.push_back(kNull);
    }
  }
  return values;
}

struct Case {
  std::string name;
  std::size_t rows;
  std::function<char(std::size_t)> kindOf;
  bool oneNumberARow;  // the form it ends in
};

TEST(RowValues, ReadBackAsAppendedInEitherForm) {
  const std::vector<Case> cases = {
      {"none", 0, [](std::size_t) { return 'b'; }, false},
      {"every row its own value", 1000, [](std::size_t) { return 'b'; }, false},
      {"a NULL first", 200, [](std::size_t row) { return row == 0 ? 'n' : 'b'; }, false},
      {"NULLs and repeats on either side of each 64th row", 5000,
       [](std::size_t row) { return row % 64 == 63  ? 'n'
                                    : row % 64 == 0 ? 'r'
                                                    : 'b'; }, false},
      {"a fifth of the rows aside", 4000,
       [](std::size_t row) { return row % 5 == 0 ? (row % 10 == 0 ? 'r' : 'n') : 'b'; }, false},
      {"half the rows aside", 4000, [](std::size_t row) { return row % 2 == 0 ? 'r' : 'b'; },
       false},
      {"two thirds aside: a number a row", 4000,
       [](std::size_t row) { return row % 3 == 0   ? 'b'
                                    : row % 3 == 1 ? 'r'
                                                   : 'n'; }, true},
      {"a few values shared by many rows", 10000,
       [](std::size_t row) { return row < 100 ? 'b' : 'r'; }, true},
      {"many values after more repeats", 3000,
       [](std::size_t row) { return row < 1600 ? 'r' : 'b'; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint32_t> expected = ValuesOf(c.rows, c.kindOf);
    RowValues values(c.rows);
    for (const std::uint32_t value : expected) values.Append(value);
    ASSERT_EQ(values.Count(), expected.size());
    EXPECT_EQ(values.OneNumberARow(), c.oneNumberARow);
    for (std::size_t row = 0; row < expected.size(); ++row) {
      ASSERT_EQ(values[row], expected[row]) << "row " << row;
    }
  }
}

}  // namespace
}  // namespace store
