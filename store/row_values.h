// Each row's value in a folded column (store/folded_column.h), in less than
// a number a row where it can be.
//
// Values are numbered in the order their first rows come in. In a column
// where most rows hold a value of their own (names, telephone numbers), the
// value a row begins is the count of rows before it that began one: a bit a
// row says which rows begin a value, a count every 64 rows makes that count
// a lookup, and only the rows that repeat an earlier value or hold none
// keep a number, in row order, so that a row's place among them is the
// count of rows before it that began none. A million distinct names take
// 0.2 MB so, not the 4 MB of a number a row. A column of a few values each
// shared by many rows (organisations) keeps a number a row: it changes to
// that form while being filled, once more than half its rows began none.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace store {

class RowValues {
 public:
  static constexpr std::uint32_t kNoValue = std::numeric_limits<std::uint32_t>::max();

  // Room for `rows` rows, the number the column will have.
  explicit RowValues(std::size_t rows = 0);

  // The next row's value: the value after the last one begun (the row
  // begins it), an earlier one, or kNoValue (NULL).
  void Append(std::uint32_t value);

  std::size_t Count() const { return rows_; }
  std::uint32_t operator[](std::size_t row) const {
    if (perRowForm_) return perRow_[row];
    const std::uint64_t word = begins_[row / 64];
    const std::uint64_t bit = std::uint64_t{1} << (row % 64);
    const std::uint32_t begunBefore = beganBefore_[row / 64] + std::popcount(word & (bit - 1));
    return (word & bit) ? begunBefore : aside_[row - begunBefore];
  }

  // Whether each row holds a number of its own (the column has few values).
  bool OneNumberARow() const { return perRowForm_; }

 private:
  void ToOneNumberARow();

  std::size_t rows_ = 0;
  std::size_t expectedRows_ = 0;
  std::uint32_t begun_ = 0;  // values begun so far
  bool perRowForm_ = false;
  std::vector<std::uint32_t> perRow_;       // in that form; in the other:
  std::vector<std::uint64_t> begins_;       // bit per row: it begins a value
  std::vector<std::uint32_t> beganBefore_;  // per 64 rows: values begun before them
  std::vector<std::uint32_t> aside_;        // the other rows' values, in row order
};

}  // namespace store
