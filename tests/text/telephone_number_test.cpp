// Numbers written in the forms directories hold, read as one number; texts
// that are no number; and the region a directory's numbers choose.
#include "text/telephone_number.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace text
