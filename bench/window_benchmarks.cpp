// The window's figures on the offscreen platform, each beside its reference:
// - start-up to the window shown with its lists filled, against mdb-export
//   on the same file plus the same window's start-up on an empty directory;
// - opening each box's list, the first time and again (target 100 ms);
// - opening the list of a lookup's matches, a tenth of the rows (100,000 at
//   1,000,000 rows: target 100 ms);
// - the full cost of each key of a scripted typing session in each box,
//   median and worst (targets 1 ms and 16 ms), and apart from it the keys
//   the list's spelling search completes, picks of equal entries and steps
//   through the matches (the same targets);
// - a key for the spelling search right after start-up, which waits for
//   the spelling index if it is still being built, against a plain scan;
// - a key that ends in a number in another form, a number's tail or a word
//   of a name or an organisation, median and worst (1 ms and 16 ms), and
//   the same keys right after start-up;
// - the longest event-loop stall while a changed file is re-read (16 ms);
// - peak resident memory against 2 × the table's UTF-8 text + 100 MB
//   (measured in a process of its own: marvelan-bench-memory).
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "bench/bench_directory.h"
#include "bench/child_program.h"
#include "bench/directory_generator.h"
#include "bench/finding_keys.h"
#include "bench/lookup_sessions.h"
#include "bench/reread_directory.h"
#include "bench/spelling_scan.h"
#include "bench/threads_made.h"
#include "bench/timings.h"
#include "bench/typing_session.h"
#include "bench/window_fixture.h"
#include "window/search_boxes.h"

namespace {

constexpr std::array<std::size_t, 3> kSizes = {1'000, 100'000, 1'000'000};
constexpr std::array<const char*, 3> kBoxNames = {"Combo1", "Combo2", "Combo3"};
constexpr int kWordsPerSession = 30;  // about 330 keys
constexpr int kRespelledWords = 20;
constexpr int kDuplicateRuns = 4;  // 3 picks and 5 steps each

int Entries(std::size_t rows) {
  return static_cast<int>(rows);
}  // no NULL keys in the data

void StartUp(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const std::filesystem::path folder = bench::DirectoryFolder(rows);
  const std::filesystem::path empty = bench::DirectoryFolder(0);
  bench::DirectoryFile(rows);
  bench::DirectoryFile(0);
  std::vector<double> startUps, loads, exports, emptyStartUps;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop of every benchmark
    const bench::StartUpTimes times = bench::StartUp(folder, Entries(rows));
    state.SetIterationTime(times.total);
    startUps.push_back(times.total);
    loads.push_back(times.inShow);
    exports.push_back(bench::MdbExportSeconds(bench::DirectoryFile(rows).string()));
    emptyStartUps.push_back(bench::StartUp(empty, 0).total);
  }
  const double startUp = bench::Summarise(startUps).median;
  const double exportS = bench::Summarise(exports).median;
  const double emptyS = bench::Summarise(emptyStartUps).median;
  state.counters["startup_s"] = startUp;
  state.counters["load_s"] = bench::Summarise(loads).median;
  state.counters["mdb_export_s"] = exportS;
  state.counters["empty_window_s"] = emptyS;
  state.counters["ratio"] = startUp / (exportS + emptyS);
  state.counters["target_ratio"] = 1.25;
}

// One shown window per size, shared by the list and typing benchmarks; it
// must go before the QApplication does.
std::unique_ptr<bench::WindowFixture> shownWindow;

bench::WindowFixture& ShownWindow(std::size_t rows,
                                  bench::RowShape shape = bench::RowShape::Benchmark) {
  static std::size_t shownRows = 0;
  static bench::RowShape shownShape = bench::RowShape::Benchmark;
  if (!shownWindow || shownRows != rows || shownShape != shape) {
    shownWindow.reset();
    bench::DirectoryFile(rows, shape);  // made when missing
    shownWindow = std::make_unique<bench::WindowFixture>(bench::DirectoryFolder(rows, shape));
    shownWindow->ShowUntilFilled(Entries(rows));
    shownRows = rows;
    shownShape = shape;
  }
  return *shownWindow;
}

bool PopupShown(QComboBox& box) {
  QAbstractItemView* view = box.view();
  const QWindow* handle = view->window()->windowHandle();
  return view->isVisible() && handle && handle->isExposed();
}

double OpenListMs(QComboBox& box) {
  const bench::Stopwatch clock;
  box.showPopup();
  while (!PopupShown(box)) QCoreApplication::processEvents(QEventLoop::AllEvents);
  bench::Settle();  // its first paint
  const double ms = clock.Milliseconds();
  box.hidePopup();
  bench::Settle();
  return ms;
}

void OpenList(benchmark::State& state, int boxIndex) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  QComboBox& box = ShownWindow(rows).Box(boxIndex);
  static std::map<std::pair<int, std::size_t>, double> firstOpens;
  std::vector<double> again;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop of every benchmark
    const double ms = OpenListMs(box);
    if (firstOpens.try_emplace({boxIndex, rows}, ms).second) continue;
    again.push_back(ms);
  }
  const bench::Summary summary = bench::Summarise(again);
  state.counters["first_ms"] = firstOpens.at({boxIndex, rows});
  state.counters["median_ms"] = summary.median;
  state.counters["worst_ms"] = summary.worst;
  state.counters["target_ms"] = 100;
}

// The mobile numbers' last digits are spread evenly over the rows
// (bench/directory_generator.cpp): "%7" matches every tenth row.
const QString kTenthOfTheRows = QStringLiteral("%7");

bool MatchListShown(const QWidget& list) {
  const QWindow* handle = list.windowHandle();
  return list.isVisible() && handle && handle->isExposed();
}

// From Ctrl+L (its action) to the list of matches shown and painted.
double OpenMatchListMs(QAction& open, QWidget& list) {
  const bench::Stopwatch clock;
  open.trigger();
  while (!MatchListShown(list)) QCoreApplication::processEvents(QEventLoop::AllEvents);
  bench::Settle();  // its first paint
  const double ms = clock.Milliseconds();
  list.hide();
  bench::Settle();
  return ms;
}

void OpenMatchList(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  bench::WindowFixture& shown = ShownWindow(rows);
  QWidget& window = shown.Window();
  auto* open = window.findChild<QAction*>(QStringLiteral("ShowMatches"));
  auto* list = window.findChild<QWidget*>(QStringLiteral("MatchList"));
  auto* table = window.findChild<QAbstractItemView*>(QStringLiteral("MatchTable"));
  if (!open || !list || !table) {
    state.SkipWithError("the window has no list of matches");
    return;
  }
  shown.Box(2).setFocus();
  shown.Box(2).setEditText(kTenthOfTheRows);
  bench::Settle();
  std::vector<double> times;
  std::optional<double> first;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop of every benchmark
    const double ms = OpenMatchListMs(*open, *list);
    if (!first) {
      first = ms;
    } else {
      times.push_back(ms);
    }
  }
  const int matches = table->model() ? table->model()->rowCount() : 0;
  if (matches * 10 != static_cast<int>(rows)) state.SkipWithError("not a tenth of the rows listed");
  const bench::Summary summary = bench::Summarise(times);
  state.counters["matches"] = matches;
  state.counters["first_ms"] = first.value_or(0);
  state.counters["median_ms"] = summary.median;
  state.counters["worst_ms"] = summary.worst;
  state.counters["target_ms"] = 100;
}

// The figures of one kind of key: how many, median and worst.
void KeyCounters(benchmark::State& state, const bench::KeyTimes& times, bench::KeyFigure figure,
                 const std::string& name) {
  const std::size_t count = times.Count(figure);
  state.counters[name + "_keys"] = static_cast<double>(count);
  if (count == 0) return;
  const bench::Summary summary = times.Handling(figure);
  state.counters[name + "_median_ms"] = summary.median;
  state.counters[name + "_worst_ms"] = summary.worst;
}

// The typing session, then the same kind of words typed in other
// spellings, picks of equal entries and steps through matches; each kind
// of key summarised on its own.
std::vector<bench::ScriptedKey> FullSession(QComboBox& box, int boxIndex) {
  std::vector<bench::ScriptedKey> session = bench::TypingSession(box, kWordsPerSession);
  const auto append = [&session](const std::vector<bench::ScriptedKey>& more) {
    session.insert(session.end(), more.begin(), more.end());
  };
  append(bench::OtherSpellingSession(
      box, window::kSearchBoxes[static_cast<std::size_t>(boxIndex)].spelling, kRespelledWords));
  append(bench::DuplicatePickSession(box, kDuplicateRuns));
  append(bench::PatternStepSession(box));
  return session;
}

void Keystroke(benchmark::State& state, int boxIndex) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  bench::WindowFixture& window = ShownWindow(rows);
  QComboBox& box = window.Box(boxIndex);
  const std::vector<bench::ScriptedKey> session = FullSession(box, boxIndex);
  bench::KeyTimes times;
  const long threadsBefore = bench::ThreadsMade();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop of every benchmark
    times.Append(bench::PlaySession(box, session));
  }
  state.counters["threads_made"] = static_cast<double>(bench::ThreadsMade() - threadsBefore);
  if (window.Label(0).text() == "-") state.SkipWithError("no lookup ever showed a person");
  if (times.picksMissed > 0) state.SkipWithError("a pick did not show the entry picked");
  if (times.Count(bench::KeyFigure::Fallback) == 0) {
    state.SkipWithError("no key took the spelling search");
  }
  const bench::Summary summary = times.Handling(bench::KeyFigure::Typed);
  const bench::Summary painting = times.Repaint(bench::KeyFigure::Typed);
  state.counters["keys"] = static_cast<double>(times.Count(bench::KeyFigure::Typed));
  state.counters["median_ms"] = summary.median;
  state.counters["worst_ms"] = summary.worst;
  state.counters["repaint_median_ms"] = painting.median;
  state.counters["repaint_worst_ms"] = painting.worst;
  KeyCounters(state, times, bench::KeyFigure::Fallback, "fallback");
  KeyCounters(state, times, bench::KeyFigure::Pick, "pick");
  KeyCounters(state, times, bench::KeyFigure::Step, "step");
  state.counters["target_median_ms"] = 1;
  state.counters["target_worst_ms"] = 16;
}

// A key for the spelling search right after start-up, while the list's
// spelling index may still be building: the key itself (its lookup also
// waits for the store's index when it is the first), the list's spelling
// search on its own, and the same key again once everything is ready. Then,
// in a list of the same entries just sorted: how long the index still takes
// (what waiting for it costs) against a plain scan of the entries.
void FallbackAtStartUp(benchmark::State& state, int boxIndex) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const text::SpellingFold spelling =
      window::kSearchBoxes[static_cast<std::size_t>(boxIndex)].spelling;
  bench::DirectoryFile(rows);
  std::vector<double> early, listSearch, ready, waits, scansToHit, scansAll;
  std::vector<std::string> entries;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop of every benchmark
    bench::WindowFixture window(bench::DirectoryFolder(rows));
    window.ShowUntilFilled(Entries(rows));
    QComboBox& box = window.Box(boxIndex);
    const std::optional<bench::FallbackKey> fallback = bench::FirstFallbackKey(box, spelling);
    if (!fallback) {
      state.SkipWithError("no entry reads otherwise respelled");
      return;
    }
    const QString typed = fallback->before + fallback->key;
    listSearch.push_back(bench::SpellingSearchMs(box, typed));
    const bench::ScriptedKey key(bench::KeyKind::Character, fallback->key);
    const auto timedKey = [&] {
      bench::StartWith(box, fallback->before);
      const bench::Stopwatch clock;
      bench::Press(box, key);
      return clock.Milliseconds();
    };
    early.push_back(timedKey());
    if (!bench::TakesSpellingSearch(box, typed)) state.SkipWithError("the key found no entry");
    ready.push_back(timedKey());
    if (entries.empty()) entries = bench::EntriesUtf8(box);
    const bench::ScanTimes scan = bench::ScanBySpelling(entries, typed, spelling);
    const bench::IndexAfterSort index = bench::SpellingIndexAfterSort(entries, typed, spelling);
    if (scan.found < 0 || scan.found != index.found) {
      state.SkipWithError("the scan and the index disagree");
    }
    waits.push_back(index.readyMs);
    scansToHit.push_back(scan.toFirstHitMs);
    scansAll.push_back(scan.allMs);
  }
  const double wait = bench::Summarise(waits).median;
  const double scan = bench::Summarise(scansToHit).median;
  state.counters["key_ms"] = bench::Summarise(early).median;
  state.counters["list_search_ms"] = bench::Summarise(listSearch).median;
  state.counters["key_ready_ms"] = bench::Summarise(ready).median;
  state.counters["index_wait_ms"] = wait;
  state.counters["scan_ms"] = scan;
  state.counters["scan_all_ms"] = bench::Summarise(scansAll).median;
  state.SetLabel(wait <= scan ? "waiting is faster" : "the scan is faster");
}

constexpr int kFindingKeys = 20;

struct FindingCase {
  const char* name;
  int box;
  bench::FindingKind kind;
};

// The finding benchmarks run on the benchmark's rows and on short ones.
constexpr std::array kFindingShapes{bench::RowShape::Benchmark, bench::RowShape::Short};
constexpr std::array kFindingCases{
    FindingCase{"Number", 2, bench::FindingKind::Number},
    FindingCase{"Tail", 2, bench::FindingKind::Tail},
    FindingCase{"WordOfName", 0, bench::FindingKind::Word},
    FindingCase{"WordOfPlace", 1, bench::FindingKind::Word},
};

// The key alone; the box is given the text before it first, which looks
// that text up (`textMs`, when asked for, is how long that took).
double TimedFindingKey(QComboBox& box, const bench::FindingKey& key, double* textMs = nullptr) {
  const bench::Stopwatch textClock;
  bench::StartWith(box, key.before);
  if (textMs) *textMs = textClock.Milliseconds();
  const bench::Stopwatch clock;
  bench::Press(box, bench::ScriptedKey(bench::KeyKind::Character, key.key));
  return clock.Milliseconds();
}

// The keys of one way of finding on the shown window, every lookup ready.
void FindingKeystroke(benchmark::State& state, FindingCase which, bench::RowShape shape) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  bench::WindowFixture& window = ShownWindow(rows, shape);
  // Every lookup ready: on short rows the window shows before the number
  // keys' orders are made, and keys typed without a pause hold that work
  // back (background/give_way.h). FindingAtStartUp times the keys before.
  static std::set<std::pair<std::size_t, bench::RowShape>> settled;
  if (settled.insert({rows, shape}).second) {
    QEventLoop idle;
    QTimer::singleShot(3000, &idle, &QEventLoop::quit);
    idle.exec();
  }
  QComboBox& box = window.Box(which.box);
  const std::vector<bench::FindingKey> keys = bench::FindingKeys(box, which.kind, kFindingKeys);
  if (keys.empty()) {
    state.SkipWithError("no entry gives such a key");
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop of every benchmark
    for (const bench::FindingKey& key : keys) times.push_back(TimedFindingKey(box, key));
  }
  if (window.Label(0).text() == "-") state.SkipWithError("the last key found nobody");
  const bench::Summary summary = bench::Summarise(times);
  state.counters["keys"] = static_cast<double>(times.size());
  state.counters["median_ms"] = summary.median;
  state.counters["worst_ms"] = summary.worst;
  state.counters["target_median_ms"] = 1;
  state.counters["target_worst_ms"] = 16;
}

// The first key of each way of finding, right after a fresh start-up: the
// word and number keys are still being made then. The text before the key
// is looked up then too, and timed apart (`_text_ms`).
void FindingAtStartUp(benchmark::State& state, bench::RowShape shape) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  bench::DirectoryFile(rows, shape);
  std::map<std::string, std::vector<double>> times;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop of every benchmark
    std::map<std::string, bench::FindingKey> firstKeys;
    {
      // The keys are chosen on a window of their own, outside the time.
      bench::WindowFixture chooser(bench::DirectoryFolder(rows, shape));
      chooser.ShowUntilFilled(Entries(rows));
      for (const FindingCase& which : kFindingCases) {
        const auto keys = bench::FindingKeys(chooser.Box(which.box), which.kind, 1);
        if (!keys.empty()) firstKeys.emplace(which.name, keys.front());
      }
    }
    // The chooser's own background work (its spelling orders, its words,
    // its lists' indexes) goes on after it for about a second at a million
    // rows: a user's one window would not have it running beside its own.
    QEventLoop idle;
    QTimer::singleShot(3000, &idle, &QEventLoop::quit);
    idle.exec();
    bench::WindowFixture window(bench::DirectoryFolder(rows, shape));
    window.ShowUntilFilled(Entries(rows));
    const bench::Stopwatch sinceShown;
    for (const FindingCase& which : kFindingCases) {
      const auto key = firstKeys.find(which.name);
      if (key == firstKeys.end()) continue;
      double textMs = 0;
      times[which.name].push_back(TimedFindingKey(window.Box(which.box), key->second, &textMs));
      times[std::string(which.name) + "_text"].push_back(textMs);
    }
    state.counters["all_keys_within_s"] = sinceShown.Seconds();
  }
  for (const auto& [name, ms] : times) state.counters[name + "_ms"] = bench::Summarise(ms).worst;
  state.counters["target_worst_ms"] = 16;
}

// Gaps between the ticks of a 1 ms timer: how long the event loop was away.
class StallMeter {
 public:
  StallMeter() {
    ticker_.setTimerType(Qt::PreciseTimer);
    ticker_.setInterval(1);
    QObject::connect(&ticker_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      if (now - lastNs_ > worstNs_) {
        worstNs_ = now - lastNs_;
        worstAtNs_ = lastNs_;
      }
      lastNs_ = now;
    });
  }
  void Start() {
    worstNs_ = 0;
    worstAtNs_ = 0;
    clock_.start();
    lastNs_ = 0;
    ticker_.start();
  }
  double WorstMs() const { return static_cast<double>(worstNs_) / 1e6; }
  // When the longest gap began, in seconds from start().
  double WorstAtSeconds() const { return static_cast<double>(worstAtNs_) / 1e9; }

 private:
  QTimer ticker_;
  QElapsedTimer clock_;
  qint64 lastNs_ = 0;
  qint64 worstNs_ = 0;
  qint64 worstAtNs_ = 0;
};

struct LoopRun {
  double stallMs = 0;
  double stallAtSeconds = 0;  // when the longest stall began
  double seconds = 0;         // until the expected row showed (0: never)
};

struct FirstPeople {
  QString firstName;
  QString secondName;
};

// Runs the event loop with the 1 ms ticker while the first person is looked
// up every 20 ms (the second person in between, so each lookup is a change).
// With `expected`: until Label4 shows it, and half a second more for late
// work; without: for `seconds`. `begin` runs once the ticker has started.
LoopRun RunLookups(bench::WindowFixture& window, const FirstPeople& people,
                   const std::optional<QString>& expected, double seconds,
                   const std::function<void()>& begin) {
  QComboBox& box = window.Box(0);
  StallMeter meter;
  QEventLoop loop;
  QTimer poll;
  const bench::Stopwatch clock;
  double arrived = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    box.setEditText(people.secondName);
    box.setEditText(people.firstName);
    if (!expected || window.Label(1).text() != *expected) return;
    arrived = clock.Seconds();
    poll.stop();
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
  });
  QTimer end;
  QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
  meter.Start();
  begin();
  poll.start(20);
  end.start(static_cast<int>(seconds * 1000));
  loop.exec();
  return {meter.WorstMs(), meter.WorstAtSeconds(), arrived};
}

// Swaps in the changed (or the original) file; the next lookup notices it.
LoopRun MeasureReread(bench::WindowFixture& window, bench::RereadDirectory& directory, bool changed,
                      const FirstPeople& people) {
  const QString expected = changed ? bench::RereadDirectory::ChangedWork()
                                   : QString::fromStdString(bench::RereadDirectory::OriginalWork());
  directory.Prepare(changed);
  return RunLookups(window, people, expected, 600, [&] { directory.Swap(); });
}

void ReReadStall(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  bench::RereadDirectory directory(rows);
  bench::WindowFixture window(directory.Folder());
  window.ShowUntilFilled(Entries(rows));
  const tools::mkdb::TableData firstRows = bench::GenerateDirectory(2);
  const FirstPeople people{QString::fromStdString(*firstRows.rows[0][0]),
                           QString::fromStdString(*firstRows.rows[1][0])};
  std::vector<double> stalls, idleStalls, rereads;
  LoopRun worst;
  bool changed = true;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop of every benchmark
    const LoopRun run = MeasureReread(window, directory, changed, people);
    if (run.seconds == 0) state.SkipWithError("the changed file never showed");
    stalls.push_back(run.stallMs);
    if (run.stallMs >= worst.stallMs) worst = run;
    rereads.push_back(run.seconds);
    changed = !changed;
    // The reference: the same lookups for as long, with no re-read going on.
    idleStalls.push_back(
        RunLookups(window, people, std::nullopt, run.seconds + 0.5, [] {}).stallMs);
  }
  state.counters["stall_ms"] = bench::Summarise(stalls).worst;
  state.counters["stall_at_s"] = worst.stallAtSeconds;
  state.counters["idle_stall_ms"] = bench::Summarise(idleStalls).worst;
  state.counters["reread_s"] = bench::Summarise(rereads).median;
  state.counters["target_ms"] = 16;
}

// Peak memory is per process: each size and shape runs in
// marvelan-bench-memory.
void PeakMemory(benchmark::State& state, bench::RowShape shape) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  bench::DirectoryFile(rows, shape);
  std::vector<std::string> command = {bench::BuiltProgram("marvelan-bench-memory").string(),
                                      std::to_string(rows)};
  if (shape == bench::RowShape::Short) command.emplace_back("short");
  if (shape == bench::RowShape::Distinct) command.emplace_back("distinct");
  std::map<std::string, double> figures;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop of every benchmark
    const bench::ChildResult child = bench::RunProgram(command, true);
    std::istringstream lines(child.output);
    std::string name;
    double value = 0;
    while (lines >> name >> value) figures[name] = value;
  }
  constexpr double kMb = 1024.0 * 1024.0;
  const double text = figures["text_bytes"] / kMb;
  state.counters["peak_mb"] = figures["peak_bytes"] / kMb;
  state.counters["resident_mb"] = figures["resident_bytes"] / kMb;
  state.counters["reader_peak_mb"] = figures["reader_peak_bytes"] / kMb;
  state.counters["text_mb"] = text;
  state.counters["limit_mb"] = 2 * text + 100;
}

void RegisterAll() {
  for (std::size_t rows : kSizes) {
    const auto n = static_cast<std::int64_t>(rows);
    const bool large = rows >= 1'000'000;
    auto* startUp = benchmark::RegisterBenchmark("StartUp", StartUp)
                        ->Arg(n)
                        ->UseManualTime()
                        ->Unit(benchmark::kMillisecond);
    if (large) startUp->Iterations(3);
    for (int box = 0; box < 3; ++box) {
      benchmark::RegisterBenchmark((std::string("OpenList/") + kBoxNames[box]).c_str(), OpenList,
                                   box)
          ->Arg(n)
          ->Iterations(10)
          ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("OpenMatchList", OpenMatchList)
        ->Arg(n)
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    for (int box = 0; box < 3; ++box) {
      benchmark::RegisterBenchmark((std::string("Keystroke/") + kBoxNames[box]).c_str(), Keystroke,
                                   box)
          ->Arg(n)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
    for (int box = 0; box < 3; ++box) {
      benchmark::RegisterBenchmark((std::string("FallbackAtStartUp/") + kBoxNames[box]).c_str(),
                                   FallbackAtStartUp, box)
          ->Arg(n)
          ->Iterations(large ? 2 : 3)
          ->Unit(benchmark::kMillisecond);
    }
    for (const bench::RowShape shape : kFindingShapes) {
      const std::string shapeName = bench::ShapeName(shape);
      for (const FindingCase& which : kFindingCases) {
        benchmark::RegisterBenchmark(("FindingKeystroke" + shapeName + "/" + which.name).c_str(),
                                     FindingKeystroke, which, shape)
            ->Arg(n)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
      }
      benchmark::RegisterBenchmark(("FindingAtStartUp" + shapeName).c_str(), FindingAtStartUp,
                                   shape)
          ->Arg(n)
          ->Iterations(large ? 2 : 3)
          ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("ReReadStall", ReReadStall)
        ->Arg(n)
        ->Iterations(2)
        ->Unit(benchmark::kMillisecond);
    for (const bench::RowShape shape :
         {bench::RowShape::Benchmark, bench::RowShape::Short, bench::RowShape::Distinct}) {
      benchmark::RegisterBenchmark((std::string("PeakMemory") + bench::ShapeName(shape)).c_str(),
                                   PeakMemory, shape)
          ->Arg(n)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  bench::UseTheUsersLocale();
  QApplication app(argc, argv);
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::size_t ran = benchmark::RunSpecifiedBenchmarks();
  shownWindow.reset();
  benchmark::Shutdown();
  return ran > 0 ? 0 : 1;  // a filter that matches nothing is a failure
}
