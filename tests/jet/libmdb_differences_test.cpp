// Our reader against libmdb, cell by cell, NULL apart from "": on files of
// our writer (where libmdb reads right, apart from its one defect below;
// memos stay under libmdb's 16,384 bytes a value), on every table of the
// Access-written files in ../shared (where each difference must be one of
// libmdb's known defects, listed here), and on our writer's files with bytes
// changed at random (the same changes each run): ours never crashes or
// hangs, and where both read a changed file, they agree.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "store/directory_table.h"
#include "tests/jet/reader_output.h"
#include "tests/reader/test_files.h"
#include "tests/writer/mdb_readback.h"
#include "tools/mkdb/mkdb.h"

namespace {

using jettest::Value;
using store::ColumnKind;

bool SameNumber(const std::string& a, const std::string& b, double tolerance) {
  char* endA = nullptr;
  char* endB = nullptr;
  const double x = std::strtod(a.c_str(), &endA);
  const double y = std::strtod(b.c_str(), &endB);
  if (*endA != '\0' || *endB != '\0') return false;
  return std::fabs(x - y) <= tolerance * std::max(1.0, std::fabs(y));
}

// {8-4-4-4-12} in upper-case hexadecimal digits.
bool IsGuidText(const std::string& text) {
  constexpr std::string_view kShape = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
  if (text.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (kShape[i] == 'x' ? !hex : c != kShape[i]) return false;
  }
  return true;
}

// libmdb turns each UTF-16 unit it cannot convert into "?": both halves of
// a surrogate pair, and a lone surrogate (which we send as U+FFFD).
bool SameButUnconvertible(const std::string& ours, const std::string& theirs) {
  static const std::string kReplacement = "\xEF\xBF\xBD";
  std::string folded;
  for (std::size_t i = 0; i < ours.size();) {
    const auto lead = static_cast<unsigned char>(ours[i]);
    if (lead >= 0xF0) {
      folded += "??";
      i += 4;
    } else if (ours.compare(i, 3, kReplacement) == 0) {
      folded += '?';
      i += 3;
    } else {
      folded += ours[i++];
    }
  }
  return folded == theirs;
}

// One known defect of libmdb 1.0.0: true when it explains why libmdb read
// `theirs` where the file holds `ours`.
struct Defect {
  const char* what;
  std::function<bool(ColumnKind, const Value& ours, const Value& theirs)> explains;
};

const std::vector<Defect> kLibmdbDefects = {
    {"characters beyond U+FFFF become ??, a lone surrogate ?",
     [](ColumnKind, const Value& o, const Value& t) {
       return o && t && SameButUnconvertible(*o, *t);
     }},
    {"binary, OLE, attachment and multi-value data, which we send as NULL",
     [](ColumnKind kind, const Value& o, const Value&) { return kind == ColumnKind::Other && !o; }},
    {"GUIDs without their last dash, or as raw bytes",
     [](ColumnKind, const Value& o, const Value&) { return o && IsGuidText(*o); }},
    {"Windows-1252's undefined bytes as ?",
     [](ColumnKind, const Value& o, const Value& t) {
       if (!o || !t || o->size() <= t->size()) return false;
       std::string folded;
       for (std::size_t i = 0; i < o->size(); ++i) {
         const bool c1 = (*o)[i] == '\xC2' && i + 1 < o->size() &&
                         static_cast<unsigned char>((*o)[i + 1]) < 0xA0;
         folded += c1 ? '?' : (*o)[i];
         i += c1 ? 1 : 0;
       }
       return folded == *t;
     }},
    {"single-precision numbers printed with a double's digits",
     [](ColumnKind kind, const Value& o, const Value& t) {
       return kind == ColumnKind::Real && o && t && SameNumber(*o, *t, 1e-6);
     }},
    {"dates libmdb cannot print (before 1900)",
     [](ColumnKind kind, const Value& o, const Value&) {
       return kind == ColumnKind::DateTime && o && o->compare(0, 4, "1900") < 0;
     }},
    {"Date/Time Extended values, which libmdb sends as nothing",
     [](ColumnKind kind, const Value& o, const Value& t) {
       return kind == ColumnKind::DateTime && o && t && t->empty();
     }},
};

// libmdb sends a calculated column's header, not the value behind it (ours
// are held against what Access stored in access_values_test.cpp).
struct CalculatedColumns {
  const char* file;
  std::vector<std::string> columns;
};
const CalculatedColumns kCalculatedColumns[] = {
    {"V2010_calcFieldTestV2010.accdb",
     {"LastFirst", "LastFirstLen", "MonthlySalary", "IsRich", "AllNames", "WeeklySalary",
      "SalaryTest", "BoolTest", "DecimalTest", "FloatTest", "BigNumTest"}},
    {"V2019_extDateTestV2019.accdb", {"DateNormalCalc"}},
};

std::vector<std::string> CalculatedColumnsOf(const std::string& file) {
  for (const CalculatedColumns& c : kCalculatedColumns) {
    if (file == c.file) return c.columns;
  }
  return {};
}

// The cells agree, allowing what libmdb's text forms change without
// changing the value.
bool Agree(ColumnKind kind, const Value& ours, const Value& theirs) {
  if (kind == ColumnKind::Boolean) return ours.value_or("0") == theirs.value_or("0");
  if (ours == theirs) return true;
  return kind == ColumnKind::Real && ours && theirs && SameNumber(*ours, *theirs, 1e-14);
}

struct Comparison {
  std::size_t cells = 0;
  std::vector<std::string> unexplained;
  std::vector<std::string> explainedBy;
};

std::string Shown(const Value& v) {
  return v ? "\"" + v->substr(0, 60) + "\"" : "NULL";
}

void CompareRows(const jettest::ReaderOutput& ours, const mkdb_test::ReadBack& theirs,
                 const std::vector<Defect>& defects, const std::vector<std::string>& calculated,
                 Comparison& result) {
  for (std::size_t r = 0; r < std::min(ours.rows.size(), theirs.rows.size()); ++r) {
    for (std::size_t c = 0; c < ours.names.size() && c < theirs.rows[r].size(); ++c) {
      if (std::find(calculated.begin(), calculated.end(), ours.names[c]) != calculated.end()) {
        continue;
      }
      const auto kind = ColumnKind(ours.kinds[c]);
      const Value& o = ours.rows[r][c];
      const Value& t = theirs.rows[r][c];
      ++result.cells;
      if (Agree(kind, o, t)) continue;
      const auto defect = std::find_if(defects.begin(), defects.end(),
                                       [&](const Defect& d) { return d.explains(kind, o, t); });
      const std::string where = "row " + std::to_string(r) + " " + ours.names[c] + ": ours " +
                                Shown(o) + ", libmdb " + Shown(t);
      if (defect == defects.end()) {
        result.unexplained.push_back(where);
      } else {
        result.explainedBy.push_back(defect->what);
      }
    }
  }
}

Comparison Compare(const std::string& file, const std::string& table,
                   const std::vector<Defect>& defects, bool rowsInLibmdbsOrder = true,
                   const std::vector<std::string>& calculated = {}) {
  Comparison result;
  jettest::ReaderOutput ours = jettest::RunReader(
      file, table, {}, jettest::RealAccessPassword(std::filesystem::path(file).filename()));
  auto theirs = mkdb_test::readTable(file, table);
  if (!theirs) {
    result.unexplained.push_back("libmdb cannot read it");
    return result;
  }
  if (ours.failure != 0) {
    result.unexplained.push_back("ours failed: " + ours.reason);
    return result;
  }
  if (ours.names != theirs->columnNames) result.unexplained.push_back("column names differ");
  if (ours.rows.size() != theirs->rows.size()) {
    result.unexplained.push_back(std::to_string(ours.rows.size()) + " rows, libmdb " +
                                 std::to_string(theirs->rows.size()));
  }
  if (!rowsInLibmdbsOrder) {
    std::sort(ours.rows.begin(), ours.rows.end());
    std::sort(theirs->rows.begin(), theirs->rows.end());
  }
  CompareRows(ours, *theirs, defects, calculated, result);
  return result;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += "\n  " + line;
  return all;
}

const char kValueCases[] =
    "Name,Work,Place,Email,Mobile\n"
    "زيد,سائق,شركة النقل,z@naql.example,٠٥٠٣\n"
    "\"O'Brien & Sons\",\"say \"\"hi\"\"\",\"a,b\",\"\",\n"
    "a😀a,\xEF\xBB\xBFstarts with BOM,ÄÖÜ äöü,Ελληνικά,日本語\n"
    "\"line\nbreak\",tab\there,,x,"
    "123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890"
    "123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890"
    "123456789012345678901234567890123456789012345678901234567890123456789012345\n";

TEST(LibmdbDifferences, NoneOnOurWritersFilesButNonBmpText) {
  struct Case {
    const char* name;
    std::string csv;
    tools::mkdb::WriteOptions options;
  };
  tools::mkdb::WriteOptions compressed;
  compressed.compressText = true;
  tools::mkdb::WriteOptions arabicJet3{tools::mkdb::JetVersion::Jet3, 1256};
  const std::string jet3Csv = "Name,Work\nزيد,سائق\n\"\",\nplain,ascii\n";
  const std::string typed =
      "Name,Age:long,Height:double,Born:date,Notes:memo\n"
      "a,42,1.75,1990-05-17,short\n"
      "b,-7,-0.001,1899-12-30 06:30:15,\n"
      "c,,1e300,2024-02-29 23:59:59," +
      std::string(3000, 'm') + "\n" + "d,2147483647,3.14159265358979,,\"" + std::string(6000, 'x') +
      "\"\ne,0,0,1900-01-01,\"" + std::string(15000, 'y') + "\"\n";
  const std::vector<Case> cases = {
      {"value cases, plain UCS-2", kValueCases, {}},
      {"value cases, compressed text", kValueCases, compressed},
      {"Jet 3, code page 1256", jet3Csv, arabicJet3},
      {"Jet 3, code page 932 (double-byte)",
       "Name,Work\nあいう漢字,ｶﾀｶﾅ half\nabc,\n",
       {tools::mkdb::JetVersion::Jet3, 932}},
      {"Jet 3, code page 1251", "Name,Work\nМир,Привет\n", {tools::mkdb::JetVersion::Jet3, 1251}},
      {"numbers, dates, memos inline and on long-value pages", typed, {}},
      {"typed, compressed", typed, compressed},
      {"100,000 rows over a type-1 usage map", readertest::PeopleCsv(100'000), compressed},
  };
  const std::vector<Defect> nonBmpOnly = {kLibmdbDefects.front()};
  for (const Case& c : cases) {
    testsupport::TemporaryFolder folder;
    const std::string path = readertest::WriteDirectory(folder, "dir.mdb", c.csv, c.options);
    const Comparison result = Compare(path, "tel", nonBmpOnly);
    EXPECT_GT(result.cells, 0u) << c.name;
    EXPECT_TRUE(result.unexplained.empty()) << c.name << Joined(result.unexplained);
  }
}

std::vector<std::string> TablesOf(const std::string& file) {
  const auto listed = mkdb_test::runCommand({MDB_TABLES_PATH, "-1", file});
  std::vector<std::string> tables;
  std::string line;
  for (char ch : listed.output) {
    if (ch != '\n') {
      line += ch;
    } else if (!line.empty()) {
      tables.push_back(line);
      line.clear();
    }
  }
  return tables;
}

// libmdb sends a moved row where it lies rather than at its slot: in these
// files the rows are compared in sorted order.
const char* const kFilesWithMovedRows[] = {
    "V2000_overflowTestV2000.mdb", "V1997_overflowTestV1997.mdb", "V2019_extDateTestV2019.accdb"};

TEST(LibmdbDifferences, OnAccessWrittenFilesOnlyTheKnownDefects) {
  const std::string folder = jettest::RealAccessFolder();
  if (folder.empty()) {
    GTEST_SKIP() << "no ../shared/real-access-files on this machine: the Access-written files "
                    "are not part of the project";
  }
  std::size_t tables = 0;
  std::size_t cells = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".mdb") && !name.ends_with(".accdb")) continue;
    const auto named = [&](const char* f) { return name == f; };
    const bool moved =
        std::any_of(std::begin(kFilesWithMovedRows), std::end(kFilesWithMovedRows), named);
    for (const std::string& table : TablesOf(entry.path().string())) {
      const Comparison result =
          Compare(entry.path().string(), table, kLibmdbDefects, !moved, CalculatedColumnsOf(name));
      ++tables;
      cells += result.cells;
      EXPECT_TRUE(result.unexplained.empty()) << name << " " << table << Joined(result.unexplained);
    }
  }
  EXPECT_GT(tables, 100u);
  EXPECT_GT(cells, 1000u);
}

// What mdb-json makes of a file, in a process of its own: libmdb may hang
// on a damaged file. NULL and "" are both left out of its objects.
struct LibmdbJson {
  bool read = false;
  std::vector<QJsonObject> rows;
};

LibmdbJson ReadWithMdbJson(const std::string& file) {
  QProcess process;
  process.start(MDB_JSON_PATH, {QString::fromStdString(file), "tel"});
  LibmdbJson result;
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished();
    return result;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return result;
  // A warning ("incorrect memo length" ...) says libmdb saw the damage and
  // read around it: not a full read.
  if (!process.readAllStandardError().trimmed().isEmpty()) return result;
  for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    const QJsonDocument doc = QJsonDocument::fromJson(line);
    if (!doc.isObject()) return result;  // libmdb wrote bytes that are no JSON
    result.rows.push_back(doc.object());
  }
  result.read = true;
  return result;
}

// Text and whole numbers, where both readers have a value.
std::vector<std::string> Disagreements(const jettest::ReaderOutput& ours,
                                       const LibmdbJson& theirs) {
  std::vector<std::string> found;
  for (std::size_t r = 0; r < ours.rows.size(); ++r) {
    for (std::size_t c = 0; c < ours.names.size(); ++c) {
      const Value& o = ours.rows[r][c];
      const QJsonValue t = theirs.rows[r].value(QString::fromStdString(ours.names[c]));
      if (!o || o->empty() || t.isUndefined()) continue;
      const auto kind = ColumnKind(ours.kinds[c]);
      const std::string shown = kind == ColumnKind::Text      ? t.toString().toStdString()
                                : kind == ColumnKind::Integer ? std::to_string(t.toInteger())
                                                              : *o;
      // libmdb ends a text at a U+0000 that a change put into it; and it
      // takes a one-page memo's length from where the memo's row ends, where
      // ours (like Access) takes the length the memo's header gives, so a
      // changed header leaves ours a part of libmdb's.
      const std::string cutAtNul = o->substr(0, o->find('\0'));
      const bool memoCutByItsHeader = shown.size() > o->size() && shown.starts_with(*o);
      if (shown != *o && !SameButUnconvertible(*o, shown) && shown != cutAtNul &&
          !memoCutByItsHeader) {
        found.push_back("row " + std::to_string(r) + " " + ours.names[c] + ": ours " + Shown(o) +
                        ", libmdb " + Shown(shown));
      }
    }
  }
  return found;
}

// How a changed file went through both readers.
struct BothReaders {
  bool oursEndedCleanly = false;  // the table, or an error frame: no crash, no hang
  int oursExit = -1;
  bool oursRead = false;
  bool bothRead = false;  // and libmdb read every row ours did
  std::vector<std::string> disagreements;
  std::vector<std::vector<Value>> rows;  // ours
};

BothReaders ReadWithBoth(const std::string& path) {
  BothReaders result;
  const jettest::ReaderOutput ours = jettest::RunReader(path);
  result.oursExit = ours.exitCode;
  result.oursEndedCleanly = ours.exitCode == 0 || ours.exitCode == 1;
  result.oursRead = ours.exitCode == 0 && ours.failure == 0;
  if (!result.oursRead) return result;
  result.rows = ours.rows;
  const LibmdbJson theirs = ReadWithMdbJson(path);
  if (!theirs.read || theirs.rows.size() != ours.rows.size()) return result;
  result.bothRead = true;
  result.disagreements = Disagreements(ours, theirs);
  return result;
}

// The kept mutated files (tests/fuzz/corpus/differential) are grown from
// this test's rounds: with MARVELAN_KEEP_MUTATIONS=FOLDER it copies there
// the first few files of each kind a round can end in (of 64 KiB at most),
// and
// MARVELAN_MUTATION_ROUNDS and MARVELAN_MUTATION_SEED give more rounds and
// other changes than the 150 it runs by default.
class KeptMutations {
 public:
  KeptMutations() {
    if (const char* folder = std::getenv("MARVELAN_KEEP_MUTATIONS")) folder_ = folder;
  }
  void Keep(const std::string& path, const char* kind, int round, std::uint32_t seed) {
    // Small files only, so that the corpus stays small.
    if (folder_.empty() || std::filesystem::file_size(path) > kLargestKept) return;
    if (kept_[kind]++ >= kEachKind) return;
    std::filesystem::create_directories(folder_);
    std::filesystem::copy_file(path,
                               folder_ / (std::string(kind) + "_" + std::to_string(seed) + "_" +
                                          std::to_string(round) + ".mdb"),
                               std::filesystem::copy_options::overwrite_existing);
  }

 private:
  static constexpr int kEachKind = 12;
  static constexpr std::uintmax_t kLargestKept = std::uintmax_t{64} * 1024;
  std::filesystem::path folder_;
  std::map<std::string, int> kept_;
};

int EnvironmentNumber(const char* name, int otherwise) {
  const char* text = std::getenv(name);
  return text ? std::atoi(text) : otherwise;
}

TEST(LibmdbDifferences, OnChangedFilesOursNeverCrashesAndAgreesWhereBothRead) {
  testsupport::TemporaryFolder folder;
  tools::mkdb::WriteOptions compressed;
  compressed.compressText = true;
  std::string typed = "Name,Age:long,Notes:memo\n";
  for (int i = 1; i <= 60; ++i) {
    typed += "n" + std::to_string(i) + "," + std::to_string(i * 7) + ",\"notes " +
             std::string(std::size_t(i) * 60, 'z') + "\"\n";
  }
  const std::vector<std::string> seeds = {
      readertest::WriteDirectory(folder, "plain.mdb", readertest::PeopleCsv(300)),
      readertest::WriteDirectory(folder, "compressed.mdb", readertest::PeopleCsv(300), compressed),
      readertest::WriteDirectory(folder, "typed.mdb", typed)};
  std::vector<std::vector<std::vector<Value>>> unchanged;
  unchanged.reserve(seeds.size());
  for (const std::string& seed : seeds) unchanged.push_back(jettest::RunReader(seed).rows);
  const auto seed = std::uint32_t(EnvironmentNumber("MARVELAN_MUTATION_SEED", 20261219));
  const int rounds = EnvironmentNumber("MARVELAN_MUTATION_ROUNDS", 150);
  std::mt19937 random(seed);
  KeptMutations kept;
  const std::string path = (folder / "changed.mdb").string();
  int bothRead = 0;
  for (int round = 0; round < rounds; ++round) {
    const std::size_t from = std::size_t(round) % seeds.size();
    std::string bytes = readertest::ReadBytes(seeds[from]);
    const std::size_t pages = bytes.size() / 4096;
    const int changes = 1 + int(random() % 3);
    for (int k = 0; k < changes; ++k) {
      const std::size_t at = 4096 * (1 + random() % (pages - 1)) + random() % 4096;
      bytes[at] = char(random() % 256);
    }
    readertest::WriteBytes(path, bytes);
    const BothReaders both = ReadWithBoth(path);
    ASSERT_TRUE(both.oursEndedCleanly)
        << "round " << round << ": the reader ended with " << both.oursExit;
    const char* kind = !both.oursRead                 ? "ours_refused"
                       : !both.bothRead               ? "libmdb_failed"
                       : both.rows != unchanged[from] ? "both_read_changed"
                                                      : "";
    if (*kind != 0) kept.Keep(path, kind, round, seed);
    if (!both.bothRead) continue;
    ++bothRead;
    EXPECT_TRUE(both.disagreements.empty()) << "round " << round << Joined(both.disagreements);
  }
  EXPECT_GT(bothRead, rounds / 3);
}

// The kept mutated files, and the read path fuzzer's corpus: replayed
// through both readers on every run, whatever our writer writes today.
TEST(LibmdbDifferences, TheKeptChangedFilesReadCleanlyAndAgreeWhereBothRead) {
  const std::filesystem::path corpus =
      std::filesystem::path(MARVELAN_SOURCE_DIR) / "tests" / "fuzz" / "corpus";
  testsupport::TemporaryFolder folder;
  const std::string path = (folder / "kept.mdb").string();
  int files = 0, bothRead = 0;
  for (const char* kept : {"differential", "read_path"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus / kept)) {
      if (!entry.is_regular_file()) continue;
      // As the fuzzer gives a file to the reader: in whole pages.
      std::string bytes = readertest::ReadBytes(entry.path().string());
      bytes.resize((bytes.size() + 4095) / 4096 * 4096, '\0');
      readertest::WriteBytes(path, bytes);
      const BothReaders both = ReadWithBoth(path);
      const std::string name = entry.path().lexically_relative(corpus).string();
      EXPECT_TRUE(both.oursEndedCleanly) << name << ": the reader ended with " << both.oursExit;
      EXPECT_TRUE(both.disagreements.empty()) << name << Joined(both.disagreements);
      ++files;
      bothRead += both.bothRead ? 1 : 0;
    }
  }
  EXPECT_GT(files, 20);
  EXPECT_GT(bothRead, 5);
}

}  // namespace
