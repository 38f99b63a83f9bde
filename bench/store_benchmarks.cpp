// The store's figures, each beside its reference in the same run:
// - opening a directory through the reader processes (the table read in
//   shares side by side) vs mdb-export on the file, on the benchmark's rows
//   and on short rows, on every core and on two (both sides pinned);
// - marvelan-reader alone (FILE > /dev/null, one thread) vs mdb-export;
// - a lookup with an exact text, and the worst-case wildcard lookups that
//   match nothing, vs a plain byte search on one thread over the same column
//   held in one block (what one core needs just to look at every byte).
#include <benchmark/benchmark.h>
#include <sched.h>

#include <QCoreApplication>
#include <QString>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "bench/bench_directory.h"
#include "bench/child_program.h"
#include "bench/timings.h"
#include "store/functions.h"
#include "store/reading/read_directory.h"
#include "window/directory_setup.h"

namespace {

constexpr std::array<std::size_t, 3> kSizes = {1'000, 100'000, 1'000'000};
constexpr double kLookupTargetMs = 16.0;

store::reading::ReadRequest RequestFor(std::size_t rows,
                                       bench::RowShape shape = bench::RowShape::Benchmark) {
  store::reading::ReadRequest request;
  request.filePath = bench::DirectoryFile(rows, shape).string();
  request.readerProgram = bench::BuiltProgram("marvelan-reader").string();
  return request;
}

// Keeps this thread, and the threads and processes it starts, to the first
// `cores` processors it may use (0: all of them) while it lives.
class PinnedToCores {
 public:
  explicit PinnedToCores(int cores) {
    sched_getaffinity(0, sizeof saved_, &saved_);
    if (cores == 0) return;
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
      if (!CPU_ISSET(cpu, &saved_)) continue;
      CPU_SET(cpu, &some);
      ++taken;
    }
    sched_setaffinity(0, sizeof some, &some);
  }
  ~PinnedToCores() { sched_setaffinity(0, sizeof saved_, &saved_); }
  PinnedToCores(const PinnedToCores&) = delete;
  PinnedToCores& operator=(const PinnedToCores&) = delete;

 private:
  cpu_set_t saved_{};
};

// The whole open as the window makes it: the file's check, the readers and
// the decoding into the table, against mdb-export, both on the same cores.
void OpenDirectory(benchmark::State& state, bench::RowShape shape, int cores) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const store::reading::ReadRequest request = RequestFor(rows, shape);
  const PinnedToCores pinned(cores);
  std::vector<double> opens, exports;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop of every benchmark
    bench::Stopwatch clock;
    store::DirectoryTable table = store::reading::ReadDirectoryFile(request);
    const double seconds = clock.Seconds();
    benchmark::DoNotOptimize(table.RowCount());
    state.SetIterationTime(seconds);
    opens.push_back(seconds);
    exports.push_back(bench::MdbExportSeconds(request.filePath));
  }
  const double open = bench::Summarise(opens).median;
  const double reference = bench::Summarise(exports).median;
  state.counters["open_s"] = open;
  state.counters["mdb_export_s"] = reference;
  state.counters["ratio"] = open / reference;
}

// The reader on its own, its frames thrown away: what our Jet reader costs
// beside mdbtools reading the same file the same way.
void ReaderAlone(benchmark::State& state, bench::RowShape shape) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const store::reading::ReadRequest request = RequestFor(rows, shape);
  std::vector<double> reads, exports;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop of every benchmark
    const double seconds =
        bench::RunProgram({request.readerProgram, request.filePath, "tel"}).seconds;
    state.SetIterationTime(seconds);
    reads.push_back(seconds);
    exports.push_back(bench::MdbExportSeconds(request.filePath));
  }
  const double read = bench::Summarise(reads).median;
  const double reference = bench::Summarise(exports).median;
  state.counters["reader_s"] = read;
  state.counters["rows_per_s"] = double(rows) / read;
  state.counters["mdb_export_s"] = reference;
  state.counters["speedup"] = reference / read;
}

// One box's lookup as the window runs it: close, open on the matches, read
// the first row's five columns.
class Lookup {
 public:
  explicit Lookup(std::size_t rows)
      : functions_(window::DirectorySetup(
            QString::fromStdString(bench::DirectoryFolder(rows).string()),
            QString::fromStdString(bench::BuiltProgram("marvelan-reader").string()))) {
    bench::DirectoryFile(rows);
    functions_.OpenDirectory();
  }

  // True when a row matched.
  bool Run(std::string_view column, const QString& text) {
    store::Cursor& cursor = functions_.KeyCursor("Name");
    if (functions_.State(cursor) == 1) functions_.Close(cursor);
    functions_.OpenMatches(cursor, column, text);
    if (functions_.AtEnd(cursor)) return false;
    for (const char* shown : {"Name", "Work", "Place", "Email", "Mobile"}) {
      benchmark::DoNotOptimize(functions_.ReadField(cursor, shown));
    }
    return true;
  }

  // The given column of the table's last row (the one a scan reaches last).
  QString LastValue(std::string_view column) {
    store::Cursor& cursor = functions_.KeyCursor("Name");
    if (functions_.State(cursor) == 1) functions_.Close(cursor);
    functions_.OpenWholeTable(cursor);
    QString value;
    for (functions_.MoveFirst(cursor); !functions_.AtEnd(cursor); functions_.MoveNext(cursor)) {
      value = functions_.ReadField(cursor, column);
    }
    return value;
  }

 private:
  store::Functions functions_;
};

// Opening a directory of 1,000,000 rows takes seconds and Google Benchmark
// calls each function more than once: keep the latest size's store open.
// (It must go before the QCoreApplication does.)
std::unique_ptr<Lookup> openStore;

Lookup& LookupFor(std::size_t rows) {
  static std::size_t openRows = 0;
  if (!openStore || openRows != rows) {
    openStore.reset();
    openStore = std::make_unique<Lookup>(rows);
    openRows = rows;
  }
  return *openStore;
}

// What one core needs just to look at every byte a full scan tests: one byte
// search through the column's text laid out in one block.
double MeasureScanFloorMs(std::size_t rows, std::string_view column, std::string_view needle) {
  const store::DirectoryTable table = store::reading::ReadDirectoryFile(RequestFor(rows));
  const std::size_t index = table.FindColumn(column).value();
  std::string block;
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    block += table.Cell(row, index).value_or("");
    block += '\n';
  }
  std::vector<double> samples;
  for (int i = 0; i < 20; ++i) {
    bench::Stopwatch clock;
    benchmark::DoNotOptimize(std::string_view(block).find(needle));
    samples.push_back(clock.Milliseconds());
  }
  return bench::Summarise(samples).median;
}

double ScanFloorMs(std::size_t rows, const std::string& column) {
  static std::map<std::pair<std::size_t, std::string>, double> measured;
  auto [place, isNew] = measured.try_emplace({rows, column}, 0.0);
  if (isNew) place->second = MeasureScanFloorMs(rows, column, "zzq");
  return place->second;
}

constexpr std::array<const char*, 3> kColumns = {"Name", "Place", "Mobile"};

void LookupExact(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const char* column = kColumns[static_cast<std::size_t>(state.range(1))];
  Lookup& lookup = LookupFor(rows);
  const QString text = lookup.LastValue(column);
  std::vector<double> samples;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop of every benchmark
    bench::Stopwatch clock;
    const bool found = lookup.Run(column, text);
    samples.push_back(clock.Milliseconds());
    if (!found) state.SkipWithError("the exact text of the last row matched nothing");
  }
  const bench::Summary summary = bench::Summarise(samples);
  state.SetLabel(column);
  state.counters["median_ms"] = summary.median;
  state.counters["worst_ms"] = summary.worst;
  state.counters["target_ms"] = kLookupTargetMs;
}

// Wildcard patterns that match no row of the generated directories, so every
// row is tested.
constexpr std::array<const char*, 2> kNoMatchPatterns = {"%zzq%", "_%x%_"};

void LookupWildcardNoMatch(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const char* column = kColumns[static_cast<std::size_t>(state.range(1))];
  const QString pattern = kNoMatchPatterns[static_cast<std::size_t>(state.range(2))];
  Lookup& lookup = LookupFor(rows);
  std::vector<double> samples;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop of every benchmark
    bench::Stopwatch clock;
    const bool found = lookup.Run(column, pattern);
    samples.push_back(clock.Milliseconds());
    if (found) state.SkipWithError("the pattern matched a row");
  }
  const bench::Summary summary = bench::Summarise(samples);
  state.SetLabel(std::string(column) + " " + pattern.toStdString());
  state.counters["median_ms"] = summary.median;
  state.counters["worst_ms"] = summary.worst;
  state.counters["target_ms"] = kLookupTargetMs;
  state.counters["scan_floor_ms"] = ScanFloorMs(rows, column);
}

struct OpenRun {
  const char* name;
  bench::RowShape shape;
  int cores;  // 0: all
};
constexpr OpenRun kOpens[] = {
    {"OpenDirectory", bench::RowShape::Benchmark, 0},
    {"OpenDirectoryShort", bench::RowShape::Short, 0},
    {"OpenDirectoryOn2Cores", bench::RowShape::Benchmark, 2},
    {"OpenDirectoryShortOn2Cores", bench::RowShape::Short, 2},
};
struct ReaderRun {
  const char* name;
  bench::RowShape shape;
};
constexpr ReaderRun kReadersAlone[] = {
    {"ReaderAlone", bench::RowShape::Benchmark},
    {"ReaderAloneShort", bench::RowShape::Short},
};

void RegisterAll() {
  for (std::size_t rows : kSizes) {
    const auto n = static_cast<std::int64_t>(rows);
    const int iterations = rows >= 1'000'000 ? 3 : 5;
    for (const auto& [name, shape, cores] : kOpens) {
      benchmark::RegisterBenchmark(name, OpenDirectory, shape, cores)
          ->Arg(n)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(iterations);
    }
    for (const auto& [name, shape] : kReadersAlone) {
      benchmark::RegisterBenchmark(name, ReaderAlone, shape)
          ->Arg(n)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(iterations);
    }
    for (std::int64_t column = 0; column < 3; ++column) {
      benchmark::RegisterBenchmark("LookupExact", LookupExact)
          ->Args({n, column})
          ->Unit(benchmark::kMicrosecond);
      for (std::int64_t pattern = 0; pattern < 2; ++pattern) {
        benchmark::RegisterBenchmark("LookupWildcardNoMatch", LookupWildcardNoMatch)
            ->Args({n, column, pattern})
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::size_t ran = benchmark::RunSpecifiedBenchmarks();
  openStore.reset();
  benchmark::Shutdown();
  return ran > 0 ? 0 : 1;  // a filter that matches nothing is a failure
}
