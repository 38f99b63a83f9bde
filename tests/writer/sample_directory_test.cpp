// The sample directory the build writes beside the programs: what the
// window and its tests count on finding there.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/writer/mdb_readback.h"

namespace {

using mkdb_test::Value;

TEST(SampleDirectory, HoldsTheFiveColumnsAndTheCasesItPromises) {
  const auto back = mkdb_test::readTable(SAMPLE_DIRECTORY_PATH);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->columnNames,
            (std::vector<std::string>{"Name", "Work", "Place", "Email", "Mobile"}));
  EXPECT_GE(back->rows.size(), 150u);
  std::set<std::string> names, mobiles, places;
  int withoutEmail = 0;
  bool latinName = false;
  bool ampersand = false;
  for (const auto& row : back->rows) {
    // This guards the dereferences below, since a NULL in one of these four columns ends the test
    // here. Email, `row[3]`, is left out because one row is expected to lack it.
    ASSERT_TRUE(row[0] && row[1] && row[2] && row[4]);
    names.insert(*row[0]);
    mobiles.insert(*row[4]);
    places.insert(*row[2]);
    withoutEmail += !row[3].has_value();
    // Bytes below 0x80 are ASCII, while a UTF-8 Arabic letter begins with a higher one.
    latinName = latinName || static_cast<unsigned char>((*row[0])[0]) < 0x80;
    ampersand = ampersand || row[2]->find('&') != std::string::npos;
  }
  EXPECT_EQ(mobiles.size(), back->rows.size()) << "mobile numbers repeat";
  EXPECT_EQ(names.size(), back->rows.size()) << "names repeat";
  // The division drops the remainder: with 150 rows the limit is 37, so 36 distinct places pass
  // and 37 fail.
  EXPECT_LT(places.size(), back->rows.size() / 4) << "organisations should be shared";
  EXPECT_EQ(withoutEmail, 1);
  EXPECT_TRUE(latinName);
  EXPECT_TRUE(ampersand);
}

}  // namespace
