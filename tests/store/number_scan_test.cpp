// A number column's keys are packed a word a value and scanned for: the
// scan must find what the keys as text find, for a number in each of its
// forms, the start of one and a tail, over numbers stored nationally, with
// +966 or 00966, with separators, in Arabic-Indic digits, twice, not at all
// (text, an empty cell, NULL), and runs of digits too long for a word, kept
// aside as text. Enough rows that the scans run in pieces.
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
#include "store/packed_number_keys.h"
#include "text/telephone_number.h"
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
      case 8:
        if (i % 4 == 0) {  // sixteen digits and more, as a caller's digits are keyed
          numbers.push_back("0000" + digits + std::string(i % 16 == 0 ? 3 : 5, '7'));
          break;
        }
        numbers.emplace_back();
        break;
    }
  }
  return numbers;
}

// What the keys as text hold: a key's start, the whole key, or its end.
std::vector<std::uint32_t> TextKeysHolding(const std::vector<std::string>& keys,
                                           std::string_view piece) {
  std::vector<std::uint32_t> values;
  if (piece.empty()) return values;
  for (std::uint32_t value = 0; value < keys.size(); ++value) {
    const std::string_view key = keys[value];
    const bool holds =
        piece.front() == '<' ? key.starts_with(piece) : !key.empty() && key.ends_with(piece);
    if (holds) values.push_back(value);
  }
  return values;
}

struct Found {
  int numbers = 0;
  int longKeys = 0;
};

// Asks the column's keys what typed pieces of its own numbers find, and
// pieces no typed text gives, against the keys as text.
Found ExpectFindsWhatTheTextKeysFind(const std::vector<std::optional<std::string>>& stored,
                                     std::string_view region) {
  DirectoryTable table({{"mobile"}});
  for (const auto& number : stored) {
    table.AppendRow({number ? std::optional<std::string_view>(*number) : std::nullopt});
  }
  const FoldedColumn column(table, 0, false);
  const FoldedColumnKeys keys(column, std::string(region));
  std::vector<std::string> textKeys;
  for (std::size_t value = 0; value < column.ValueCount(); ++value) {
    textKeys.push_back(text::NumberKey(column.ValueText(value), region));
  }
  std::vector<text::TypedNumberPieces> asked = {
      {"<+966>", "<+9665", "0000>"}, {"<>", "<+1", "9>"}, {"", "<", ">"}};
  for (std::size_t i = 0; i < stored.size(); i += 997) {
    if (!stored[i]) continue;
    const QString typed = QString::fromStdString(*stored[i]);
    asked.push_back({text::TypedNumberKey(typed, region),
                     text::TypedNumberStartKey(typed.left(6), region),
                     text::TypedTailKey(typed.right(5))});
    // A start longer than the starts kept, one that begins no number (a
    // tail typed), and a tail longer than sixteen digits.
    asked.push_back({"", text::TypedNumberStartKey(typed.left(11), region),
                     text::TypedTailKey(typed.right(18))});
    asked.push_back({"", text::TypedNumberStartKey(typed.right(4), region), ""});
  }
  Found found;
  for (const text::TypedNumberPieces& pieces : asked) {
    SCOPED_TRACE(pieces.number + " " + pieces.start + " " + pieces.tail);
    const PackedNumberKeys::Matches matches = keys.FindNumber(pieces);
    const std::vector<std::uint32_t> number = TextKeysHolding(textKeys, pieces.number);
    const std::vector<std::uint32_t> starting = TextKeysHolding(textKeys, pieces.start);
    const std::vector<std::uint32_t> tail = TextKeysHolding(textKeys, pieces.tail);
    EXPECT_EQ(matches.number, number);
    EXPECT_EQ(matches.firstStarting,
              starting.empty() ? std::nullopt : std::optional<std::uint32_t>(starting.front()));
    EXPECT_EQ(matches.tail, tail);
    found.numbers += number.empty() ? 0 : 1;
    for (const auto* values : {&number, &tail}) {
      if (!values->empty() && textKeys[values->front()].size() > 18) ++found.longKeys;
    }
  }
  return found;
}

TEST(NumberScan, FindsWhatTheTextKeysFind) {
  const Found found = ExpectFindsWhatTheTextKeysFind(StoredNumbers(60'000), kRegion);
  EXPECT_GT(found.numbers, 40);
  EXPECT_GE(found.longKeys, 2);  // keys kept aside as text found too
}

// Numbers of all sorts, whose first characters are too many to keep: every
// lookup by a start reads the keys.
TEST(NumberScan, FindsWhatTheTextKeysFindAmongNumbersOfManyStarts) {
  std::mt19937 random(5);
  std::vector<std::optional<std::string>> stored;
  for (int i = 0; i < 40'000; ++i) {
    std::string digits;
    for (int d = 0; d < 11; ++d) digits += static_cast<char>('0' + random() % 10);
    stored.emplace_back("+1" + digits.substr(1));
    stored.emplace_back(digits);
  }
  const Found found = ExpectFindsWhatTheTextKeysFind(stored, text::kUnknownRegion);
  EXPECT_GT(found.numbers, 40);
}

}  // namespace
}  // namespace store
