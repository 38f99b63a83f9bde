// Where the region is not known (a directory of national numbers only, on a
// machine whose locale names no territory), its numbers cannot be read as
// telephone numbers, and had no keys: a tail typed as phones match a caller
// found nobody. They are keyed by their digits now, which a tail and the
// same digits written otherwise find, and a number read in full does not.
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/directory_table.h"
#include "store/folded_column.h"
#include "store/folded_column_keys.h"
#include "text/telephone_number.h"
#include "text/text_comparison.h"

namespace store {
namespace {

TEST(UnknownRegion, ATailFindsNationalNumbers) {
  const std::vector<std::optional<std::string>> stored = {
      "0545084150",
      "054-508-4151",
      "\u0660\u0665\u0664\u0665\u0660\u0668\u0664\u0661\u0665\u0662",  // Arabic-Indic digits
      "+966 54 508 4153",
      "no number",
      "12",
      std::nullopt,
  };
  DirectoryTable table({{"mobile"}});
  for (const auto& number : stored) {
    table.AppendRow({number ? std::optional<std::string_view>(*number) : std::nullopt});
  }
  const FoldedColumn column(table, 0, false);
  const std::string region(text::kUnknownRegion);
  const FoldedColumnKeys keys(column, region);
  struct Case {
    const char* typed;
    bool tail;
    std::vector<std::uint32_t> values;
  };
  const std::vector<Case> cases = {
      {"4150", true, {0}},
      {"84150", true, {0}},
      {"4152", true, {2}},           // its digits as ASCII
      {"4153", true, {3}},           // read in full, its tail as ever
      {"415", true, {}},             // too short for a tail
      {"054 508 4151", false, {1}},  // the same digits written otherwise
      {"0545084150", false, {0}},
      {"+966 54 508 4150", false, {}},  // read in full: which national number it is, is not known
      {"+966 54 508 4153", false, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const QString typed = QString::fromUtf8(c.typed);
    const PackedNumberKeys::Matches found =
        keys.FindNumber(text::PiecesOfTypedNumber(typed, region));
    EXPECT_EQ(c.tail ? found.tail : found.number, c.values);
  }
}

}  // namespace
}  // namespace store
