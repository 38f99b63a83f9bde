// Files made to send a reader round in circles: a table definition that
// continues on itself, a memo whose long-value rows point back at
// themselves, a moved row whose pointer leads to itself, a definition that
// claims more columns than a table can have. The reader stops each with a
// cause, or reads what is there; it never hangs or grows (the time limit
// here is far above what a read of these files takes).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/jet/reader_output.h"
#include "tests/reader/test_files.h"

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kTablePage = 4;  // our writer's `tel` definition
constexpr qint64 kBoundMs = 10'000;

using Bytes = std::string;

void PutU16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = char(v & 0xff);
  b[at + 1] = char(v >> 8 & 0xff);
}
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  PutU16(b, at, v & 0xffff);
  PutU16(b, at + 2, v >> 16);
}
std::uint32_t U16(const Bytes& b, std::size_t at) {
  return std::uint8_t(b[at]) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}

// Every row start of every Jet 4 data page of the file.
void ForEachRow(Bytes& file, const std::function<void(std::size_t page, std::size_t row,
                                                      std::size_t slotAt, std::size_t start)>& f) {
  for (std::size_t page = 1; page < file.size() / kPage; ++page) {
    const std::size_t base = page * kPage;
    if (file[base] != 0x01) continue;
    const std::uint32_t rows = U16(file, base + 12);
    for (std::size_t row = 0; row < rows && row < 255; ++row) {
      const std::size_t slotAt = base + 14 + 2 * row;
      f(page, row, slotAt, base + (U16(file, slotAt) & 0x1FFF));
    }
  }
}

struct Case {
  const char* name;
  std::string csv;
  std::function<void(Bytes&)> damage;
  int failure;  // expected frames::ReaderFailure, 0: reads
};

TEST(LoopingFile, EndsWithACauseAndNeverHangs) {
  const std::string longMemo = "Name,Notes:memo\nx,\"" + std::string(20000, 'y') + "\"\n";
  const std::vector<Case> cases = {
      {"table definition continued on itself", readertest::PeopleCsv(5),
       [](Bytes& f) { PutU32(f, kTablePage * kPage + 4, kTablePage); }, 4},
      {"catalog definition continued on itself", readertest::PeopleCsv(5),
       [](Bytes& f) { PutU32(f, 2 * kPage + 4, 2); }, 2},
      {"table definition claiming 65535 columns", readertest::PeopleCsv(5),
       [](Bytes& f) { PutU16(f, kTablePage * kPage + 45, 0xFFFF); }, 4},
      {"long-value rows pointing at themselves", longMemo,
       [](Bytes& f) {
         ForEachRow(f, [&](std::size_t page, std::size_t row, std::size_t, std::size_t start) {
           const std::uint32_t owner = U16(f, page * kPage + 4);
           if (page <= kTablePage || owner == kTablePage || owner == 2) return;  // not long values
           PutU32(f, start, std::uint32_t(page << 8 | row));
         });
       },
       0},
      {"moved row whose pointer leads to itself", readertest::PeopleCsv(5),
       [](Bytes& f) {
         ForEachRow(f,
                    [&](std::size_t page, std::size_t row, std::size_t slotAt, std::size_t start) {
                      if (U16(f, page * kPage + 4) != kTablePage || row != 1) return;
                      PutU16(f, slotAt, U16(f, slotAt) | 0x4000);
                      PutU32(f, start, std::uint32_t(page << 8 | row));
                    });
       },
       6},
  };
  for (const Case& c : cases) {
    testsupport::TemporaryFolder folder;
    const std::string path = readertest::WriteDirectory(folder, "dir.mdb", c.csv);
    Bytes bytes = readertest::ReadBytes(path);
    c.damage(bytes);
    readertest::WriteBytes(path, bytes);
    QElapsedTimer timer;
    timer.start();
    const jettest::ReaderOutput out = jettest::RunReader(path);
    EXPECT_LT(timer.elapsed(), kBoundMs) << c.name;
    EXPECT_EQ(out.exitCode, c.failure == 0 ? 0 : 1) << c.name;
    EXPECT_EQ(out.failure, c.failure) << c.name << ": " << out.reason;
  }
}

}  // namespace
