// The in-memory table: cells come back as stored, NULL and "" stay apart,
// columns are found whatever their letter case, and the table stays close to
// the size of its text, texts that recur held once.
#include "store/directory_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using store::DirectoryTable;
using Cells = std::vector<std::optional<std::string_view>>;

DirectoryTable FiveColumns() {
  return DirectoryTable({{"Name"}, {"Work"}, {"Place"}, {"Email"}, {"Mobile"}});
}

TEST(DirectoryTable, CellsComeBackAsStoredWithNullApartFromEmpty) {
  DirectoryTable table = FiveColumns();
  const std::string longText(200'000, 'x');  // larger than an arena chunk
  const std::vector<Cells> rows = {
      {"أحمد", "", std::nullopt, "a@b.c", "0501"},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"", "", "", "", ""},
      {longText, "O'Brien & Co", "100%_[x]", std::string_view("a\0b", 3), "z"},
  };
  for (const Cells& row : rows) table.AppendRow(row);

  ASSERT_EQ(table.RowCount(), rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < 5; ++c) {
      EXPECT_EQ(table.Cell(r, c), rows[r][c]) << "row " << r << " column " << c;
    }
  }
  EXPECT_THROW(table.Cell(rows.size(), 0), std::out_of_range);
  EXPECT_THROW(table.Cell(0, 5), std::out_of_range);
  EXPECT_THROW(table.AppendRow({"too", "few"}), std::invalid_argument);
}

TEST(DirectoryTable, FindsColumnsWhateverTheirLetterCase) {
  DirectoryTable table({{"Name"}, {"MOBILE"}, {"École"}, {"الاسم"}});
  EXPECT_EQ(table.FindColumn("name"), 0u);
  EXPECT_EQ(table.FindColumn("Mobile"), 1u);
  EXPECT_EQ(table.FindColumn("éCOLE"), 2u);
  EXPECT_EQ(table.FindColumn("الاسم"), 3u);
  EXPECT_EQ(table.FindColumn("Nam"), std::nullopt);
  EXPECT_EQ(table.FindColumn("Work"), std::nullopt);
}

TEST(DirectoryTable, StaysNearItsTextSize) {
  DirectoryTable table = FiveColumns();
  constexpr std::size_t kRows = 200'000;
  std::vector<std::string> values(5);
  for (std::size_t r = 0; r < kRows; ++r) {
    Cells row;
    for (std::size_t c = 0; c < 5; ++c) {
      values[c] = "value " + std::to_string(r * 5 + c);
      row.emplace_back(values[c]);
    }
    table.AppendRow(row);
  }
  table.ShrinkToFit();
  // Text, one length byte a cell, a position a row and at most one chunk of
  // slack: no per-cell allocation.
  const std::size_t bound = table.TextBytes() + kRows * (5 + 8) + (1 << 20) + 4096;
  EXPECT_LE(table.MemoryBytes(), bound);
  EXPECT_EQ(table.Cell(kRows - 1, 4), "value " + std::to_string(kRows * 5 - 1));
}

// A text that recurs down a column is held once and read back from every
// cell that holds it: a hundred organisations, a few jobs, NULLs and empty
// and short texts among them, names that never repeat, texts that begin to
// repeat only after a column was given up, and tables joined after being
// built apart, as a read in shares joins them.
TEST(DirectoryTable, RepeatedTextsReadBackFromEveryCellAndAreHeldOnce) {
  constexpr std::size_t kRows = 200'000;
  const auto cellOf = [](std::size_t row, std::size_t column) -> std::optional<std::string> {
    switch (column) {
      case 0:  // never repeats
        return "Person " + std::to_string(row);
      case 1:  // a few jobs, NULL and "" among them
        if (row % 11 == 0) return std::nullopt;
        if (row % 13 == 0) return "";
        return std::string("مدير ") + std::to_string(row % 5);
      case 2:  // a hundred organisations, some too short to refer to
        return row % 17 == 0 ? std::to_string(row % 10) : "وزارة رقم " + std::to_string(row % 100);
      case 3:  // unique at first, so given up; then one text over and over
        return row < 10'000 ? "first " + std::to_string(row) : std::string("the same again");
      default:  // recurs only once, far back: the same text as row 0
        return row % 1'000 == 999 ? std::string("Person 0") : "m" + std::to_string(row);
    }
  };
  const auto fill = [&](DirectoryTable& table, std::size_t first, std::size_t last) {
    std::vector<std::optional<std::string>> texts(5);
    for (std::size_t row = first; row < last; ++row) {
      Cells cells;
      for (std::size_t column = 0; column < 5; ++column) {
        texts[column] = cellOf(row, column);
        cells.push_back(texts[column] ? std::optional<std::string_view>(*texts[column])
                                      : std::nullopt);
      }
      table.AppendRow(cells);
    }
    table.ShrinkToFit();
  };
  DirectoryTable whole = FiveColumns();
  fill(whole, 0, kRows);
  DirectoryTable joined = FiveColumns();
  fill(joined, 0, 7'000);
  for (const auto& [first, last] :
       std::vector<std::pair<std::size_t, std::size_t>>{{7'000, 119'000}, {119'000, kRows}}) {
    DirectoryTable share = FiveColumns();
    fill(share, first, last);
    joined.AppendTable(std::move(share));
  }
  for (const DirectoryTable* table : {&whole, &joined}) {
    ASSERT_EQ(table->RowCount(), kRows);
    for (std::size_t row = 0; row < kRows; ++row) {
      for (std::size_t column = 0; column < 5; ++column) {
        ASSERT_EQ(table->Cell(row, column), cellOf(row, column))
            << "row " << row << " column " << column;
      }
    }
    EXPECT_EQ(table->TextBytes(), whole.TextBytes());
  }
  // The organisations and jobs take a few bytes a cell, not their text;
  // the columns given up hold all of theirs.
  std::size_t ownText = 0;
  for (std::size_t row = 0; row < kRows; ++row) {
    for (const std::size_t column : {0u, 3u, 4u}) ownText += whole.Cell(row, column)->size();
  }
  // At most three bytes a cell's head, a position a row, a chunk of slack.
  EXPECT_LE(whole.MemoryBytes(), ownText + kRows * (5 * 3 + 8) + (1 << 20) + 4096);
}

}  // namespace
