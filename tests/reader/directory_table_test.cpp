// The in-memory table: cells come back as stored, NULL and "" stay apart,
// columns are found whatever their letter case, and the table stays close to
// the size of its text.
#include "store/directory_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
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

}  // namespace
