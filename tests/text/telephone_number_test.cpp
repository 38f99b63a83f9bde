// Numbers written in the forms directories hold, read as one number; texts
// that are no number; and the region a directory's numbers choose.
#include "text/telephone_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace text {
namespace {

struct Form {
  const char* written;
  const char* e164;  // nullptr: no number
};

TEST(TelephoneNumber, EveryFormOfANumberReadsAsTheSameNumber) {
  const Form forms[] = {
      {"0545084150", "+966545084150"},
      {"+966 54 508 4150", "+966545084150"},
      {"+966545084150", "+966545084150"},
      {"00966545084150", "+966545084150"},
      {"٠٥٤٥٠٨٤١٥٠", "+966545084150"},  // Arabic-Indic digits
      {"(050) 302-8806", "+966503028806"},
      {"050.302.8806", "+966503028806"},
      {"+44 20 7946 0958", "+442079460958"},  // another country stays itself
      {"abc", nullptr},
      {"+", nullptr},
      {"", nullptr},
      {"0123456789012345678901234567890123456789", nullptr},  // 40 digits
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.written);
    const auto number = ParseTelephoneNumber(form.written, "SA");
    if (!form.e164) {
      EXPECT_FALSE(number.has_value());
      continue;
    }
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(E164(*number), form.e164);
  }
}

TEST(TelephoneNumber, TheNationalNumberLeavesOutCountryCodeAndPrefix) {
  const auto national = ParseTelephoneNumber("0545084150", "SA");
  const auto international = ParseTelephoneNumber("+966 54 508 4150", kUnknownRegion);
  ASSERT_TRUE(national && international);
  EXPECT_EQ(NationalSignificantNumber(*national), "545084150");
  EXPECT_EQ(*national, *international);
  EXPECT_FALSE(ParseTelephoneNumber("0545084150", kUnknownRegion).has_value());
}

TEST(TelephoneNumber, TheRegionIsTheMostCommonCountryCodeElseTheFallback) {
  RegionTally tally;
  EXPECT_EQ(tally.MostCommonRegion("GB"), "GB");
  for (const char* stored :
       {"0545084150", "+966 54 508 4150", "00966503028806", "+44 20 7946 0958", "abc"}) {
    tally.Add(stored);
  }
  EXPECT_EQ(tally.MostCommonRegion("GB"), "SA");
  RegionTally british;
  for (int i = 0; i < 3; ++i) british.Add("+44 20 7946 0958");
  tally.Merge(british);
  EXPECT_EQ(tally.MostCommonRegion("SA"), "GB");
  EXPECT_EQ(CountryCodeForRegion("SA"), 966);
  EXPECT_EQ(CountryCodeForRegion(kUnknownRegion), 0);
}

TEST(TelephoneNumber, TheStartOfATypedNumberIsItsCountryCodeAndFirstNationalDigits) {
  const Form starts[] = {
      {"05450", "+9665450"},     // the national prefix taken off
      {"+9665030", "+9665030"},  // the country code read off
      {"00966 50", "+96650"},    // the international prefix too
      {"٠٥٤", "+96654"},         // Arabic-Indic digits
      {"0", nullptr},            // no national digit yet
      {"+", nullptr},           {"05a", nullptr}, {"", nullptr},
  };
  for (const Form& start : starts) {
    SCOPED_TRACE(start.written);
    const auto number = ParseTelephoneNumberStart(start.written, "SA");
    if (!start.e164) {
      EXPECT_FALSE(number.has_value());
      continue;
    }
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(E164(*number), start.e164);
  }
}

// The reader asks libphonenumber once per shape of number: every number of a
// shape it has seen must still read as libphonenumber reads it on its own.
TEST(TelephoneNumber, TheReaderReadsManyNumbersAsEachIsParsed) {
  std::vector<std::string> numbers;
  for (int i = 0; i < 300; ++i) {
    const std::string eight = std::to_string(10'000'000 + i * 7'919 % 90'000'000);
    numbers.push_back("05" + eight);  // national mobile
    numbers.push_back("+966 5" + eight.substr(0, 1) + " " + eight.substr(1));
    numbers.push_back("00966 5" + eight);
    numbers.push_back("01" + eight.substr(1));     // a landline
    numbers.push_back("+44 20 " + eight);          // another country
    numbers.push_back("05" + eight.substr(0, 3));  // too short
    numbers.push_back("05" + eight + " ext. 12");  // not plainly a number
  }
  TelephoneNumberReader reader("SA");
  for (const std::string& number : numbers) {
    SCOPED_TRACE(number);
    EXPECT_EQ(reader.Read(number), ParseTelephoneNumber(number, "SA"));
  }
}

}  // namespace
}  // namespace text

// The digits of a text in any script, and whether it is written as a
// number; a text all in ASCII takes a quicker path that must agree.
TEST(TelephoneNumber, DigitsAndNumberShapeInEveryScript) {
  struct Row {
    const char* text;
    const char* digits;
    bool looksLikeNumber;
  };
  const Row rows[] = {
      {"+966 50-123.45(6)/7", "966501234567", true},
      {" \t0503028806\n", "0503028806", true},
      {"٠٥٠٣٠٢٨٨٠٦", "0503028806", true},               // Arabic-Indic
      {"۰۵۰ ۳۰۲", "050302", true},                      // Extended Arabic-Indic
      {"\U0001D7CE\U0001D7D3\U0001D7CF", "051", true},  // beyond U+FFFF
      {"05+0", "050", false},
      {"+", "", false},
      {"", "", false},
      {"   ", "", false},
      {"abc 1", "1", false},
      {"050 ext. 12", "05012", false},
      {"٠٥x", "05", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(text::DigitsOf(row.text), row.digits);
    EXPECT_EQ(text::LooksLikeTelephoneNumber(row.text), row.looksLikeNumber);
  }
}
