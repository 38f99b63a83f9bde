// marvelan-bench-report RESULTS.json...: turns the JSON output of the
// benchmark programs (--benchmark_format=json) into the markdown table of
// figures against their targets that the README shows.
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

using Results = QMap<QString, QJsonObject>;  // by benchmark name
// The sizes must equal the row counts in the benchmark names, and the headings written in main
// follow the same order, so a size added here needs a column there.
constexpr std::array<int, 3> kSizes = {1'000, 100'000, 1'000'000};
constexpr std::array<const char*, 3> kBoxes = {"Combo1", "Combo2", "Combo3"};

// One cell: its text and, where a target applies, whether it was met.
struct Cell {
  QString text;
  std::optional<bool> met;
};

// One row of the table. An empty answer from measure means a needed counter is absent, and main
// prints a dash for that size.
struct Figure {
  QString title;
  // Only printed: the comparison that decides is made in the measuring function, so the two have
  // to be changed together.
  QString target;  // applies from 100,000 rows on
  std::function<std::optional<Cell>(const Results&, int rows)> measure;
};

// An unknown benchmark, a run that ended in an error and a counter that is not a number all come
// back empty, so a failed run shows as a dash and not as a figure of 0.
std::optional<double> Counter(const Results& results, const QString& name, const char* counter) {
  const auto found = results.find(name);
  if (found == results.end() || found->value("error_occurred").toBool()) return std::nullopt;
  const QJsonValue value = found->value(counter);
  if (!value.isDouble()) return std::nullopt;
  return value.toDouble();
}

// Keeps about three digits: 123.4 becomes 123, 12.34 becomes 12.3, 1.234 becomes 1.23, and below
// one two significant digits stay, 0.1234 as 0.12. Targets are tested on the unrounded value, so a
// ratio of 1.004 reads 1.00 and still misses a limit of 1.0.
QString Number(double value) {
  if (value >= 100) return QString::number(value, 'f', 0);
  if (value >= 10) return QString::number(value, 'f', 1);
  if (value >= 1) return QString::number(value, 'f', 2);
  return QString::number(value, 'g', 2);
}

// The largest value of `counter` over benchmarks whose name starts with
// `prefix` and ends with "/rows" (or has "/rows/" in it).
std::optional<double> WorstOf(const Results& results, const QString& prefix, int rows,
                              const char* counter) {
  std::optional<double> worst;
  const QString size = "/" + QString::number(rows);
  for (auto it = results.begin(); it != results.end(); ++it) {
    if (!it.key().startsWith(prefix)) continue;
    // The slash after the size keeps 1,000 from matching 100,000: /1000/ is found in
    // LookupExact/1000/2 but not in LookupExact/100000/2.
    if (!it.key().endsWith(size) && !it.key().contains(size + "/")) continue;
    if (const auto value = Counter(results, it.key(), counter)) {
      worst = std::max(worst.value_or(*value), *value);
    }
  }
  return worst;
}

// All five counters come from one benchmark, and the cell is given whole or not at all. The ratio
// is the one the benchmark reported; it is not worked out again from the seconds shown.
std::optional<Cell> StartUp(const Results& r, int rows) {
  const QString name = "StartUp/" + QString::number(rows);
  const auto startup = Counter(r, name, "startup_s");
  const auto exportS = Counter(r, name, "mdb_export_s");
  const auto empty = Counter(r, name, "empty_window_s");
  const auto ratio = Counter(r, name, "ratio");
  const auto load = Counter(r, name, "load_s");
  if (!startup || !exportS || !empty || !ratio || !load) return std::nullopt;
  return Cell{
      QString("%1 s (%2 s in show()) vs %3 + %4 s = **%5×**")
          .arg(Number(*startup), Number(*load), Number(*exportS), Number(*empty), Number(*ratio)),
      *ratio <= 1.25};
}

// Against mdb-export alone: the target. The empty window's start-up is
// shown beside it.
std::optional<Cell> ProcessStartUp(const Results& r, int rows, const QString& shape) {
  // The shape is part of the benchmark's name, before the size: an empty one gives
  // ProcessStartUp/1000, Short gives ProcessStartUpShort/1000.
  const QString name = "ProcessStartUp" + shape + "/" + QString::number(rows);
  const auto startup = Counter(r, name, "startup_s");
  const auto mapped = Counter(r, name, "mapped_s");
  const auto exportS = Counter(r, name, "mdb_export_s");
  const auto empty = Counter(r, name, "empty_window_s");
  const auto ratio = Counter(r, name, "export_ratio");
  if (!startup || !mapped || !exportS || !empty || !ratio) return std::nullopt;
  return Cell{
      QString("%1 s (mapped at %2 s) vs %3 s = **%4×** (empty window %5 s)")
          .arg(Number(*startup), Number(*mapped), Number(*exportS), Number(*ratio), Number(*empty)),
      *ratio <= 1.0};
}

// Both limits must hold: a median of 0.8 ms with a worst key of 20 ms misses the target.
std::optional<Cell> Keystroke(const Results& r, int rows, const char* box) {
  const QString name = QString("Keystroke/%1/%2").arg(box).arg(rows);
  const auto median = Counter(r, name, "median_ms");
  const auto worst = Counter(r, name, "worst_ms");
  if (!median || !worst) return std::nullopt;
  return Cell{QString("%1 / %2 ms").arg(Number(*median), Number(*worst)),
              *median <= 1.0 && *worst <= 16.0};
}

// The threads the process made over each box's typing session, the three
// added up: work off the window's thread runs on the pools' threads, kept
// from job to job.
std::optional<Cell> ThreadsMade(const Results& r, int rows) {
  double total = 0;
  for (const char* box : kBoxes) {
    const auto made = Counter(r, QString("Keystroke/%1/%2").arg(box).arg(rows), "threads_made");
    // A sum over two boxes would read as a low total, so one missing box empties the cell.
    if (!made) return std::nullopt;
    total += *made;
  }
  // Passed as it is and not through Number, which would write a count of 12 as 12.0.
  return Cell{QString("%1").arg(total), std::nullopt};
}

// One kind of key of the typing sessions (counters `kind`_median_ms and
// `kind`_worst_ms), the box with the largest figure for each.
std::optional<Cell> KeysOfKind(const Results& r, int rows, const QString& kind) {
  // The byte arrays are held in variables because WorstOf takes bare pointers into them, which
  // must stay valid through the calls below.
  const QByteArray median = (kind + "_median_ms").toUtf8();
  const QByteArray worst = (kind + "_worst_ms").toUtf8();
  const auto slowMedian = WorstOf(r, "Keystroke/", rows, median.constData());
  const auto slowWorst = WorstOf(r, "Keystroke/", rows, worst.constData());
  if (!slowMedian || !slowWorst) return std::nullopt;
  return Cell{QString("%1 / %2 ms").arg(Number(*slowMedian), Number(*slowWorst)),
              *slowMedian <= 1.0 && *slowWorst <= 16.0};
}

// The box whose spelling index takes longest after a sort: that wait beside
// a plain scan to the entry typed and through every entry; which of waiting
// and scanning is faster; and what the key right after start-up cost, and
// the list's spelling search within it.
std::optional<Cell> FallbackAtStartUp(const Results& r, int rows) {
  std::optional<QString> slowest;
  // Below any possible wait, so that a box whose index was ready at once, 0 ms, can still be
  // picked. On a tie the earlier box stays.
  double longest = -1;
  for (const char* box : kBoxes) {
    const QString name = QString("FallbackAtStartUp/%1/%2").arg(box).arg(rows);
    const auto wait = Counter(r, name, "index_wait_ms");
    if (wait && *wait > longest) {
      longest = *wait;
      slowest = name;
    }
  }
  if (!slowest) return std::nullopt;
  // The two scan times belong to the box picked above, while the search and key times are each the
  // worst over the benchmark's boxes, so they may come from another one.
  const auto scan = Counter(r, *slowest, "scan_ms");
  const auto scanAll = Counter(r, *slowest, "scan_all_ms");
  const auto search = WorstOf(r, "FallbackAtStartUp/", rows, "list_search_ms");
  const auto key = WorstOf(r, "FallbackAtStartUp/", rows, "key_ms");
  if (!scan || !scanAll || !search || !key) return std::nullopt;
  // The word printed and the target compare different things. The word sets the wait against the
  // scan that stops at the typed entry; the target sets the spelling search against the smaller of
  // the wait and the scan of all entries. With a wait of 40 ms, scans of 10 and 60 ms and a search
  // of 30 ms, the cell says scanning and the target is met, as 30 is within 40.
  return Cell{QString("wait %1 ms vs scan %2 ms (all entries %3 ms): %4 faster; the key %5 ms, "
                      "its spelling search %6 ms")
                  .arg(Number(longest), Number(*scan), Number(*scanAll),
                       longest <= *scan ? "waiting" : "scanning", Number(*key), Number(*search)),
              *search <= std::min(longest, *scanAll)};
}

// The slowest column and pattern by their median; the slowest single run
// beside it (other work on the machine shows there first).
std::optional<Cell> Wildcard(const Results& r, int rows) {
  const auto median = WorstOf(r, "LookupWildcardNoMatch/", rows, "median_ms");
  const auto slowest = WorstOf(r, "LookupWildcardNoMatch/", rows, "worst_ms");
  const auto floor = WorstOf(r, "LookupWildcardNoMatch/", rows, "scan_floor_ms");
  if (!median || !slowest || !floor) return std::nullopt;
  return Cell{QString("%1 ms (slowest run %2 ms; one-thread byte search %3 ms)")
                  .arg(Number(*median), Number(*slowest), Number(*floor)),
              *median <= 16.0};
}

std::optional<Cell> Exact(const Results& r, int rows) {
  const auto median = WorstOf(r, "LookupExact/", rows, "median_ms");
  const auto worst = WorstOf(r, "LookupExact/", rows, "worst_ms");
  if (!median || !worst) return std::nullopt;
  return Cell{QString("%1 / %2 ms").arg(Number(*median), Number(*worst)), std::nullopt};
}

// first_ms and median_ms are each the worst over the boxes, and the larger of the two has to stay
// within 100 ms: 120 ms at first and 30 ms later misses it.
std::optional<Cell> OpenList(const Results& r, int rows) {
  const auto first = WorstOf(r, "OpenList/", rows, "first_ms");
  const auto again = WorstOf(r, "OpenList/", rows, "median_ms");
  if (!first || !again) return std::nullopt;
  return Cell{QString("%1 / %2 ms").arg(Number(*first), Number(*again)),
              std::max(*first, *again) <= 100.0};
}

// The list of a lookup's matches, a tenth of the rows.
std::optional<Cell> OpenMatchList(const Results& r, int rows) {
  // Here the first opening and the worst later one decide, and the median is only shown: 60 ms
  // first, 40 ms median and 120 ms worst is a miss.
  const QString name = "OpenMatchList/" + QString::number(rows);
  const auto matches = Counter(r, name, "matches");
  const auto first = Counter(r, name, "first_ms");
  const auto median = Counter(r, name, "median_ms");
  const auto worst = Counter(r, name, "worst_ms");
  if (!matches || !first || !median || !worst) return std::nullopt;
  return Cell{QString("%1 matches: first %2 ms, again %3 / %4 ms (median / worst)")
                  .arg(Number(*matches), Number(*first), Number(*median), Number(*worst)),
              std::max(*first, *worst) <= 100.0};
}

// Both the peak and the resident memory once idle against the limit.
std::optional<Cell> Memory(const Results& r, int rows, const QString& shape) {
  const QString name = "PeakMemory" + shape + "/" + QString::number(rows);
  const auto peak = Counter(r, name, "peak_mb");
  const auto text = Counter(r, name, "text_mb");
  // The limit is read from the run instead of being fixed here, because it depends on the amount
  // of text in the directory, as the target's wording in Figures says.
  const auto limit = Counter(r, name, "limit_mb");
  const auto resident = Counter(r, name, "resident_mb");
  if (!peak || !text || !limit || !resident) return std::nullopt;
  return Cell{QString("%1 MB, %2 MB 3 s after start-up (text %3 MB, limit %4 MB)")
                  .arg(Number(*peak), Number(*resident), Number(*text), Number(*limit)),
              *peak <= *limit && *resident <= *limit};
}

std::optional<Cell> ReaderMemory(const Results& r, int rows) {
  const auto peak = Counter(r, "PeakMemory/" + QString::number(rows), "reader_peak_mb");
  if (!peak) return std::nullopt;
  return Cell{Number(*peak) + " MB", std::nullopt};
}

std::optional<Cell> Stall(const Results& r, int rows) {
  const QString name = "ReReadStall/" + QString::number(rows);
  const auto stall = Counter(r, name, "stall_ms");
  const auto reread = Counter(r, name, "reread_s");
  const auto idle = Counter(r, name, "idle_stall_ms");
  if (!stall || !reread || !idle) return std::nullopt;
  return Cell{QString("%1 ms (re-read %2 s; same lookups without a re-read %3 ms)")
                  .arg(Number(*stall), Number(*reread), Number(*idle)),
              *stall <= 16.0};
}

// The open against mdb-export on the same cores; `limit` is the ratio to
// stay under.
std::optional<Cell> StoreOpen(const Results& r, int rows, const QString& run, double limit) {
  // run is the name the benchmark is registered under, such as OpenDirectoryOn2Cores. The ratio is
  // open time over export time, so smaller is better: 0.5 s against 2.5 s is 0.2, within 0.25.
  const QString name = run + "/" + QString::number(rows);
  const auto open = Counter(r, name, "open_s");
  const auto exportS = Counter(r, name, "mdb_export_s");
  const auto ratio = Counter(r, name, "ratio");
  if (!open || !exportS || !ratio) return std::nullopt;
  return Cell{QString("%1 s vs %2 s (%3×)").arg(Number(*open), Number(*exportS), Number(*ratio)),
              *ratio <= limit};
}

// speedup is export time over reader time, the other way up from StoreOpen's ratio, so here larger
// is better: 2.4 s against 0.3 s is 8, which just meets the target.
std::optional<Cell> ReaderAlone(const Results& r, int rows, const QString& run) {
  const QString name = run + "/" + QString::number(rows);
  const auto read = Counter(r, name, "reader_s");
  const auto perSecond = Counter(r, name, "rows_per_s");
  const auto exportS = Counter(r, name, "mdb_export_s");
  const auto speedup = Counter(r, name, "speedup");
  if (!read || !perSecond || !exportS || !speedup) return std::nullopt;
  return Cell{QString("%1 s (%2 rows/s) vs %3 s (%4× faster)")
                  .arg(Number(*read), Number(*perSecond), Number(*exportS), Number(*speedup)),
              *speedup >= 8.0};
}

// The order here is the order of the rows in the table. Titles that begin with "The same" lean on
// the row above them, so a row put in between would change what they mean.
std::vector<Figure> Figures() {
  std::vector<Figure> figures = {
      {"Start-up, in process: window shown, lists filled, vs mdb-export + empty window", "≤ 1.25×",
       StartUp},
      {"Start-up of the real `marvelan` process (Xvfb): to its window drawn, vs mdb-export",
       "≤ 1.0×", [](const Results& r, int rows) { return ProcessStartUp(r, rows, ""); }},
      {"The same on short rows (about 80 bytes of text a row)", "≤ 1.0×",
       [](const Results& r, int rows) { return ProcessStartUp(r, rows, "Short"); }},
  };
  for (const char* box : kBoxes) {
    // box is captured by value because the function is called from main, after this loop variable
    // is gone; the pointer goes to a string literal and stays valid.
    figures.push_back({QString("Keystroke in %1, median / worst").arg(box), "≤ 1 / ≤ 16 ms",
                       [box](const Results& r, int rows) { return Keystroke(r, rows, box); }});
  }
  const std::vector<Figure> lookups = {
      {"Keystroke the spelling search completes (other spelling), worst box: median / worst",
       "≤ 1 / ≤ 16 ms", [](const Results& r, int rows) { return KeysOfKind(r, rows, "fallback"); }},
      {"Pick of the k-th of equal entries from the open list, worst box: median / worst",
       "≤ 1 / ≤ 16 ms", [](const Results& r, int rows) { return KeysOfKind(r, rows, "pick"); }},
      {"F3 / Shift+F3 to the next / previous match, worst box: median / worst", "≤ 1 / ≤ 16 ms",
       [](const Results& r, int rows) { return KeysOfKind(r, rows, "step"); }},
      {"Spelling-search key right after start-up: waiting for the index vs a plain scan",
       "the faster of the two", FallbackAtStartUp},
      {"Threads made over the three boxes' typing sessions", "—", ThreadsMade},
  };
  figures.insert(figures.end(), lookups.begin(), lookups.end());
  const std::vector<Figure> rest = {
      {"Wildcard lookup matching nothing, median of the slowest column and pattern", "≤ 16 ms",
       Wildcard},
      {"Exact lookup, worst column: median / worst", "—", Exact},
      {"Opening a list, worst box: first / again", "≤ 100 ms", OpenList},
      {"Opening the list of matches (Ctrl+L) of a tenth of the rows", "≤ 100 ms", OpenMatchList},
      {"Peak memory of the window's process", "≤ 2 × text + 100 MB",
       [](const Results& r, int rows) { return Memory(r, rows, ""); }},
      {"The same on short rows", "≤ 2 × text + 100 MB",
       [](const Results& r, int rows) { return Memory(r, rows, "Short"); }},
      {"The same on distinct short rows (only jobs and organisations recur)", "≤ 2 × text + 100 MB",
       [](const Results& r, int rows) { return Memory(r, rows, "Distinct"); }},
      {"Peak memory of the reader process", "—", ReaderMemory},
      {"Longest event-loop stall while a changed file is re-read", "≤ 16 ms", Stall},
      {"Store open (check, readers in shares, decoding) vs mdb-export", "≤ 0.25×",
       [](const Results& r, int rows) { return StoreOpen(r, rows, "OpenDirectory", 0.25); }},
      {"The same on short rows", "≤ 0.25×",
       [](const Results& r, int rows) { return StoreOpen(r, rows, "OpenDirectoryShort", 0.25); }},
      {"The same on 2 cores, both sides", "< 1×",
       [](const Results& r, int rows) { return StoreOpen(r, rows, "OpenDirectoryOn2Cores", 1.0); }},
      {"The same on 2 cores, short rows", "< 1×",
       [](const Results& r, int rows) {
         return StoreOpen(r, rows, "OpenDirectoryShortOn2Cores", 1.0);
       }},
      {"marvelan-reader alone, one thread, vs mdb-export", "≥ 8× faster",
       [](const Results& r, int rows) { return ReaderAlone(r, rows, "ReaderAlone"); }},
      {"The same on short rows", "≥ 8× faster",
       [](const Results& r, int rows) { return ReaderAlone(r, rows, "ReaderAloneShort"); }},
  };
  figures.insert(figures.end(), rest.begin(), rest.end());
  return figures;
}

QString Mark(const Cell& cell, int rows) {
  // The first test asks whether there is a target, not whether it was missed: met holding false
  // passes it and gets the cross. At 1,000 rows a cell stays unmarked, since targets begin at
  // 100,000.
  if (!cell.met || rows < 100'000) return cell.text;
  return cell.text + (*cell.met ? " ✓" : " ✗");
}

// "Keystroke/Combo1/1000/iterations:1" and "StartUp/1000/manual_time" are
// Keystroke/Combo1/1000 and StartUp/1000 here.
QString BaseName(QString name) {
  // The plus and the end anchor strip several options at once:
  // OpenDirectory/1000/iterations:5/manual_time becomes OpenDirectory/1000. Without this the names
  // the figures ask for would not be found.
  static const QRegularExpression kRunOptions("(/(iterations:\\d+|manual_time|real_time))+$");
  return name.remove(kRunOptions);
}

// A file that cannot be opened is named on stderr and passed over, so stdout still gets a full
// table, with dashes where its figures would stand.
Results Load(const QStringList& files) {
  Results results;
  for (const QString& path : files) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "%s: cannot read\n", qPrintable(path));
      continue;
    }
    // Text that is not valid JSON gives a null document and from it an empty array, so such a file
    // adds nothing to the results.
    const QJsonArray runs = QJsonDocument::fromJson(file.readAll())["benchmarks"].toArray();
    for (const QJsonValue run : runs) {
      // Inserting replaces: when two files, or two runs in one, share a base name, the one read
      // last counts.
      results.insert(BaseName(run["name"].toString()), run.toObject());
    }
  }
  return results;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The first argument is the program's name. With no files the results are empty and every
  // figure's cell is a dash.
  const Results results = Load(app.arguments().mid(1));
  QTextStream out(stdout);
  out << "| Figure | 1,000 rows | 100,000 rows | 1,000,000 rows | Target (100,000 and 1,000,000) "
         "|\n";
  out << "|---|---|---|---|---|\n";
  for (const Figure& figure : Figures()) {
    out << "| " << figure.title;
    for (int rows : kSizes) {
      const std::optional<Cell> cell = figure.measure(results, rows);
      out << " | " << (cell ? Mark(*cell, rows) : QString("—"));
    }
    out << " | " << figure.target << " |\n";
  }
  // The exit status does not tell whether targets were met or files were read; that shows only in
  // the table and on stderr.
  return 0;
}
