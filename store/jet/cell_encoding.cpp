#include "store/jet/cell_encoding.h"

#include <array>
#include <cstring>

#include "store/frames/frame_format.h"
#include "store/jet/jet_error.h"
#include "store/jet/jet_values.h"
#include "store/jet/long_value.h"

namespace store::jet {

namespace {

using namespace store::frames;

struct TypeInfo {
  ColumnType type;
  store::ColumnKind kind;
  std::size_t bytes;  // a fixed value's size; 0 for text and memo
};

constexpr TypeInfo kTypes[] = {
    {ColumnType::Boolean, store::ColumnKind::Boolean, 0},
    {ColumnType::Byte, store::ColumnKind::Integer, 1},
    {ColumnType::Integer, store::ColumnKind::Integer, 2},
    {ColumnType::Long, store::ColumnKind::Integer, 4},
    {ColumnType::BigInt, store::ColumnKind::Integer, 8},
    {ColumnType::Currency, store::ColumnKind::Real, 8},
    {ColumnType::Single, store::ColumnKind::Real, 4},
    {ColumnType::Double, store::ColumnKind::Real, 8},
    {ColumnType::Decimal, store::ColumnKind::Real, 17},
    {ColumnType::DateTime, store::ColumnKind::DateTime, 8},
    {ColumnType::DateTimeExtended, store::ColumnKind::DateTime, 42},
    {ColumnType::Text, store::ColumnKind::Text, 0},
    {ColumnType::Memo, store::ColumnKind::Text, 0},
    {ColumnType::Guid, store::ColumnKind::Text, 16},
};

// kTypes by type byte: looked up once a cell.
struct TypeTable {
  std::array<const TypeInfo*, 256> byType{};
  constexpr TypeTable() {
    for (const TypeInfo& info : kTypes) byType[std::uint8_t(info.type)] = &info;
  }
};
constexpr TypeTable kTypeTable;

const TypeInfo* InfoOf(std::uint8_t type) {
  return kTypeTable.byType[type];
}

template <typename Real>
Real RealAt(Bytes b) {
  Real value;
  std::memcpy(&value, b.data(), sizeof value);
  return value;
}

void PutReal(FrameBuffer& out, const std::string& text) {
  if (text.empty()) return PutNull(out);  // NaN or infinity: no value a directory could show
  PutNumber(out, text);
}

void PutCurrency(Bytes b, FrameBuffer& out) {
  const auto value = std::int64_t(U64(b, 0));
  const auto magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
  PutNumber(out, ScaledText(magnitude, value < 0, 4));
}

// A sign byte, then four little-endian 32-bit words, the most significant
// first; the scale is the column's.
void PutDecimal(Bytes b, int scale, FrameBuffer& out) {
  Uint128 magnitude = 0;
  for (std::size_t word = 0; word < 4; ++word) magnitude = magnitude << 32 | U32(b, 1 + 4 * word);
  PutNumber(out, ScaledText(magnitude, (b[0] & 0x80) != 0, scale));
}

void PutDateTime(Bytes b, FrameBuffer& out) {
  const double days = RealAt<double>(b);
  if (const auto date = DateFromDays(days)) return PutDate(out, *date);
  PutReal(out, RealText(days));  // outside Jet's calendar
}

// ASCII digits: days since 0001-01-01, ':', seconds of the day (12 digits)
// and 100-nanosecond ticks (7). Sent to the second, like a date/time.
std::optional<std::uint64_t> Digits(Bytes b, std::size_t at, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (b[i] < '0' || b[i] > '9') return std::nullopt;
    value = value * 10 + (b[i] - '0');
  }
  return value;
}

void PutDateTimeExtended(Bytes b, FrameBuffer& out) {
  constexpr std::int64_t kDaysFrom0001ToJetEpoch = 693593;  // 0001-01-01 .. 1899-12-30
  const auto days = Digits(b, 0, 19);
  const auto seconds = Digits(b, 20, 12);
  constexpr std::uint64_t kLastDay = 3652058;  // 9999-12-31
  if (!days || !seconds || b[19] != ':' || *days > kLastDay || *seconds >= 86400) {
    return PutNull(out);
  }
  const double jetDays = double(std::int64_t(*days) - kDaysFrom0001ToJetEpoch);
  std::optional<DateTimeFields> date = DateFromDays(jetDays);
  if (!date) return PutNull(out);  // before the year 100, which a date cell cannot carry
  DateTimeFields fields = *date;
  fields.hour = int(*seconds / 3600);
  fields.minute = int(*seconds / 60 % 60);
  fields.second = int(*seconds % 60);
  PutDate(out, fields);
}

void PutGuid(Bytes b, FrameBuffer& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // The first three groups are little-endian numbers, the last two bytes.
  static constexpr int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  std::string text = "{";
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[b[kOrder[i]] >> 4];
    text += kHex[b[kOrder[i]] & 15];
  }
  text += '}';
  PutText(out, text);
}

void PutFixed(const TypeInfo& info, int scale, Bytes b, FrameBuffer& out) {
  switch (info.type) {
    case ColumnType::Byte:
      return PutNumber(out, IntegerText(b[0]));
    case ColumnType::Integer:
      return PutNumber(out, IntegerText(std::int16_t(U16(b, 0))));
    case ColumnType::Long:
      return PutNumber(out, IntegerText(std::int32_t(U32(b, 0))));
    case ColumnType::BigInt:
      return PutNumber(out, IntegerText(std::int64_t(U64(b, 0))));
    case ColumnType::Currency:
      return PutCurrency(b, out);
    case ColumnType::Single:
      return PutReal(out, RealText(RealAt<float>(b)));
    case ColumnType::Double:
      return PutReal(out, RealText(RealAt<double>(b)));
    case ColumnType::Decimal:
      return PutDecimal(b, std::min(scale, 38), out);
    case ColumnType::DateTime:
      return PutDateTime(b, out);
    case ColumnType::DateTimeExtended:
      return PutDateTimeExtended(b, out);
    case ColumnType::Guid:
      return PutGuid(b, out);
    default:
      return PutNull(out);
  }
}

[[noreturn]] void FailCalculated(const Column& column, const std::string& why) {
  Fail(Fault::RowsMissing, "the calculated column " + column.name + " holds " + why);
}

// An ACE calculated column keeps its last result behind a header: the
// value's length at 16, the value from 20. A memo read only in part keeps
// the part.
Bytes CalculatedValue(const Column& column, Bytes stored, bool readInPart = false) {
  auto length = ReadLe(stored, 16, 4);
  if (length && readInPart) length = std::min<std::uint64_t>(*length, stored.size() - 20);
  const auto value = length ? Slice(stored, 20, std::size_t(*length)) : std::nullopt;
  if (!value) {
    FailCalculated(column, "a value of " + std::to_string(stored.size()) +
                               " bytes whose header does not fit it");
  }
  return *value;
}

// A calculated Decimal is not stored as a Decimal column is: its length (2
// bytes), its own scale, a sign byte, then the magnitude: 4 bytes or none,
// then runs of 8, each part little-endian and the most significant first
// (as OLE's DECIMAL keeps its high 32 and low 64 bits).
void PutCalculatedDecimal(const Column& column, Bytes b, FrameBuffer& out) {
  constexpr int kMaxScale = 38;
  const std::size_t stated = b.size() >= 4 ? U16(b, 0) : 0;
  const std::size_t length = stated > 0 ? stated : b.size() - std::min<std::size_t>(b.size(), 2);
  const std::size_t magnitudeBytes =
      std::min<std::size_t>(length - std::min<std::size_t>(length, 2), 16) / 4 * 4;
  const int scale = b.size() >= 4 ? b[2] : 0;
  if (b.size() < 4 || magnitudeBytes > b.size() - 4 || scale > kMaxScale) {
    FailCalculated(column, "a Decimal that does not fit its " + std::to_string(b.size()) +
                               " bytes or has more than 38 decimal places");
  }
  Uint128 magnitude = 0;
  std::size_t at = 4;
  if (magnitudeBytes % 8 == 4) {
    magnitude = U32(b, at);
    at += 4;
  }
  for (; at < 4 + magnitudeBytes; at += 8) magnitude = magnitude << 64 | U64(b, at);
  PutNumber(out, ScaledText(magnitude, b[3] != 0, scale));
}

}  // namespace

store::ColumnKind KindOf(const Column& column) {
  const TypeInfo* info = InfoOf(column.resultType);
  return info ? info->kind : store::ColumnKind::Other;
}

CellEncoder::CellEncoder(const PageFile& file)
    : file_(file), jet3_(file.Format().engine == Engine::Jet3), codePage_(file.Header().codePage) {}

void CellEncoder::Put(const Column& column, const Field& field, FrameBuffer& out) {
  if (column.calculated) return PutCalculated(column, field, out);
  const TypeInfo* info = InfoOf(column.type);
  if (info && info->type == ColumnType::Boolean) return PutBoolean(out, field.hasValue);
  if (!info || !field.hasValue) return PutNull(out);
  if (info->type == ColumnType::Text) return PutText(field.bytes, out);
  if (info->type == ColumnType::Memo) return PutMemo(field.bytes, out);
  if (field.bytes.size() < info->bytes) return PutNull(out);
  PutFixed(*info, column.scale, field.bytes, out);
}

// A calculated value is read as its result type says, in the form it is
// stored in; one that does not fit that form fails the read with its
// cause rather than send bytes the file did not hold.
void CellEncoder::PutCalculated(const Column& column, const Field& field, FrameBuffer& out) {
  const TypeInfo* info = InfoOf(column.resultType);
  if (!info || !field.hasValue) return PutNull(out);
  Bytes stored = field.bytes;
  if (info->type == ColumnType::Memo) {  // the header and value are the memo's
    constexpr std::size_t kMaxStoredBytes = 2 * kMaxTextBytes + 2 + 20;
    longValue_.clear();
    if (!ReadLongValue(stored, file_, longValuePage_, kMaxStoredBytes, longValue_)) {
      return PutNull(out);  // as for any memo whose pages cannot be read
    }
    stored = Bytes(longValue_);
  }
  const bool readInPart = info->type == ColumnType::Memo && longValue_.size() >= kMaxTextBytes;
  const Bytes value = CalculatedValue(column, stored, readInPart);
  const bool text = info->type == ColumnType::Text || info->type == ColumnType::Memo;
  if (value.empty() && !text) return PutNull(out);  // a result of NULL keeps only its header
  switch (info->type) {
    case ColumnType::Boolean:
      return PutBoolean(out, value[0] != 0);
    case ColumnType::Text:
    case ColumnType::Memo:
      return PutText(value, out);
    case ColumnType::Decimal:
      return PutCalculatedDecimal(column, value, out);
    default:
      if (value.size() != info->bytes) {
        FailCalculated(column, "a value of " + std::to_string(value.size()) +
                                   " bytes for a type of " + std::to_string(info->bytes));
      }
      return PutFixed(*info, column.scale, value, out);
  }
}

// Written straight into the frame, its length filled in after.
void CellEncoder::PutText(Bytes stored, FrameBuffer& out) {
  if (jet3_) {
    codePageText_.clear();
    codePage_.Append(stored, codePageText_, kMaxTextBytes);
    return store::frames::PutText(out, codePageText_);
  }
  const std::size_t headAt = out.Size();
  char* head = out.Grow(5 + Ucs2TextRoom(stored));
  const auto length = std::uint32_t(WriteUcs2Text(stored, head + 5, kMaxTextBytes));
  out.ShrinkTo(headAt + 5 + length);
  head[0] = char(CellTag::Text);
  for (std::size_t i = 0; i < 4; ++i) head[1 + i] = char(length >> (8 * i));
}

void CellEncoder::PutMemo(Bytes stored, FrameBuffer& out) {
  // UCS-2 needs at most two bytes a UTF-8 byte sent, and a pair of
  // surrogates four for four.
  constexpr std::size_t kMaxStoredBytes = 2 * kMaxTextBytes + 2;
  if (!ReadLongValue(stored, file_, longValuePage_, kMaxStoredBytes, longValue_)) {
    return PutNull(out);
  }
  PutText(Bytes(longValue_), out);
}

}  // namespace store::jet
