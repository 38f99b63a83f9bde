// marvelan-reader FILE [TABLE]: reads one table of a Jet file with our own
// reader (store/jet) and writes it to stdout in the frame format of
// frame_format.h.
//
// This is the only program of ours that parses a directory file. It runs as
// a child of the window's process, which treats it as expendable: the reader
// limits itself first (reader_limits.h), opens the file and shuts itself in
// before it looks into it (reader_sandbox.h), and the window kills it when
// it runs too long, so even a fault of ours on a hostile file costs only
// this process and can reach nothing else.
//
// Options, before FILE: --address-space BYTES, --cpu-seconds N,
// --part I/N to send only the I-th (1..N) of N shares of the table's data
// pages (frame_format.h says what such a stream holds), and --password-fd N
// to read the file's password (UTF-8) from descriptor N up to its end: a
// password never comes through the arguments or the environment, which
// other users' programs can read.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "store/frames/frame_format.h"
#include "store/frames/utf8_check.h"
#include "store/jet/catalog.h"
#include "store/jet/cell_encoding.h"
#include "store/jet/crypto_library.h"
#include "store/jet/database_header.h"
#include "store/jet/frame_buffer.h"
#include "store/jet/jet_error.h"
#include "store/jet/page_file.h"
#include "store/jet/table_definition.h"
#include "store/jet/table_rows.h"
#include "store/jet/text_decoding.h"
#include "store/reader/cell_check.h"
#include "store/reader/reader_limits.h"
#include "store/reader/reader_sandbox.h"

namespace {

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
  reason = store::frames::SanitizedUtf8(reason, kMaxReasonBytes);
  PutU16(payload, std::uint16_t(reason.size()));
  payload += reason;
  SendFrame(FrameType::Error, payload);
  std::exit(kReported);
}

struct Arguments {
  store::reader::SelfLimits limits;
  std::string file;
  std::string table = "tel";
  std::uint32_t part = 1;   // 1-based
  std::uint32_t parts = 1;  // 1: the whole table
  int passwordFd = -1;
  std::optional<std::string> password;
};

// A password of 255 characters takes at most 1,020 bytes of UTF-8.
constexpr std::size_t kMaxPasswordBytes = 1024;

// The most shares a table is read in.
constexpr std::uint64_t kMaxParts = 64;

// "I/N" with 1 <= I <= N <= kMaxParts.
bool ParsePart(std::string_view text, Arguments& args) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  std::uint64_t part = 0, parts = 0;
  const auto whole = [](std::string_view digits, std::uint64_t& value) {
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return !digits.empty() && result.ec == std::errc() &&
           result.ptr == digits.data() + digits.size();
  };
  if (!whole(text.substr(0, slash), part) || !whole(text.substr(slash + 1), parts)) return false;
  if (part < 1 || part > parts || parts > kMaxParts) return false;
  args.part = std::uint32_t(part);
  args.parts = std::uint32_t(parts);
  return true;
}

bool ParseDescriptor(const char* text, int& fd) {
  const char* end = text + std::strlen(text);
  const auto result = std::from_chars(text, end, fd);
  return result.ec == std::errc() && result.ptr == end && fd >= 0 && fd != STDOUT_FILENO &&
         fd != STDERR_FILENO;
}

// The whole of the password pipe, which is closed then: what the window
// wrote and closed its end of.
std::string ReadPassword(int fd) {
  std::string password(kMaxPasswordBytes + 1, '\0');
  std::size_t length = 0;
  while (length < password.size()) {
    const ssize_t n = read(fd, password.data() + length, password.size() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      Fail(ReaderFailure::BadArguments, std::string("--password-fd: ") + std::strerror(errno));
    if (n == 0) break;
    length += std::size_t(n);
  }
  close(fd);
  if (length > kMaxPasswordBytes) {
    Fail(ReaderFailure::BadArguments, "--password-fd: the password is longer than " +
                                          std::to_string(kMaxPasswordBytes) + " bytes");
  }
  password.resize(length);
  return password;
}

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
    } else if (arg == "--part") {
      if (i + 1 == argc || !ParsePart(argv[++i], args)) {
        Fail(ReaderFailure::BadArguments,
             "--part needs I/N, with 1 <= I <= N <= " + std::to_string(kMaxParts));
      }
    } else if (arg == "--password-fd") {
      if (i + 1 == argc || !ParseDescriptor(argv[++i], args.passwordFd)) {
        Fail(ReaderFailure::BadArguments, "--password-fd needs a descriptor other than 1 and 2");
      }
    } else if (arg.starts_with("--")) {
      Fail(ReaderFailure::BadArguments, "unknown option " + std::string(arg));
    } else {
      positional.emplace_back(arg);
    }
  }
  if (positional.empty() || positional.size() > 2) {
    Fail(ReaderFailure::BadArguments,
         "usage: marvelan-reader [--address-space BYTES] [--cpu-seconds N] [--part I/N] "
         "[--password-fd N] FILE [TABLE]");
  }
  args.file = positional[0];
  if (positional.size() == 2) args.table = positional[1];
  return args;
}

ReaderFailure FailureOf(store::jet::Fault fault) {
  using store::jet::Fault;
  static constexpr struct {
    Fault fault;
    ReaderFailure failure;
  } kFailures[] = {
      {Fault::NotADatabase, ReaderFailure::NotADatabase},
      {Fault::CatalogUnreadable, ReaderFailure::CatalogUnreadable},
      {Fault::NoTable, ReaderFailure::NoTable},
      {Fault::ColumnsUnreadable, ReaderFailure::ColumnsUnreadable},
      {Fault::RowsMissing, ReaderFailure::RowsMissing},
      {Fault::PasswordProtected, ReaderFailure::PasswordProtected},
      {Fault::Encrypted, ReaderFailure::Encrypted},
      {Fault::WrongPassword, ReaderFailure::WrongPassword},
      {Fault::EncryptionDamaged, ReaderFailure::CatalogUnreadable},
      {Fault::EncryptionUnsupported, ReaderFailure::EncryptionUnsupported},
  };
  for (const auto& entry : kFailures) {
    if (entry.fault == fault) return entry.failure;
  }
  return ReaderFailure::RowsMissing;
}

void SendColumns(const store::jet::TableDefinition& table) {
  if (table.columns.empty()) {
    Fail(ReaderFailure::ColumnsUnreadable, "the table's definition lists no columns");
  }
  std::string payload;
  PutU16(payload, std::uint16_t(table.columns.size()));
  for (const store::jet::Column& column : table.columns) {
    std::string name = store::frames::SanitizedUtf8(column.name, kMaxNameBytes);
    if (name.empty()) name = "?";
    PutU8(payload, std::uint8_t(store::jet::KindOf(column)));
    PutU16(payload, std::uint16_t(name.size()));
    payload += name;
  }
  SendFrame(FrameType::Columns, payload);
}

// Rows frames stay under kMaxPayload: a batch is sent once it passes
// kRowsFlushBytes, and one row is at most kMaxColumns x kMaxTextBytes.
class RowBatches {
 public:
  void Add() {
    ++rows_;
    ++batchRows_;
    if (batch_.Size() >= kRowsFlushBytes) Flush();
  }
  store::jet::FrameBuffer& Batch() { return batch_; }
  std::uint64_t Rows() const { return rows_; }

  void Flush() {
    if (batchRows_ == 0) return;
    std::string head;
    PutU8(head, std::uint8_t(FrameType::Rows));
    PutU32(head, std::uint32_t(4 + batch_.Size()));
    PutU32(head, batchRows_);
    WriteAll(head);
    WriteAll(batch_.View());
    batch_.Clear();
    batchRows_ = 0;
  }

 private:
  store::jet::FrameBuffer batch_;
  std::uint32_t batchRows_ = 0;
  std::uint64_t rows_ = 0;
};

// A cell the reader could not make is never sent: the read fails, saying
// which cell it was.
void CheckCell(std::string_view cell, const store::jet::Column& column, std::uint64_t row,
               const std::string& tableName) {
  const std::string_view fault = store::reader::CellFault(cell);
  if (fault.empty()) return;
  Fail(ReaderFailure::RowsMissing,
       "row " + std::to_string(row) + " of table " + tableName + ", column " + column.name +
           " cannot be sent: its value came out as " + std::string(fault));
}

void SendTable(const Arguments& args, store::jet::OpenedFile opened) {
  using namespace store::jet;
  const std::string& tableName = args.table;
  const PageFile file(opened, args.password);
  const CatalogTable entry = FindTable(file, tableName);
  TableDefinition table = ReadTableDefinition(file, entry.page, Fault::ColumnsUnreadable);
  TakeResultTypes(table, entry.properties);
  SendColumns(table);
  std::string expected;
  PutU64(expected, table.rowCount);
  SendFrame(FrameType::Expected, expected);
  TableRows rows(file, table, Fault::RowsMissing);
  if (args.parts > 1) rows.KeepShare(args.part - 1, args.parts);
  CellEncoder encoder(file);
  RowBatches batches;
  batches.Batch().Reserve(kRowsFlushBytes + kMaxPayload / 16);
  std::string lostRow;
  const auto take = [&](const std::vector<Field>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::size_t at = batches.Batch().Size();
      encoder.Put(table.columns[i], fields[i], batches.Batch());
      CheckCell(batches.Batch().View().substr(at), table.columns[i], batches.Rows() + 1, tableName);
    }
    batches.Add();
    return true;
  };
  const bool whole = rows.ForEach(take, lostRow);
  batches.Flush();
  if (!whole) {
    Fail(ReaderFailure::RowsMissing, "after " + std::to_string(batches.Rows()) + " rows, " +
                                         lostRow + " of table " + tableName + " cannot be read");
  }
  // A share cannot tell how many rows the others hold: whoever joins the
  // shares holds their sum against the expected count.
  if (args.parts == 1 && batches.Rows() < table.rowCount) {
    Fail(ReaderFailure::RowsMissing, "only " + std::to_string(batches.Rows()) + " of the table's " +
                                         std::to_string(table.rowCount) + " rows could be read");
  }
  std::string end;
  PutU64(end, batches.Rows());
  SendFrame(FrameType::End, end);
}

// Jet 3 keeps its text in a code page, which iconv converts with modules it
// loads from files: they are loaded now, while files may still be opened.
// The one byte by which page 0 names its engine is all that is looked at;
// the header itself is read in the sandbox.
void LoadLibrariesFor(const store::jet::OpenedFile& file) {
  std::uint8_t version = 0xFF;
  if (pread(file.fd, &version, 1, store::jet::kVersionByteAt) == 1 &&
      store::jet::EngineOfVersionByte(version) == store::jet::Engine::Jet3) {
    store::jet::LoadCodePageConverters();
  }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// In the sanitizer build: a failure ends the reader with std::exit once its
// error frame is out, leaving what the read held to the kernel; that must
// not count as a leak and change how the reader ended.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}
#endif

int main(int argc, char** argv) {
  // The header first, so that a refusal of the arguments is a stream too.
  WriteAll(Header());
  Arguments args = ParseArguments(argc, argv);
  if (args.passwordFd >= 0) args.password = ReadPassword(args.passwordFd);
  // libcrypto is set up while files may still be opened: under the limits
  // it could load nothing.
  try {
    store::jet::PrepareCryptoLibrary();
  } catch (const store::jet::JetError& error) {
    Fail(FailureOf(error.Kind()), error.what());
  }
  if (const std::string problem = store::reader::ApplySelfLimits(args.limits); !problem.empty()) {
    Fail(ReaderFailure::BadArguments, problem);
  }
  try {
    const store::jet::OpenedFile file = store::jet::OpenForReading(args.file);
    LoadLibrariesFor(file);
    if (const std::string problem = store::reader::EnterSandbox(); !problem.empty()) {
      Fail(ReaderFailure::BadArguments, problem);
    }
    SendTable(args, file);
  } catch (const store::jet::JetError& error) {
    Fail(FailureOf(error.Kind()), error.what());
  } catch (const std::bad_alloc&) {
    Fail(ReaderFailure::OutOfMemory, "the reader ran out of memory");
  }
  return kOk;
}
