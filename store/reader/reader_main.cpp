// marvelan-reader FILE [TABLE]: reads one table of a Jet .mdb file with
// libmdb and writes it to stdout in the frame format of frame_format.h.
//
// This is the only program of ours that calls libmdb. It runs as a child of
// the window's process, which treats it as expendable: libmdb 1.0.0 can hang
// or crash on a damaged file, so the reader limits itself first
// (reader_limits.h) and the window kills it when it runs too long.
//
// Options, before FILE: --address-space BYTES, --cpu-seconds N.
#include <glib.h>  // before mdbtools.h, which includes it inside extern "C"
#include <mdbtools.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "store/directory_table.h"
#include "store/reader/frame_format.h"
#include "store/reader/jet_values.h"
#include "store/reader/reader_limits.h"
#include "store/reader/utf8_check.h"

namespace {

using store::ColumnKind;
using namespace store::frames;

enum ExitCode { kOk = 0, kReported = 1, kCannotWrite = 3 };

// Everything goes to fd 1 in whole writes; a window that stopped listening
// ends the reader.
void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) std::_Exit(kCannotWrite);
    bytes.remove_prefix(std::size_t(n));
  }
}

void SendFrame(FrameType type, std::string_view payload) {
  std::string head;
  PutU8(head, std::uint8_t(type));
  PutU32(head, std::uint32_t(payload.size()));
  WriteAll(head);
  WriteAll(payload);
}

[[noreturn]] void Fail(ReaderFailure cause, std::string reason) {
  std::string payload;
  PutU8(payload, std::uint8_t(cause));
  reason = store::SanitizedUtf8(reason, kMaxReasonBytes);
  PutU16(payload, std::uint16_t(reason.size()));
  payload += reason;
  SendFrame(FrameType::Error, payload);
  std::exit(kReported);
}

struct Arguments {
  store::reader::SelfLimits limits;
  std::string file;
  std::string table = "tel";
};

bool ParseCount(const char* text, std::uint64_t& value) {
  const char* end = text + std::strlen(text);
  const auto result = std::from_chars(text, end, value);
  return result.ec == std::errc() && result.ptr == end && value > 0;
}

Arguments ParseArguments(int argc, char** argv) {
  Arguments args;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::uint64_t* target = arg == "--address-space" ? &args.limits.addressSpaceBytes
                            : arg == "--cpu-seconds" ? &args.limits.cpuSeconds
                                                     : nullptr;
    if (target) {
      if (i + 1 == argc || !ParseCount(argv[++i], *target)) {
        Fail(ReaderFailure::BadArguments, std::string(arg) + " needs a positive number");
      }
    } else if (arg.starts_with("--")) {
      Fail(ReaderFailure::BadArguments, "unknown option " + std::string(arg));
    } else {
      positional.emplace_back(arg);
    }
  }
  if (positional.empty() || positional.size() > 2) {
    Fail(ReaderFailure::BadArguments,
         "usage: marvelan-reader [--address-space BYTES] [--cpu-seconds N] FILE [TABLE]");
  }
  args.file = positional[0];
  if (positional.size() == 2) args.table = positional[1];
  return args;
}

ColumnKind KindOf(int type) {
  switch (type) {
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID:
      return ColumnKind::Text;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX:
      return ColumnKind::Integer;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
      return ColumnKind::Real;
    case MDB_BOOL:
      return ColumnKind::Boolean;
    case MDB_DATETIME:
      return ColumnKind::DateTime;
    default:
      return ColumnKind::Other;  // binary and OLE objects: sent as NULL
  }
}

// Text, memo and GUID values come from libmdb's own conversion to UTF-8
// (code pages, compressed text, memo pages); every other value is read from
// the row's bytes here, so no printf or locale is involved.
bool TakesBoundText(int type) {
  return KindOf(type) == ColumnKind::Text;
}

std::uint64_t LittleEndian(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

template <typename Real>
Real RealAt(const unsigned char* p) {
  Real value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

void PutReal(std::string& out, const std::string& text) {
  if (text.empty()) {
    PutNull(out);  // NaN or infinity: no value a directory could show
  } else {
    PutNumber(out, text);
  }
}

// Decimal (NUMERIC): a sign byte, then 16 bytes holding four little-endian
// 32-bit words, the most significant word first.
std::string DecimalText(const unsigned char* p, int scale) {
  store::jet::Uint128 magnitude = 0;
  for (std::size_t word = 0; word < 4; ++word) {
    magnitude = magnitude << 32 | LittleEndian(p + 1 + 4 * word, 4);
  }
  return store::jet::ScaledText(magnitude, (p[0] & 0x80) != 0, scale);
}

void PutFixedValue(std::string& out, const MdbColumn& column, const MdbField& field) {
  const auto* p = static_cast<const unsigned char*>(field.value);
  static constexpr struct {
    int type;
    int bytes;
  } kSizes[] = {{MDB_BYTE, 1},    {MDB_INT, 2},      {MDB_LONGINT, 4},
                {MDB_COMPLEX, 4}, {MDB_FLOAT, 4},    {MDB_DOUBLE, 8},
                {MDB_MONEY, 8},   {MDB_DATETIME, 8}, {MDB_NUMERIC, 17}};
  int needed = -1;
  for (const auto& size : kSizes) {
    if (size.type == column.col_type) needed = size.bytes;
  }
  if (needed < 0 || p == nullptr || field.siz < needed) {
    PutNull(out);
    return;
  }
  using store::jet::IntegerText;
  switch (column.col_type) {
    case MDB_BYTE:
      return PutNumber(out, IntegerText(p[0]));
    case MDB_INT:
      return PutNumber(out, IntegerText(std::int16_t(LittleEndian(p, 2))));
    case MDB_LONGINT:
    case MDB_COMPLEX:
      return PutNumber(out, IntegerText(std::int32_t(LittleEndian(p, 4))));
    case MDB_FLOAT:
      return PutReal(out, store::jet::RealText(RealAt<float>(p)));
    case MDB_DOUBLE:
      return PutReal(out, store::jet::RealText(RealAt<double>(p)));
    case MDB_MONEY: {
      const auto value = std::int64_t(LittleEndian(p, 8));
      const auto magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
      return PutNumber(out, store::jet::ScaledText(magnitude, value < 0, 4));
    }
    case MDB_NUMERIC:
      return PutNumber(out, DecimalText(p, std::clamp(column.col_scale, 0, 38)));
    case MDB_DATETIME: {
      const double days = RealAt<double>(p);
      if (const auto date = store::jet::DateFromDays(days)) return PutDate(out, *date);
      return PutReal(out, store::jet::RealText(days));  // outside Jet's calendar
    }
  }
}

struct BoundColumn {
  std::vector<char> text;
  int length = 0;
};

class TableReader {
 public:
  TableReader(MdbHandle* mdb, MdbTableDef* table) : mdb_(mdb), table_(table) {}

  void sendColumns() {
    std::string payload;
    const unsigned count = table_->num_cols;
    if (!table_->columns || table_->columns->len != count) {
      Fail(ReaderFailure::ColumnsUnreadable,
           "the table's column list does not match its definition");
    }
    if (count > kMaxColumns) {
      Fail(ReaderFailure::ColumnsUnreadable,
           "the table claims " + std::to_string(count) + " columns");
    }
    PutU16(payload, std::uint16_t(count));
    bound_.resize(count);
    for (unsigned i = 0; i < count; ++i) {
      auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, i));
      std::string name = store::SanitizedUtf8(column->name, kMaxNameBytes);
      if (name.empty()) name = "?";
      PutU8(payload, std::uint8_t(KindOf(column->col_type)));
      PutU16(payload, std::uint16_t(name.size()));
      payload += name;
      if (TakesBoundText(column->col_type)) {
        bound_[i].text.assign(mdb_->bind_size, '\0');
        mdb_bind_column(table_, int(i + 1), bound_[i].text.data(), &bound_[i].length);
      }
    }
    SendFrame(FrameType::Columns, payload);
  }

  void sendRows() {
    std::vector<MdbField> fields(table_->num_cols);
    std::string batch;
    std::uint32_t batchRows = 0;
    mdb_rewind_table(table_);
    while (mdb_fetch_row(table_)) {
      int start = 0;
      size_t length = 0;
      if (mdb_find_row(mdb_, int(table_->cur_row) - 1, &start, &length) != 0 ||
          mdb_crack_row(table_, start & 0x1fff, length, fields.data()) < 0) {
        Fail(ReaderFailure::RowsMissing, "row " + std::to_string(rows_ + 1) + " cannot be read");
      }
      for (unsigned i = 0; i < table_->num_cols; ++i) putCell(batch, i, fields[i]);
      ++rows_;
      ++batchRows;
      if (batch.size() >= kRowsFlushBytes) flush(batch, batchRows);
    }
    if (batchRows > 0) flush(batch, batchRows);
    if (rows_ < table_->num_rows) {
      Fail(ReaderFailure::RowsMissing, "only " + std::to_string(rows_) + " of the table's " +
                                           std::to_string(table_->num_rows) +
                                           " rows could be read");
    }
    std::string end;
    PutU64(end, rows_);
    SendFrame(FrameType::End, end);
  }

 private:
  void putCell(std::string& out, unsigned i, const MdbField& field) {
    auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, i));
    if (column->col_type == MDB_BOOL)
      return PutBoolean(out, !field.is_null);  // the bit is the value
    if (field.is_null) return PutNull(out);
    if (TakesBoundText(column->col_type)) {
      const BoundColumn& bound = bound_[i];
      const std::size_t length =
          std::min<std::size_t>(std::max(bound.length, 0), bound.text.size() - 1);
      const std::string_view text(bound.text.data(), length);
      if (length <= kMaxTextBytes && store::IsWellFormedUtf8(text)) return PutText(out, text);
      return PutText(out, store::SanitizedUtf8(text, kMaxTextBytes));
    }
    if (KindOf(column->col_type) == ColumnKind::Other) return PutNull(out);
    PutFixedValue(out, *column, field);
  }

  // Rows frames stay under kMaxPayload: a batch is sent once it passes
  // kRowsFlushBytes, and one row is at most kMaxColumns x kMaxTextBytes.
  void flush(std::string& batch, std::uint32_t& batchRows) {
    std::string payload;
    payload.reserve(4 + batch.size());
    PutU32(payload, batchRows);
    payload += batch;
    SendFrame(FrameType::Rows, payload);
    batch.clear();
    batchRows = 0;
  }

  MdbHandle* mdb_;
  MdbTableDef* table_;
  std::vector<BoundColumn> bound_;
  std::uint64_t rows_ = 0;
};

// mdb_read_table_by_name gives NULL both when the catalog names no such
// table and when it does but the table's definition page cannot be read (a
// file cut short): only the first means the file has no such table.
const MdbCatalogEntry* CatalogEntryNamed(MdbHandle* mdb, const std::string& name) {
  for (unsigned i = 0; i < mdb->num_catalog; ++i) {
    const auto* entry = static_cast<const MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    if (entry->object_type == MDB_TABLE &&
        g_ascii_strcasecmp(entry->object_name, name.c_str()) == 0) {
      return entry;
    }
  }
  return nullptr;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// In the sanitizer build: the reader leaves what libmdb holds to the kernel
// (see the end of main), which must not count as a leak and fail the read;
// and a crash inside libmdb ends the reader by its signal, as in the
// ordinary build, so the window reports it the same way.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0";
}
#endif

int main(int argc, char** argv) {
  const Arguments args = ParseArguments(argc, argv);
  WriteAll(Header());
  if (const std::string problem = store::reader::ApplySelfLimits(args.limits); !problem.empty()) {
    Fail(ReaderFailure::BadArguments, problem);
  }
  // libmdb reads these inside mdb_open; a stray value breaks text decoding
  // or makes the open spin.
  for (const char* name : {"MDBICONV", "MDB_JET3_CHARSET", "MDBOPTS", "MDBPATH"}) unsetenv(name);

  MdbHandle* mdb = mdb_open(args.file.c_str(), MDB_NOFLAGS);
  if (!mdb) Fail(ReaderFailure::NotADatabase, "libmdb cannot open it as a Jet database");
  mdb_set_bind_size(mdb, kMaxTextBytes + 1);
  if (!mdb_read_catalog(mdb, MDB_TABLE)) {
    Fail(ReaderFailure::CatalogUnreadable, "libmdb cannot read its catalog of tables");
  }
  // Every Jet file lists at least one table (Access's own system tables, or
  // the one table our writer puts in): a catalog that lists none has rows
  // libmdb could not make sense of.
  if (mdb->num_catalog == 0) {
    Fail(ReaderFailure::CatalogUnreadable, "its catalog of tables lists no table at all");
  }
  std::string tableName = args.table;
  MdbTableDef* table = mdb_read_table_by_name(mdb, tableName.data(), MDB_TABLE);
  if (!table) {
    if (const MdbCatalogEntry* entry = CatalogEntryNamed(mdb, args.table)) {
      Fail(ReaderFailure::ColumnsUnreadable,
           "its catalog lists table " + args.table + ", but the table's definition (page " +
               std::to_string(entry->table_pg) + ") cannot be read");
    }
    Fail(ReaderFailure::NoTable, "it has no table " + args.table);
  }
  if (!mdb_read_columns(table)) {
    Fail(ReaderFailure::ColumnsUnreadable, "libmdb cannot read the columns of table " + args.table);
  }
  TableReader reader(mdb, table);
  reader.sendColumns();
  reader.sendRows();
  // The process ends here; the kernel frees what libmdb holds faster than
  // mdb_free_tabledef and mdb_close would.
  return kOk;
}
