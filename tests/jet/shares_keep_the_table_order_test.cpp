// A table read in shares, several readers side by side each over a run of
// its data pages, must come back exactly as one reader sends it: the same
// rows in Jet's own order (a moved row at its slot, whichever share's page
// it now lies on), and a fault in any share failing the whole read with
// the cause one reader gives.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/frames/frame_format.h"
#include "store/reading/read_directory.h"
#include "tests/jet/reader_output.h"
#include "tests/reader/test_files.h"
#include "tools/mkdb/mkdb.h"

namespace {

using store::StoreError;
using store::StoreErrorCause;
using testsupport::TemporaryFolder;
using Cell = std::optional<std::string>;

constexpr std::size_t kPage = 4096;

std::vector<std::vector<Cell>> AllCells(const store::DirectoryTable& table) {
  std::vector<std::vector<Cell>> rows(table.RowCount());
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
      const auto cell = table.Cell(r, c);
      rows[r].push_back(cell ? Cell(std::string(*cell)) : std::nullopt);
    }
  }
  return rows;
}

store::reading::ReadRequest InShares(const std::string& file, const std::string& table,
                                     std::uint32_t shares) {
  store::reading::ReadRequest request = readertest::RequestFor(file);
  request.tableName = table;
  request.shares = shares;
  return request;
}

struct TableToRead {
  std::string file;
  std::string table;
};

void ExpectSameInEveryShareCount(const TableToRead& t) {
  SCOPED_TRACE(t.file + " " + t.table);
  const auto whole = AllCells(store::reading::ReadDirectoryFile(InShares(t.file, t.table, 1)));
  ASSERT_FALSE(whole.empty());
  // More shares than the table has pages leaves some with none at all.
  for (std::uint32_t shares : {2u, 3u, 5u, 8u}) {
    EXPECT_EQ(AllCells(store::reading::ReadDirectoryFile(InShares(t.file, t.table, shares))), whole)
        << shares << " shares";
  }
}

TEST(TableReadInShares, EveryCountOfSharesGivesTheRowsInJetOrder) {
  TemporaryFolder folder;
  tools::mkdb::WriteOptions compressed;
  compressed.compressText = true;
  tools::mkdb::WriteOptions jet3;
  jet3.version = tools::mkdb::JetVersion::Jet3;
  jet3.codePage = 1256;
  const std::string csv = readertest::PeopleCsv(3000);
  std::vector<TableToRead> tables = {
      {readertest::WriteDirectory(folder, "plain.mdb", csv), "tel"},
      {readertest::WriteDirectory(folder, "compressed.mdb", csv, compressed), "tel"},
      {readertest::WriteDirectory(folder, "jet3.mdb", csv, jet3), "tel"},
  };
  // Access's own files: rows moved to other pages, deleted rows.
  if (const std::string access = jettest::RealAccessFolder(); !access.empty()) {
    for (const TableToRead& t :
         std::vector<TableToRead>{{"V1997_overflowTestV1997.mdb", "Table1"},
                                  {"V2000_overflowTestV2000.mdb", "Table1"},
                                  {"V2007_overflowTestV2007.accdb", "Table1"},
                                  {"V2000_delTestV2000.mdb", "Table"}}) {
      tables.push_back({access + "/" + t.file, t.table});
    }
  } else {
    std::printf("no ../shared/real-access-files: Access's moved rows not tried\n");
  }
  for (const TableToRead& t : tables) ExpectSameInEveryShareCount(t);
}

TEST(TableReadInShares, TheReaderSendsEachShareAsAStreamOfItsOwn) {
  TemporaryFolder folder;
  const std::string file =
      readertest::WriteDirectory(folder, "people.mdb", readertest::PeopleCsv(3000));
  const jettest::ReaderOutput whole = jettest::RunReader(file);
  ASSERT_EQ(whole.failure, 0) << whole.reason;
  std::vector<std::vector<jettest::Value>> joined;
  for (const char* part : {"1/3", "2/3", "3/3"}) {
    const jettest::ReaderOutput share = jettest::RunReader(file, "tel", {"--part", part});
    ASSERT_EQ(share.failure, 0) << part << ": " << share.reason;
    EXPECT_EQ(share.names, whole.names) << part;
    EXPECT_FALSE(share.rows.empty()) << part;
    joined.insert(joined.end(), share.rows.begin(), share.rows.end());
  }
  EXPECT_EQ(joined, whole.rows);
  EXPECT_EQ(jettest::RunReader(file, "tel", {"--part", "1/1"}).rows, whole.rows);

  for (const char* bad : {"0/2", "3/2", "1/0", "1/65", "x/2", "1/2/3", "12", ""}) {
    const jettest::ReaderOutput refused = jettest::RunReader(file, "tel", {"--part", bad});
    EXPECT_EQ(refused.failure, int(store::frames::ReaderFailure::BadArguments)) << bad;
    EXPECT_TRUE(refused.rows.empty()) << bad;
  }
}

// The offset of the last page of `bytes` that is a data page of the table
// defined on page `owner`.
std::size_t LastDataPageOf(const std::string& bytes, std::uint32_t owner) {
  for (std::size_t at = bytes.size() - kPage; at > 0; at -= kPage) {
    const auto u8 = [&](std::size_t i) { return std::uint32_t(std::uint8_t(bytes[at + i])); };
    const std::uint32_t table = u8(4) | u8(5) << 8 | u8(6) << 16 | u8(7) << 24;
    if (u8(0) == 0x01 && table == owner) return at;
  }
  return 0;
}

// The page that defines tel: the one its data pages name most often.
std::uint32_t TelDefinitionPage(const std::string& bytes) {
  std::uint32_t best = 0;
  std::size_t bestCount = 0;
  std::vector<std::size_t> counts(bytes.size() / kPage);
  for (std::size_t at = kPage; at < bytes.size(); at += kPage) {
    if (bytes[at] != 0x01) continue;
    const auto owner =
        std::uint32_t(std::uint8_t(bytes[at + 4]) | std::uint8_t(bytes[at + 5]) << 8);
    if (owner < counts.size() && ++counts[owner] > bestCount) {
      bestCount = counts[owner];
      best = owner;
    }
  }
  return best;
}

struct FaultInAShare {
  const char* name;
  void (*spoil)(std::string& bytes, std::size_t lastPage);
  tools::mkdb::WriteOptions options;
  StoreErrorCause cause;
  const char* reason;  // part of the error's detail
};

TEST(TableReadInShares, AFaultInTheLastShareFailsTheWholeReadWithItsCause) {
  tools::mkdb::WriteOptions password;
  password.password = "secret";
  const FaultInAShare cases[] = {
      // No longer a data page: its rows are missing from the count.
      {"last data page retyped",
       [](std::string& b, std::size_t at) { b[at] = 0x04; },
       {},
       StoreErrorCause::Damaged,
       "of the table's 3000 rows could be read"},
      // The first row's slot points past the page.
      {"a row beyond its page",
       [](std::string& b, std::size_t at) {
         b[at + 14] = char(0xff);
         b[at + 15] = 0x1f;
       },
       {},
       StoreErrorCause::Damaged,
       "cannot be read"},
      {"a password", [](std::string&, std::size_t) {}, password, StoreErrorCause::PasswordProtected,
       "has a password"},
  };
  for (const FaultInAShare& c : cases) {
    TemporaryFolder folder;
    const std::string file =
        readertest::WriteDirectory(folder, "spoilt.mdb", readertest::PeopleCsv(3000), c.options);
    std::string bytes = readertest::ReadBytes(file);
    const std::size_t lastPage = LastDataPageOf(bytes, TelDefinitionPage(bytes));
    ASSERT_GT(lastPage, 0u) << c.name;
    c.spoil(bytes, lastPage);
    readertest::WriteBytes(file, bytes);
    for (std::uint32_t shares : {1u, 4u}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(shares) + " shares");
      try {
        const auto table = store::reading::ReadDirectoryFile(InShares(file, "tel", shares));
        ADD_FAILURE() << "read " << table.RowCount() << " rows";
      } catch (const StoreError& e) {
        EXPECT_EQ(e.Cause(), c.cause) << e.what();
        EXPECT_NE(e.Detail().find(c.reason), std::string::npos) << e.what();
      }
    }
  }
}

}  // namespace
