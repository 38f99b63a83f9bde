// The stored bytes of each column type and what the reader sends for them:
// the types our writer does not write (large number, currency, decimal,
// date/time extended, GUID, calculated columns, attachments), straight
// through the reader's own cell encoder on an open file of our writer's.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "store/frames/frame_format.h"
#include "store/jet/cell_encoding.h"
#include "store/jet/frame_buffer.h"
#include "store/jet/jet_error.h"
#include "store/jet/page_file.h"
#include "tests/reader/test_files.h"

namespace {

using store::jet::Column;
using store::jet::ColumnType;
using store::jet::Field;
using Bytes = std::vector<std::uint8_t>;

// Gives the low `width` bytes of the value, least significant first: Le(50325, 4) is 95 C4 00 00,
// since 50325 is 0xC495. A negative number must be cast to std::uint64_t by the caller, which
// keeps its two's complement bits. Keep `width` at 8 or less: a shift by 64 bits is undefined.
Bytes Le(std::uint64_t value, int width) {
  Bytes b;
  for (int i = 0; i < width; ++i) b.push_back(std::uint8_t(value >> (8 * i)));
  return b;
}

// No length and no terminator are added, so the stored value is exactly the characters: 42 bytes
// for a date/time extended.
Bytes Ascii(const std::string& text) {
  return {text.begin(), text.end()};
}

// The argument's type sets the size, 4 bytes for a float and 8 for a double, so a Single case
// needs its F suffix. The bytes come in the host's order, which equals the order Le gives only on
// a little-endian machine.
template <typename Real>
Bytes RealBytes(Real value) {
  Bytes b(sizeof value);
  std::memcpy(b.data(), &value, sizeof value);
  return b;
}

// A sign byte and four 32-bit words, the most significant first.
Bytes DecimalBytes(bool negative, std::uint32_t high, std::uint32_t low) {
  // The two top words are fixed at zero, and each word is itself little-endian, 17 bytes in all.
  // With `high` 1 and `low` 0 the magnitude is 4294967296, which at scale 3 and negative reads
  // -4294967.296.
  Bytes b = {std::uint8_t(negative ? 0x80 : 0x00)};
  for (std::uint32_t word : {0u, 0u, high, low}) {
    const Bytes w = Le(word, 4);
    b.insert(b.end(), w.begin(), w.end());
  }
  return b;
}

// An ACE calculated value: 16 bytes, the value's length, the value.
Bytes Calculated(const Bytes& value) {
  Bytes b(16, 0);
  const Bytes length = Le(value.size(), 4);
  b.insert(b.end(), length.begin(), length.end());
  b.insert(b.end(), value.begin(), value.end());
  // Three bytes follow the value, so a reader must stop at the stored length and not at the end of
  // the cell. An empty value still gives 23 bytes: 16, a length of 0, and these three.
  b.resize(b.size() + 3, 0);
  return b;
}

// The one cell `put` appended, as text: "NULL", the text or number, dates as
// YYYY-MM-DD HH:MM:SS.
std::string CellShown(const std::string& cell) {
  using store::frames::CellTag;
  // at() throws std::out_of_range on an empty cell, so a Put that appended nothing fails the test.
  const auto tag = CellTag(cell.at(0));
  if (tag == CellTag::Null) return "NULL";
  // Drops the tag and the four bytes after it, whose content is not checked here; a number below
  // drops its tag and one byte.
  if (tag == CellTag::Text) return cell.substr(5);
  if (tag == CellTag::Number) return cell.substr(2);
  if (tag == CellTag::Boolean) return cell.at(1) ? "yes" : "no";
  // Goes through std::uint8_t because a plain char may be signed, and a byte such as 0xE5 would
  // then come out negative.
  const auto u8 = [&](std::size_t at) { return int(std::uint8_t(cell.at(at))); };
  char text[32];
  // Any tag not handled above is taken for a date. The year is two bytes, low one first: E5 07 is
  // 2021.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", u8(1) | u8(2) << 8, u8(3),
                u8(4), u8(5), u8(6), u8(7));
  return text;
}

struct ValueCase {
  const char* what;
  ColumnType type;
  Bytes stored;
  // What CellShown must return, or "fails" where Put must throw a JetError.
  std::string sent;
  // The column's own scale. A calculated Decimal carries its scale in its stored bytes, so those
  // cases leave this at 0.
  int scale = 0;
  bool calculated = false;
  ColumnType result = ColumnType(0);  // a calculated column's ResultType, when not `type`
};

// A calculated Decimal: its length, scale, sign, then the magnitude's high
// 32 bits and low 64, each little-endian.
Bytes CalculatedDecimal(int scale, bool negative, std::uint32_t high, std::uint64_t low) {
  // The length leaves out its own two bytes: 1 for the scale, 1 for the sign, 4 and 8 for the
  // magnitude make 14, and the whole is 16.
  Bytes b = Le(14, 2);
  b.push_back(std::uint8_t(scale));
  b.push_back(negative ? 0x80 : 0);
  for (const Bytes& part : {Le(high, 4), Le(low, 8)}) b.insert(b.end(), part.begin(), part.end());
  return b;
}

TEST(ColumnValue, EachTypeIsSentAsStored) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  // Currency counts ten-thousandths: -123456789 is -12345.6789, and a trailing zero is dropped.
  // The first large number is -(2^53 + 1), which a double cannot hold, so a detour through one
  // would show. Date/time extended holds days from 0001-01-01 and 100 ns units within the day:
  // 452967891234 is 45296.789 seconds, sent as 12:34:56 without the fraction.
  const std::vector<ValueCase> cases = {
      {"large number", ColumnType::BigInt, Le(std::uint64_t(-9'007'199'254'740'993LL), 8),
       "-9007199254740993"},
      {"large number, largest", ColumnType::BigInt, Le(0x7FFFFFFFFFFFFFFF, 8),
       "9223372036854775807"},
      {"currency, four places", ColumnType::Currency, Le(std::uint64_t(-123456789), 8),
       "-12345.6789"},
      {"currency beyond a double's digits", ColumnType::Currency, Le(922337203685477580, 8),
       "92233720368547.758"},
      {"decimal 1 at scale 0", ColumnType::Decimal, DecimalBytes(false, 0, 1), "1"},
      {"decimal 50.325 at scale 3", ColumnType::Decimal, DecimalBytes(false, 0, 50325), "50.325",
       3},
      {"decimal beyond 64 bits", ColumnType::Decimal, DecimalBytes(true, 1, 0), "-4294967.296", 3},
      {"double NaN", ColumnType::Double, RealBytes(nan), "NULL"},
      {"double infinity", ColumnType::Double, RealBytes(-infinity), "NULL"},
      {"single", ColumnType::Single, RealBytes(804983.38F), "804983.4"},
      {"date/time extended", ColumnType::DateTimeExtended,
       Ascii("0000000000000738153:0000000452967891234:7 "), "2021-12-30 12:34:56"},
      {"date/time extended, year 1000", ColumnType::DateTimeExtended,
       Ascii("0000000000000365240:0000000000000000000:7 "), "1000-12-30 00:00:00"},
      {"date/time extended, not digits", ColumnType::DateTimeExtended,
       Ascii("000000000000073815x:0000000452967891234:7 "), "NULL"},
      {"GUID",
       ColumnType::Guid,
       {0x6A, 0x27, 0x39, 0x8E, 0xA8, 0xBC, 0xC4, 0x4A, 0x89, 0x1E, 0x49, 0x91, 0x1D, 0x84, 0x38,
        0xDD},
       "{8E39276A-BCA8-4AC4-891E-49911D8438DD}"},
      {"attachment", ColumnType::Attachment, Le(1, 4), "NULL"},
      {"multi-value", ColumnType::Complex, Le(7, 4), "NULL"},
      {"calculated text", ColumnType::Text,
       Calculated({'W', 0, 'a', 0, 'y', 0, 'n', 0, 'e', 0, ',', 0, ' ', 0, 'B', 0}), "Wayne, B", 0,
       true},
      {"calculated double", ColumnType::Double, Calculated(RealBytes(83333.33)), "83333.33", 0,
       true},
      {"calculated Currency of a Double column", ColumnType::Double, Calculated(Le(833333333, 8)),
       "83333.3333", 0, true, ColumnType::Currency},
      {"calculated Yes/No of an Integer column", ColumnType::Integer, Calculated({0xFF}), "yes", 0,
       true, ColumnType::Boolean},
      {"calculated Yes/No, no", ColumnType::Integer, Calculated({0}), "no", 0, true,
       ColumnType::Boolean},
      {"calculated Decimal, 96 bits", ColumnType::Decimal,
       Calculated(CalculatedDecimal(18, false, 0xB693E958, 0x1852AAF7C8EA4D74)),
       "56505085819.42479129657228018", 0, true},
      {"calculated Decimal of a Double column, negative", ColumnType::Double,
       Calculated(CalculatedDecimal(16, true, 0, 192307692307692)), "-0.0192307692307692", 0, true,
       ColumnType::Decimal},
      {"calculated Single", ColumnType::Decimal, Calculated(RealBytes(2583.2092F)), "2583.2092", 0,
       true, ColumnType::Single},
      {"calculated date whose result is NULL", ColumnType::DateTime, Calculated({}), "NULL", 0,
       true},
      {"calculated text, empty", ColumnType::Text, Calculated({}), "", 0, true},
      // Bytes the reader did not make from the file never go out in place
      // of a value it cannot read: the read fails with its cause.
      {"calculated, cut short", ColumnType::Double, Bytes(12, 0), "fails", 0, true},
      {"calculated Decimal stored as 16 bytes where a Double is 8", ColumnType::Double,
       Calculated(CalculatedDecimal(10, false, 0, 1)), "fails", 0, true},
      {"calculated Decimal claiming more bytes than it has", ColumnType::Decimal,
       Calculated({0x20, 0, 2, 0, 1, 0, 0, 0}), "fails", 0, true},
      {"calculated Decimal of 60 decimal places", ColumnType::Decimal,
       Calculated(CalculatedDecimal(60, false, 0, 1)), "fails", 0, true},
      {"a double too small for plain digits", ColumnType::Double, RealBytes(5e-324), "5e-324"},
      {"a fixed value cut short", ColumnType::Long, Le(5, 2), "NULL"},
  };
  testsupport::TemporaryFolder folder;
  const std::string path = readertest::WriteDirectory(folder, "dir.mdb", "Name\nx\n");
  const store::jet::PageFile file(path);
  // One encoder serves every case, so a case that throws must leave it fit for the next.
  store::jet::CellEncoder encoder(file);
  for (const ValueCase& c : cases) {
    Column column;
    column.type = std::uint8_t(c.type);
    column.scale = c.scale;
    column.calculated = c.calculated;
    // ColumnType(0) stands for "same as the column". The Yes/No cases keep type Integer with a
    // Boolean result, and must come out as "yes" or "no".
    column.resultType = std::uint8_t(c.result == ColumnType(0) ? c.type : c.result);
    const Field field{true, c.stored};
    // New for each case, so that the first byte CellShown looks at is this case's tag.
    store::jet::FrameBuffer cell;
    try {
      encoder.Put(column, field, cell);
      // Also catches a "fails" case for which Put returns normally, as the cell's text then
      // differs from "fails".
      EXPECT_EQ(CellShown(std::string(cell.View())), c.sent) << c.what;
    } catch (const store::jet::JetError& error) {
      EXPECT_EQ("fails", c.sent) << c.what << ": " << error.what();
      // Each "fails" case is a calculated one, hence this wording in the cause. A plain fixed
      // value cut short is expected as NULL instead and must not throw.
      EXPECT_NE(std::string(error.what()).find("calculated column"), std::string::npos);
    }
  }
}

}  // namespace
