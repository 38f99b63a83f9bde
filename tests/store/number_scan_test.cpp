// A number column's keys are scanned for until they are in order: the scan
// must find what the ordered keys find, for a number in each of its forms,
// the start of one and a tail, over numbers stored nationally, with +966 or
// 00966, with separators, in Arabic-Indic digits, twice, not at all (text,
// an empty cell, NULL). Enough rows that the scans run in pieces.
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "store/directory_table.h"
#include "store/folded_column.h"
#include "store/folded_column_keys.h"
#include "text/text_comparison.h"

namespace store {
namespace {

constexpr std::string_view kRegion = "SA";

// Nine digits of a Saudi mobile number after its leading 5.
std::string Subscriber(std::mt19937& random) {
  std::string digits = "5";
  for (int d = 0; d < 8; ++d) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

std::string ArabicIndic(std::string_view digits) {
  QString text;
  for (const char digit : digits) text += QChar(0x0660 + (digit - '0'));
  return text.toStdString();
}

std::vector<std::optional<std::string>> StoredNumbers(int count) {
  std::mt19937 random(11);
  std::vector<std::optional<std::string>> numbers;
  for (int i = 0; i < count; ++i) {
    const std::string digits = Subscriber(random);
    switch (i % 9) {
      case 0:
        numbers.push_back("0" + digits);
        break;
      case 1:
        numbers.push_back("+966" + digits);
        break;
      case 2:
        numbers.push_back("00966" + digits);
        break;
      case 3:
        numbers.push_back("+966 " + digits.substr(0, 2) + " " + digits.substr(2, 3) + " " +
                          digits.substr(5));
        break;
      case 4:
        numbers.push_back("(0" + digits.substr(0, 2) + ") " + digits.substr(2, 3) + "-" +
                          digits.substr(5));
        break;
      case 5:
        numbers.push_back(ArabicIndic("0" + digits));
        break;
      case 6:
        numbers.push_back(numbers.empty() ? std::nullopt : numbers[random() % numbers.size()]);
        break;
      case 7:
        numbers.push_back(i % 2 ? std::optional<std::string>("no number") : std::string());
        break;
      default:
        numbers.emplace_back();
        break;
    }
  }
  return numbers;
}

TEST(NumberScan, FindsWhatTheOrderedKeysFind) {
  const std::vector<std::optional<std::string>> stored = StoredNumbers(60'000);
  DirectoryTable table({{"mobile"}});
  for (const auto& number : stored) {
    table.AppendRow({number ? std::optional<std::string_view>(*number) : std::nullopt});
  }
  const FoldedColumn column(table, 0, false);
  const FoldedColumnKeys scanned(column, std::string(kRegion));
  FoldedColumnKeys ordered(column, std::string(kRegion));
  ordered.SortNumbers();
  std::vector<std::string> pieces = {"<+966>", "<+9665", "0000>", "<+1", "9>"};
  for (std::size_t i = 0; i < stored.size(); i += 997) {
    if (!stored[i]) continue;
    const QString text = QString::fromStdString(*stored[i]);
    pieces.push_back(text::TypedNumberKey(text, kRegion));
    pieces.push_back(text::TypedNumberStartKey(text.left(6), kRegion));
    pieces.push_back(text::TypedTailKey(text.right(5)));
  }
  int found = 0;
  for (const std::string& piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<std::uint32_t> values = ordered.Holding(column, piece);
    EXPECT_EQ(scanned.ScanHolding(piece), values);
    const std::optional<std::uint32_t> first =
        values.empty() ? std::nullopt : std::optional<std::uint32_t>(values.front());
    EXPECT_EQ(scanned.ScanFirstHolding(piece), first);
    found += values.empty() ? 0 : 1;
  }
  EXPECT_GT(found, 100);
}

}  // namespace
}  // namespace store
