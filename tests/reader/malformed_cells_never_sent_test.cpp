// Nothing goes out that the reader did not make from the file: every table
// of the Access-written files and every file of the fuzzers' corpus goes
// through the real reader and then the window's own decoder, whole and in
// shares, and none of it is malformed; and the reader's last look at a cell
// (store/reader/cell_check.h) refuses exactly what that decoder refuses.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "store/frames/frame_format.h"
#include "store/reader/cell_check.h"
#include "store/reading/frame_decoder.h"

#ifndef MDB_TABLES_PATH
#error "MDB_TABLES_PATH must name libmdb's mdb-tables"
#endif

namespace {

namespace fs = std::filesystem;
using namespace store::frames;
using store::reading::FrameDecoder;
using store::reading::MalformedOutput;

struct ReaderRun {
  bool exitedNormally = false;
  std::string output;
};

ReaderRun RunReader(const QStringList& arguments) {
  QProcess process;
  process.start(MARVELAN_READER, arguments);
  ReaderRun run;
  if (!process.waitForFinished(60'000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.exitedNormally = process.exitStatus() == QProcess::NormalExit;
  const QByteArray bytes = process.readAllStandardOutput();
  run.output.assign(bytes.constData(), std::size_t(bytes.size()));
  return run;
}

std::vector<std::string> TablesOf(const fs::path& file) {
  QProcess process;
  process.start(MDB_TABLES_PATH, {"-1", QString::fromStdString(file.string())});
  process.waitForFinished(30'000);
  std::vector<std::string> tables;
  for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
    if (!line.isEmpty()) tables.push_back(line.toStdString());
  }
  return tables;
}

struct Tally {
  int finished = 0;
  int reportedFailure = 0;
  std::vector<std::string> failures;  // what each failure but a password's said
};

// The table read whole, then as the second of three shares: each stream must
// end in the table or a failure the reader reports, never in bytes the
// window rejects.
bool IsPasswordRefusal(ReaderFailure failure) {
  return failure == ReaderFailure::PasswordProtected || failure == ReaderFailure::Encrypted;
}

void ExpectWellFormed(const fs::path& file, const std::string& table, Tally& tally) {
  for (const QStringList& options : {QStringList(), QStringList{"--part", "2/3"}}) {
    const std::string what =
        file.filename().string() + " [" + table + "] " + options.join(' ').toStdString();
    const ReaderRun run = RunReader(options + QStringList{QString::fromStdString(file.string()),
                                                          QString::fromStdString(table)});
    ASSERT_TRUE(run.exitedNormally) << what << ": the reader crashed or hung";
    FrameDecoder decoder;
    try {
      decoder.Feed(run.output);
      decoder.Finish();
    } catch (const MalformedOutput& e) {
      ADD_FAILURE() << what << ": malformed: " << e.what();
      continue;
    }
    if (decoder.CurrentState() == FrameDecoder::State::Finished) {
      ++tally.finished;
    } else {
      ++tally.reportedFailure;
      if (!IsPasswordRefusal(decoder.Failure())) {
        tally.failures.push_back(what + ": " + decoder.FailureReason());
      }
    }
  }
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(MalformedCellsNeverSent, EveryTableOfTheAccessWrittenFiles) {
  const fs::path folder = fs::path(MARVELAN_SOURCE_DIR) / ".." / "shared" / "real-access-files";
  if (!fs::is_directory(folder)) {
    GTEST_SKIP() << "no ../shared/real-access-files on this machine: the Access-written files "
                    "are not part of the project";
  }
  Tally tally;
  for (const fs::path& file : FilesIn(folder)) {
    if (file.extension() != ".mdb" && file.extension() != ".accdb") continue;
    for (const std::string& table : TablesOf(file)) ExpectWellFormed(file, table, tally);
  }
  std::cout << tally.finished << " streams read whole, " << tally.reportedFailure
            << " ended in a reported failure\n";
  EXPECT_GT(tally.finished, 200);
  // Access wrote these files: nothing in them is damaged, and only a
  // password stands in the way of one.
  for (const std::string& failure : tally.failures) ADD_FAILURE() << failure;
}

TEST(MalformedCellsNeverSent, EveryFileOfTheMutatedCorpus) {
  Tally tally;
  for (const char* corpus : {"read_path", "differential"}) {
    const fs::path folder = fs::path(MARVELAN_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / corpus;
    for (const fs::path& file : FilesIn(folder)) ExpectWellFormed(file, "tel", tally);
  }
  std::cout << tally.finished << " streams read whole, " << tally.reportedFailure
            << " ended in a reported failure\n";
  EXPECT_GT(tally.finished + tally.reportedFailure, 60);
  for (const std::string& failure : tally.failures) std::cout << "  " << failure << "\n";
}

// One row of one column holding `cell`, as the reader would send it.
std::string StreamOf(const std::string& cell) {
  std::string columns;
  PutU16(columns, 1);
  PutU8(columns, 0);
  PutU16(columns, 1);
  columns += "A";
  std::string rows;
  PutU32(rows, 1);
  rows += cell;
  std::string end;
  PutU64(end, 1);
  std::string stream = Header();
  PutFrame(stream, FrameType::Columns, columns);
  PutFrame(stream, FrameType::Rows, rows);
  PutFrame(stream, FrameType::End, end);
  return stream;
}

std::string NumberCell(std::string_view text) {
  std::string cell;
  PutNumber(cell, text);
  return cell;
}

// A number cell whose length byte says `length` whatever it holds.
std::string NumberCellOfLength(std::uint8_t length, std::string_view text) {
  std::string cell(1, char(CellTag::Number));
  cell += char(length);
  cell += text;
  return cell;
}

TEST(MalformedCellsNeverSent, TheReadersCellCheckRefusesWhatTheDecoderRefuses) {
  // The calculated-column fault: 64 bytes of the reader's own memory.
  std::string stale(64, '\0');
  for (std::size_t i = 0; i < stale.size(); ++i) stale[i] = char(0x30 + i * 7 % 200);
  std::string text;
  PutText(text, "نص");
  std::string boolean;
  PutBoolean(boolean, true);
  const struct {
    const char* name;
    std::string cell;
  } kCells[] = {
      {"an integer", NumberCell("-12")},
      {"a fraction", NumberCell("83333.3333")},
      {"an exponent", NumberCell("1.5e-07")},
      {"64 digits, the most", NumberCell(std::string(64, '9'))},
      {"stale memory", NumberCell(stale)},
      {"65 digits", NumberCellOfLength(65, std::string(65, '9'))},
      {"an empty number", NumberCell("")},
      {"a locale's comma", NumberCell("1,5")},
      {"a point without digits after it", NumberCell("1.")},
      {"digits only after the point", NumberCell(".5")},
      {"an exponent without its sign", NumberCell("1e5")},
      {"a capital exponent", NumberCell("1E+5")},
      {"a plus sign", NumberCell("+1")},
      {"a NUL inside", NumberCell(std::string("1\0"
                                              "2",
                                              3))},
      {"NaN", NumberCell("nan")},
      {"a text", text},
      {"a yes", boolean},
      {"a yes/no of 2", std::string{char(CellTag::Boolean), 2}},
      {"NULL", std::string(1, char(CellTag::Null))},
      {"an unknown tag", std::string(1, char(9))},
  };
  for (const auto& c : kCells) {
    bool decoderTakesIt = true;
    try {
      store::reading::DecodeStream(StreamOf(c.cell));
    } catch (const MalformedOutput&) {
      decoderTakesIt = false;
    }
    EXPECT_EQ(store::reader::CellFault(c.cell).empty(), decoderTakesIt) << c.name;
  }
}

}  // namespace
