// Text values that have broken writers and readers before, written through
// both entry points and read back through libmdb, mdb-export and mdb-count.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"
#include "tests/writer/mdb_readback.h"
#include "tools/mkdb/mkdb.h"

namespace {

using mkdb_test::Value;

struct ValueCase {
  const char* label;
  Value value;
};

// The list is built on the first call and shared afterwards, so index i means the same case when
// the file is written and when it is checked.
const std::vector<ValueCase>& valueCases() {
  static const std::vector<ValueCase> cases = {
      {"arabic", "محمد عبدالله القحطاني"},
      {"arabic_indic_digits", "٠٥٠١٢٣٤٥٦٧"},
      {"apostrophe", "O'Brien"},
      {"ampersand", "شركة الصقر & الحمدان"},
      {"double_quotes", "say \"hi\" and \"\""},
      {"comma", "a, b,c"},
      {"newline", "line1\nline2"},
      {"crlf", "a\r\nb"},
      {"empty_text", ""},
      {"null", std::nullopt},
      {"padded_with_blanks", "  spaced  "},
      {"latin1", "café"},
      // Low byte 00 in plain UCS-2: fine there, impossible in compressed text.
      {"low_byte_zero_characters", "Ā\u0600ĀA"},
      {"looks_like_ff_fe", "ÿþ"},
      {"max_255_arabic",
       [] {
         // 255 letters of two bytes each make 510 bytes of UTF-8, so this case fails if the limit
         // of 255 is counted in bytes.
         std::string s;
         for (int i = 0; i < 255; ++i) s += "ع";
         return s;
       }()},
      {"max_255_ascii", std::string(255, 'x')},
      {"leading_feff", "\uFEFFabc"},
      {"only_feff", "\uFEFF"},
      {"feff_then_arabic", "\uFEFFمحمد"},
      {"inner_feff", "a\uFEFFb"},
      {"quote_comma_newline", "\"a\",\nb"},
  };
  return cases;
}

// NULL becomes an unquoted empty field and any other value is quoted, which keeps the empty text
// (`""`) distinct from NULL. Inner quotes are doubled: `a"b` becomes `"a""b"`.
std::string csvField(const Value& value) {
  if (!value) return "";
  std::string quoted = "\"";
  for (char c : *value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Row i: Name and Place hold case i, Work a marker, Email NULL, Mobile i.
std::vector<Value> expectedRow(std::size_t i) {
  const Value& value = valueCases()[i].value;
  // The row number in Work and Mobile exposes a swapped or lost row even where two cases would
  // read alike.
  return {value, "w" + std::to_string(i), value, std::nullopt, std::to_string(i)};
}

std::string casesAsCsv() {
  std::string csv = "Name,Work,Place,Email,Mobile\r\n";
  for (std::size_t i = 0; i < valueCases().size(); ++i) {
    const auto row = expectedRow(i);
    for (std::size_t c = 0; c < row.size(); ++c) csv += (c ? "," : "") + csvField(row[c]);
    // Records end in CRLF, while the newline cases carry their line breaks inside quotes, so a
    // parser must tell the two apart.
    csv += "\r\n";
  }
  return csv;
}

tools::mkdb::TableData casesAsTable() {
  tools::mkdb::TableData table;
  // The names must stay in the order in which expectedRow fills its cells, as cells have no names
  // of their own.
  for (const char* name : {"Name", "Work", "Place", "Email", "Mobile"})
    table.columns.push_back({name, tools::mkdb::ColumnType::Text});
  // Both entry points get their cells from expectedRow, so one set of expectations serves the two.
  for (std::size_t i = 0; i < valueCases().size(); ++i) table.rows.push_back(expectedRow(i));
  return table;
}

enum class Path { Csv, TableData };

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of Path.
void PrintTo(Path path, std::ostream* out) {
  *out << (path == Path::Csv ? "csv" : "table data");
}

// Each test runs once per Path and sees only the finished file, so whatever it checks must hold
// for both entry points.
class ValueCases : public testing::TestWithParam<Path> {
 protected:
  void SetUp() override {
    if (GetParam() == Path::Csv)
      tools::mkdb::writeMdbFromCsv(casesAsCsv(), file_);
    else
      tools::mkdb::writeMdb(casesAsTable(), file_);
  }
  // The folder must be declared before `file_`, whose initialiser uses it; members are initialised
  // in order of declaration.
  testsupport::TemporaryFolder folder_;
  std::filesystem::path file_ = folder_ / "value_cases.mdb";
};

TEST_P(ValueCases, LibmdbReadsEveryValueNullAndOrderBack) {
  const auto back = mkdb_test::readTable(file_);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->columnNames,
            (std::vector<std::string>{"Name", "Work", "Place", "Email", "Mobile"}));
  EXPECT_EQ(back->rowCountInDefinition, valueCases().size());
  // The loop below indexes `back->rows` by case number, so a differing count has to stop the test
  // here.
  ASSERT_EQ(back->rows.size(), valueCases().size());
  for (std::size_t i = 0; i < valueCases().size(); ++i)
    EXPECT_EQ(back->rows[i], expectedRow(i)) << "case " << valueCases()[i].label;
}

// mdb-export prints NULL and the empty text alike (unquoted nothing).
TEST_P(ValueCases, MdbExportAndMdbCountAgree) {
  EXPECT_EQ(mkdb_test::mdbCount(file_), static_cast<long>(valueCases().size()));
  const auto exported = mkdb_test::mdbExport(file_);
  ASSERT_EQ(exported.status, 0) << exported.errors;
  // Parsing the export undoes its quoting, so cells are compared as values and not by how
  // mdb-export chose to write them.
  const tools::mkdb::TableData table = tools::mkdb::parseCsv(exported.output);
  ASSERT_EQ(table.rows.size(), valueCases().size());
  for (std::size_t i = 0; i < valueCases().size(); ++i) {
    std::vector<Value> expected;
    // Since the export cannot tell them apart, the empty text is expected as NULL: the
    // "empty_text" case compares as NULL in Name and Place.
    for (const Value& v : expectedRow(i)) expected.push_back(v && v->empty() ? Value() : v);
    std::vector<Value> actual(table.rows[i].begin(), table.rows[i].end());
    EXPECT_EQ(actual, expected) << "case " << valueCases()[i].label;
  }
}

INSTANTIATE_TEST_SUITE_P(BothEntryPoints, ValueCases, testing::Values(Path::Csv, Path::TableData),
                         [](const auto& testCase) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the "table data" of PrintTo, with its blank, would not do.
                           return testCase.param == Path::Csv ? "FromCsv" : "FromTableData";
                         });

// Characters past U+FFFF are stored as surrogate pairs, two units of the
// 255; libmdb 1.0.0 shows each unit as "?", so such text does not survive
// the program's reading path whatever the writer does.
TEST(NonBmpText, IsStoredAsSurrogatePairsThatLibmdbShowsAsQuestionMarks) {
  testsupport::TemporaryFolder folder;
  // One unit for the "a" and two for each of 127 emoji make 1 + 254 = 255 units, exactly the
  // limit.
  std::string emoji127 = "a";
  for (int i = 0; i < 127; ++i) emoji127 += "\U0001F600";
  tools::mkdb::writeMdbFromCsv("Name\n\"x\U0001F600y\"\n" + emoji127 + "\n", folder / "emoji.mdb");
  const auto back = mkdb_test::readTable(folder / "emoji.mdb");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->rows.size(), 2u);
  EXPECT_EQ(back->rows[0][0], Value("x??y"));
  EXPECT_EQ(back->rows[1][0], Value("a" + std::string(254, '?')));
  // One more emoji brings the text to 257 units, which must be refused with an InputError and not
  // cut short.
  EXPECT_THROW(
      tools::mkdb::writeMdbFromCsv("Name\n" + emoji127 + "\U0001F600\n", folder / "over.mdb"),
      tools::mkdb::InputError);
}

}  // namespace
