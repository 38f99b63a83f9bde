// Files that are not a sound directory, and readers that misbehave: each
// read fails with its cause and a reason a person can act on, and nothing
// hangs or crashes on the window's side.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "store/reading/read_directory.h"
#include "test_files.h"

namespace {

using store::StoreError;
using store::StoreErrorCause;
using testsupport::TemporaryFolder;

#if defined(__SANITIZE_ADDRESS__)
// Known at compile time, so the two modes that MisbehavingReader skips in this build are still
// compiled.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// What a failed read must report: the exact cause, and a fragment that has to appear somewhere in
// the detail text.
struct Outcome {
  StoreErrorCause cause;
  const char* reason;  // part of the error's detail
};

// Passes only if the read throws a StoreError that matches in cause, reason and path. A read that
// returns a table is a failure too, reported with its row count. Any other exception type is not
// caught here and fails the test through gtest.
void ExpectFailure(const store::reading::ReadRequest& request, const Outcome& expected,
                   const std::string& what) {
  try {
    const store::DirectoryTable table = store::reading::ReadDirectoryFile(request);
    ADD_FAILURE() << what << ": read " << table.RowCount() << " rows";
  } catch (const StoreError& e) {
    EXPECT_EQ(e.Cause(), expected.cause) << what << ": " << e.what();
    EXPECT_NE(e.Detail().find(expected.reason), std::string::npos) << what << ": " << e.what();
    // The path must be the one asked for, so for a symlink it is the link's own path, not its
    // target's.
    EXPECT_EQ(e.Path(), request.filePath) << what;
  }
}

// Writes a sound directory as good.mdb and returns its path. No case below uses that name, so a
// case can build its bad file beside it in the same folder.
std::string GoodFile(const TemporaryFolder& folder, std::size_t rows = 20) {
  return readertest::WriteDirectory(folder, "good.mdb", readertest::PeopleCsv(rows));
}

void Truncate(const std::string& path, std::uintmax_t size) {
  std::filesystem::resize_file(path, size);
}

// One way for a path to be unreadable: make puts the fault at path, and may use the folder for
// helper files.
struct BadFile {
  const char* name;  // the file's name says what is wrong with it
  std::function<void(const TemporaryFolder&, const std::string& path)> make;
  Outcome outcome;
};

TEST(DamagedFile, EachFaultGivesItsCause) {
  const BadFile cases[] = {
      {"missing.mdb",
       [](const TemporaryFolder&, const std::string&) {},
       {StoreErrorCause::NotFound, "there is no directory file"}},
      {"folder.mdb",
       [](const TemporaryFolder&, const std::string& p) { mkdir(p.c_str(), 0755); },
       {StoreErrorCause::NotAFile, "is a folder"}},
      {"text_file.mdb",
       [](const TemporaryFolder&, const std::string& p) {
         readertest::WriteBytes(p, "Name,Work\nAhmad,Engineer\n");
       },
       {StoreErrorCause::NotADatabase, "not a Jet database"}},
      {"empty.mdb",
       [](const TemporaryFolder&, const std::string& p) { readertest::WriteBytes(p, ""); },
       {StoreErrorCause::NotADatabase, "is empty"}},
      {"zero_pages.mdb",
       [](const TemporaryFolder&, const std::string& p) {
         // Eight whole pages, so neither the check for an empty file nor the one for a whole
         // number of pages can refuse it; its content has to.
         readertest::WriteBytes(p, std::string(std::size_t{8} * 4096, '\0'));
       },
       {StoreErrorCause::NotADatabase, "not a Jet database"}},
      {"unknown_version.mdb",
       [](const TemporaryFolder& f, const std::string& p) {
         std::string bytes = readertest::ReadBytes(GoodFile(f));
         // The error repeats this byte as the version, hence "(9)" in the expected reason; the
         // rest of the file stays good.
         bytes[0x14] = 0x09;
         readertest::WriteBytes(p, bytes);
       },
       {StoreErrorCause::NotADatabase, "unknown Jet version (9)"}},
      {"truncated_mid_page.mdb",
       [](const TemporaryFolder& f, const std::string& p) {
         std::filesystem::copy_file(GoodFile(f), p);
         // Three pages and 100 bytes, 12388 in all, which 4096 does not divide.
         Truncate(p, 3 * 4096 + 100);
       },
       {StoreErrorCause::NotADatabase, "not a whole number of 4096-byte pages"}},
      {"truncated_at_page_boundary.mdb",
       [](const TemporaryFolder& f, const std::string& p) {
         std::filesystem::copy_file(GoodFile(f, 3000), p);
         // Dividing and multiplying by 4096 rounds half the size down to a page boundary:
         // 1,000,000 bytes would become 122 pages, 499,712 bytes. The page count check then
         // passes, and the loss has to be noticed while reading.
         Truncate(p, std::filesystem::file_size(p) / 2 / 4096 * 4096);
       },
       {StoreErrorCause::Damaged, "the directory file is damaged"}},
      {"symlink_loop.mdb",
       [](const TemporaryFolder& f, const std::string& p) {
         // Each link names the other, so resolving either never ends. A link may be made before
         // its target exists, so the order is free.
         symlink((f / "other.mdb").c_str(), p.c_str());
         symlink(p.c_str(), (f / "other.mdb").c_str());
       },
       {StoreErrorCause::NotFound, "symlink loop"}},
      {"broken_symlink.mdb",
       [](const TemporaryFolder& f, const std::string& p) {
         symlink((f / "gone.mdb").c_str(), p.c_str());
       },
       {StoreErrorCause::NotFound, "symlink to nothing"}},
  };
  for (const BadFile& c : cases) {
    // A new folder for each case, since several write good.mdb and copy_file throws if its target
    // is already there.
    TemporaryFolder folder;
    const std::string path = folder / c.name;
    c.make(folder, path);
    ExpectFailure(readertest::RequestFor(path), c.outcome, c.name);
  }
}

TEST(DamagedFile, ASymlinkToAGoodFileIsFollowed) {
  TemporaryFolder folder;
  const std::string link = folder / "dalvorin.mdb";
  ASSERT_EQ(symlink(GoodFile(folder).c_str(), link.c_str()), 0);
  EXPECT_EQ(store::reading::ReadDirectoryFile(readertest::RequestFor(link)).RowCount(), 20u);
}

// One misbehaviour of the fake reader and the error it must lead to. Cases that give no limit keep
// the request's own limits.
struct BadReader {
  const char* mode;  // what the fake reader does
  Outcome outcome;
  std::function<void(store::reading::ReaderLimits&)> limit = [](store::reading::ReaderLimits&) {};
};

TEST(MisbehavingReader, EachFailureMakesTheFileDamaged) {
  const auto shortWatch = [](store::reading::ReaderLimits& l) {
    l.wallTime = std::chrono::milliseconds(500);
    // With no extra time for the file's size, the bound stays at exactly the 500 ms that the
    // expected reasons quote.
    l.wallTimePerGiB = std::chrono::milliseconds(0);
  };
  // Limits are set low where a limit is what stops the reader. For "allocate", 128 MiB cannot hold
  // two of the fake's 64 MiB blocks beside the program itself, so malloc returns null and the fake
  // aborts, which gives signal 6.
  const BadReader cases[] = {
      {"hang", {StoreErrorCause::Damaged, "did not finish within 500 ms"}, shortWatch},
      {"hang-after-rows", {StoreErrorCause::Damaged, "did not finish within 500 ms"}, shortWatch},
      {"hang-after-closing",
       {StoreErrorCause::Damaged, "did not finish within 500 ms"},
       shortWatch},
      {"crash", {StoreErrorCause::Damaged, "crashed (signal 11 SIGSEGV)"}},
      {"crash", {StoreErrorCause::Damaged, "about to crash"}},  // its stderr is passed on
      {"forbidden-call",
       {StoreErrorCause::Damaged, "sandbox stopped it at a forbidden system call"}},
      {"garbage", {StoreErrorCause::Damaged, "malformed output: not the reader's output"}},
      {"truncated", {StoreErrorCause::Damaged, "before its end frame"}},
      {"no-end", {StoreErrorCause::Damaged, "after 1 rows, before its end frame"}},
      {"exit-nonzero", {StoreErrorCause::Damaged, "exit status 4"}},
      {"output-flood",
       {StoreErrorCause::Damaged, "sent more than 1048576 bytes"},
       [](store::reading::ReaderLimits& l) { l.outputBytes = 1 << 20; }},
      {"spin",
       {StoreErrorCause::Damaged, "used up its 1 s of CPU time"},
       [](store::reading::ReaderLimits& l) {
         l.cpuSeconds = 1;
         l.cpuSecondsPerGiB = 0;
       }},
      {"allocate",
       {StoreErrorCause::Damaged, "crashed (signal 6 SIGABRT)"},
       [](store::reading::ReaderLimits& l) { l.addressSpaceBytes = 128u << 20; }},
  };
  TemporaryFolder folder;
  // One good file serves all cases: the fake reader never opens it, so each failure comes from the
  // reader's behaviour.
  const std::string file = GoodFile(folder);
  for (const BadReader& c : cases) {
    if (kAddressSanitizer && std::string(c.mode) == "allocate") continue;  // no RLIMIT_AS there
    // There the sandbox refuses the call instead (reader_sandbox.cpp).
    if (kAddressSanitizer && std::string(c.mode) == "forbidden-call") continue;
    // A new request for each case, so that limits lowered for one do not carry over to the next.
    store::reading::ReadRequest request = readertest::RequestFor(file, FAKE_READER);
    // The table name is the reader's last argument, which the fake takes as its mode.
    request.tableName = c.mode;
    c.limit(request.limits);
    ExpectFailure(request, c.outcome, c.mode);
  }
}

// The program's end stops a read that is still under way instead of waiting
// for the reader's time limit.
TEST(MisbehavingReader, ACancelledReadStopsTheReaderAtOnce) {
  TemporaryFolder folder;
  // The request keeps a pointer to this flag, so it must outlive the read; the stopper thread sets
  // it while the read is blocked.
  std::atomic<bool> cancelled = false;
  store::reading::ReadRequest request = readertest::RequestFor(GoodFile(folder), FAKE_READER);
  request.tableName = "hang";
  // Far longer than the test allows, so that only the cancellation can end the hang in time.
  request.limits.wallTime = std::chrono::milliseconds(60'000);
  request.cancelled = &cancelled;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancelled = true;
  });
  const auto start = std::chrono::steady_clock::now();
  // The cause is Unreadable, not Damaged: a read that was stopped says nothing against the file.
  ExpectFailure(request, {StoreErrorCause::Unreadable, "stopped before it finished"}, "cancelled");
  // Joined before the test returns, as destroying a joinable std::thread ends the program.
  stopper.join();
  // Well above the 200 ms before the cancellation, to allow for a slow machine, and well below the
  // 60 s limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(MisbehavingReader, AMissingReaderIsReported) {
  TemporaryFolder folder;
  // Nothing creates this path, so starting the reader fails although the directory file is good.
  ExpectFailure(readertest::RequestFor(GoodFile(folder), folder / "no-such-reader"),
                {StoreErrorCause::ReaderMissing, "cannot start"}, "missing reader");
}

TEST(MisbehavingReader, ChatterOnStderrIsCappedAndDoesNotBlock) {
  TemporaryFolder folder;
  store::reading::ReadRequest request = readertest::RequestFor(GoodFile(folder), FAKE_READER);
  // The fake writes 4096 lines to stderr before any of its table. Were stderr left undrained, a
  // full pipe would block it there and the table would never come.
  request.tableName = "stderr-flood";  // 4 MiB of stderr before its table
  request.limits.wallTime = std::chrono::milliseconds(20'000);
  // The one row is the fake's own; the real file has 20.
  EXPECT_EQ(store::reading::ReadDirectoryFile(request).RowCount(), 1u);
}

}  // namespace
