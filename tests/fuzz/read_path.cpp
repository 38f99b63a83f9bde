// Fuzz harness: the whole read path on a mutated directory file, through the
// real marvelan-reader process. Every input must end in one of: the table
// read (then the store's side walks every cell and runs lookups on it), a
// clean StoreError naming its cause, or the reader timed out. The window's
// side never crashes, whatever happens in the reader; and a crash of the
// reader is a finding too (the harness aborts), as our own Jet reader must
// stop cleanly on anything.
//
// The input is written as the file, padded with zeros to whole 4096-byte
// pages: a file of another size never reaches the reader, and the mutations
// are wanted inside the Jet reader. The per-input wall limit is kept short
// so that a file that made the reader hang would cost little.
//
// At exit the harness prints how the inputs ended. With
// MARVELAN_FUZZ_KEEP=<folder> set, the files that crashed the reader or made
// it time out are copied there (the first few of each), for the corpus.
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "store/cursor.h"
#include "store/directory_snapshot.h"
#include "store/find_matches.h"
#include "store/like_pattern.h"
#include "store/reading/read_directory.h"
#include "store/store_error.h"
#include "tests/support/temporary_folder.h"
#include "window/directory_setup.h"

#ifndef MARVELAN_READER_PATH
#error "MARVELAN_READER_PATH must name the built marvelan-reader"
#endif

namespace {

using store::StoreErrorCause;

constexpr std::size_t kPageBytes = 4096;

enum Outcome { kRead, kCleanError, kReaderCrashed, kReaderTimedOut, kOutcomes };
constexpr const char* kOutcomeNames[kOutcomes] = {"read", "clean error", "reader crashed",
                                                  "reader timed out"};

struct Tally {
  std::atomic<std::uint64_t> counts[kOutcomes] = {};
  testsupport::TemporaryFolder folder;  // where each input is written
  std::filesystem::path keep;           // MARVELAN_FUZZ_KEEP, or empty

  Tally() {
    if (const char* k = std::getenv("MARVELAN_FUZZ_KEEP")) keep = k;
  }
  ~Tally() {
    std::fprintf(stderr, "read_path outcomes:");
    for (int i = 0; i < kOutcomes; ++i) {
      std::fprintf(stderr, " %s %llu;", kOutcomeNames[i], (unsigned long long)counts[i].load());
    }
    std::fprintf(stderr, "\n");
  }
};

Tally& TheTally() {
  static Tally tally;
  return tally;
}

std::string WriteInput(std::string_view bytes) {
  std::string path = (TheTally().folder / "dalvorin.mdb").string();
  std::string padded(bytes);
  padded.resize((padded.size() + kPageBytes - 1) / kPageBytes * kPageBytes, '\0');
  std::ofstream(path, std::ios::binary | std::ios::trunc) << padded;
  return path;
}

void Keep(const std::string& path, Outcome outcome) {
  static std::atomic<int> kept[kOutcomes] = {};
  const Tally& tally = TheTally();
  if (tally.keep.empty() || kept[outcome]++ >= 20) return;
  std::error_code ignored;
  std::filesystem::create_directories(tally.keep, ignored);
  const auto name = std::string(outcome == kReaderCrashed ? "reader_crash_" : "reader_timeout_") +
                    std::to_string(getpid()) + "_" + std::to_string(kept[outcome].load()) + ".mdb";
  std::filesystem::copy_file(path, tally.keep / name,
                             std::filesystem::copy_options::overwrite_existing, ignored);
}

// A read that failed: its cause must be one a damaged file can have, and it
// must say why.
Outcome Classify(const store::StoreError& e, const std::string& path) {
  if (e.Path() != path || e.Detail().empty()) std::abort();
  switch (e.Cause()) {
    case StoreErrorCause::NotADatabase:
    case StoreErrorCause::NoTable:
    case StoreErrorCause::PasswordProtected:  // a mutated header can decode to a password
    case StoreErrorCause::Encrypted:
      return kCleanError;
    case StoreErrorCause::Damaged:
      if (e.Detail().find("crashed") != std::string::npos) return kReaderCrashed;
      if (e.Detail().find("did not finish") != std::string::npos ||
          e.Detail().find("CPU time") != std::string::npos) {
        return kReaderTimedOut;
      }
      return kCleanError;
    default:
      // Missing reader, unreadable temporary file ...: the harness is broken.
      std::fprintf(stderr, "unexpected failure: %s\n", e.what());
      std::abort();
  }
}

// What the window does with a table: walk it, and look up each key column.
void UseTable(const std::shared_ptr<const store::DirectorySnapshot>& snapshot) {
  const store::DirectoryTable& table = snapshot->Table();
  store::Cursor cursor("NameCursor");
  cursor.OpenOnWholeTable(snapshot);
  while (!cursor.AtEnd()) {
    for (const store::TableColumn& column : table.Columns()) {
      try {
        (void)cursor.ReadField(column.name);
      } catch (const store::StoreError& e) {
        if (e.Cause() != StoreErrorCause::NullValue) throw;
      }
    }
    cursor.MoveNext();
  }
  for (const char* key : {"Name", "Place", "Mobile"}) {
    const auto column = table.FindColumn(key);
    if (!column) continue;
    const store::FoldedColumn* folded = snapshot->Index().Column(*column);
    if (!folded) std::abort();  // a key column the index left out
    const QString first = table.RowCount() > 0 && table.Cell(0, *column)
                              ? QString::fromUtf8(table.Cell(0, *column)->data(),
                                                  qsizetype(table.Cell(0, *column)->size()))
                              : QString();
    for (const QString& text : {QStringLiteral("%"), QStringLiteral("_%"), first}) {
      try {
        const auto rows = store::FindMatches(*folded, store::LikePattern(text));
        cursor.OpenOnRows(snapshot, rows);
      } catch (const store::StoreError& e) {
        if (e.Cause() != StoreErrorCause::BadPattern) throw;  // a value with "["
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Tally& tally = TheTally();
  const std::string path = WriteInput(std::string_view(reinterpret_cast<const char*>(data), size));
  store::reading::ReadRequest request;
  request.filePath = path;
  request.readerProgram = MARVELAN_READER_PATH;
  request.limits.wallTime = std::chrono::milliseconds(2000);
  request.limits.cpuSeconds = 2;
  request.limits.stderrBytes = std::size_t{16} * 1024;
  Outcome outcome = kRead;
  try {
    UseTable(store::DirectorySnapshot::Load(request, window::DirectorySetup({}).keyColumns,
                                            store::IndexBuild::Now));
  } catch (const store::StoreError& e) {
    outcome = Classify(e, path);
  }
  ++tally.counts[outcome];
  if (outcome == kReaderCrashed || outcome == kReaderTimedOut) Keep(path, outcome);
  // Our own reader checks every offset the file gives: a crash is its bug.
  if (outcome == kReaderCrashed) {
    std::fprintf(stderr, "marvelan-reader crashed on this input\n");
    std::abort();
  }
  return 0;
}
