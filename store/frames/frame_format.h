// The byte stream marvelan-reader writes to its stdout, shared by the reader
// (which writes it) and the window's process (which decodes it as untrusted
// input). Little-endian throughout.
//
//   stream  = header frame* (end | error)
//   header  = "MVRD" version:u16 (= 1) reserved:u16 (= 0)
//   frame   = type:u8 length:u32 payload[length]      length <= kMaxPayload
//
//   'C' columns  count:u16 (<= kMaxColumns), then per column
//                kind:u8 (ColumnKind, column_kind.h) nameLength:u16 (1..kMaxNameBytes) name
//                Exactly once, first.
//   'N' expected rows:u64, the row count the table's definition gives: a
//                hint to show progress by, never held against the rows
//                sent. At most once, after the columns, before any rows.
//   'R' rows     count:u32 (>= 1), then count x columns cells; a cell is
//                tag:u8 and its value:
//                  0 NULL
//                  1 text    length:u32 (<= kMaxTextBytes) UTF-8
//                  2 number  length:u8 (1..kMaxNumberBytes) ASCII in C form:
//                            -?[0-9]+(\.[0-9]+)?(e[+-][0-9]+)?
//                  3 date    year:u16 (100..9999) month:u8 day:u8 hour:u8
//                            minute:u8 second:u8
//                  4 boolean value:u8 (0 or 1)
//   'E' end      rows:u64, the number of rows sent; nothing may follow.
//   'X' error    cause:u8 (ReaderFailure) length:u16 (<= kMaxReasonBytes)
//                reason (UTF-8); nothing may follow.
//
// A share (marvelan-reader --part I/N) is a stream of its own of the same
// form: the same columns, 'N' still the whole table's count, then only the
// rows of the I-th of N runs of the table's data pages, and 'E' counts
// those. The N streams' rows one after the other are the table's, in its
// order; the reader checks the rows against 'N' only when it sends them all
// (N = 1), so whoever joins shares holds their sum against it.
//
// Still version 1: causes 8 and 9 and the 'N' frame were added later. A decoder that predates
// them rejects them as malformed, which the window reports as a damaged
// file, so old and new sides never misread each other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace store::frames {

inline constexpr std::string_view kMagic = "MVRD";
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderBytes = 8;
inline constexpr std::size_t kFrameHeadBytes = 5;

inline constexpr std::size_t kMaxColumns = 256;
inline constexpr std::size_t kMaxNameBytes = 1024;
inline constexpr std::size_t kMaxTextBytes = std::size_t{64} * 1024;
inline constexpr std::size_t kMaxNumberBytes = 64;
inline constexpr std::size_t kMaxReasonBytes = 4096;
// Room for one row of kMaxColumns texts of the largest size.
inline constexpr std::size_t kMaxPayload = 4 + kMaxColumns * (5 + kMaxTextBytes);
// The reader sends a rows frame once it holds about this much.
inline constexpr std::size_t kRowsFlushBytes = std::size_t{256} * 1024;

enum class FrameType : std::uint8_t {
  Columns = 'C',
  Expected = 'N',
  Rows = 'R',
  End = 'E',
  Error = 'X'
};

enum class CellTag : std::uint8_t { Null = 0, Text = 1, Number = 2, Date = 3, Boolean = 4 };

// Why the reader could not send the table.
enum class ReaderFailure : std::uint8_t {
  NotADatabase = 1,       // no Jet header: not a Jet 3, Jet 4 or ACE file
  CatalogUnreadable = 2,  // it opens, but its table catalog cannot be read
  NoTable = 3,            // the catalog has no such table
  ColumnsUnreadable = 4,  // the table's definition cannot be read
  BadArguments = 5,       // the reader was started wrongly
  RowsMissing = 6,        // fewer rows could be read than the table holds
  OutOfMemory = 7,
  PasswordProtected = 8,  // a Jet 3 / Jet 4 file with a database password
  Encrypted = 9,          // an encrypted ACE (.accdb) file, and no password given
  WrongPassword = 10,     // the password given is not the file's
  // Encrypted in a way the reader does not read (Access 2007's).
  EncryptionUnsupported = 11,
};

// The Put functions append to a std::string, or to any buffer with its
// push_back and append(std::string_view).
template <typename Out>
inline void PutU8(Out& out, std::uint8_t v) {
  out.push_back(static_cast<char>(v));
}
template <typename Out>
inline void PutU16(Out& out, std::uint16_t v) {
  PutU8(out, v & 0xff);
  PutU8(out, v >> 8);
}
template <typename Out>
inline void PutU32(Out& out, std::uint32_t v) {
  PutU16(out, v & 0xffff);
  PutU16(out, v >> 16);
}
template <typename Out>
inline void PutU64(Out& out, std::uint64_t v) {
  PutU32(out, v & 0xffffffffu);
  PutU32(out, v >> 32);
}

inline std::string Header() {
  std::string out(kMagic);
  PutU16(out, kVersion);
  PutU16(out, 0);
  return out;
}

// Appends one whole frame around `payload`.
template <typename Out>
inline void PutFrame(Out& out, FrameType type, std::string_view payload) {
  PutU8(out, static_cast<std::uint8_t>(type));
  PutU32(out, static_cast<std::uint32_t>(payload.size()));
  out.append(payload);
}

// Cells, appended to a rows payload.
template <typename Out>
inline void PutNull(Out& out) {
  PutU8(out, std::uint8_t(CellTag::Null));
}
template <typename Out>
inline void PutText(Out& out, std::string_view utf8) {
  PutU8(out, std::uint8_t(CellTag::Text));
  PutU32(out, static_cast<std::uint32_t>(utf8.size()));
  out.append(utf8);
}
template <typename Out>
inline void PutNumber(Out& out, std::string_view cForm) {
  PutU8(out, std::uint8_t(CellTag::Number));
  PutU8(out, static_cast<std::uint8_t>(cForm.size()));
  out.append(cForm);
}
struct DateTimeFields {
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};
template <typename Out>
inline void PutDate(Out& out, const DateTimeFields& d) {
  PutU8(out, std::uint8_t(CellTag::Date));
  PutU16(out, static_cast<std::uint16_t>(d.year));
  for (int part : {d.month, d.day, d.hour, d.minute, d.second}) {
    PutU8(out, static_cast<std::uint8_t>(part));
  }
}
template <typename Out>
inline void PutBoolean(Out& out, bool value) {
  PutU8(out, std::uint8_t(CellTag::Boolean));
  PutU8(out, value ? 1 : 0);
}

}  // namespace store::frames
