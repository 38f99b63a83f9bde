// marvelan-bench-memory ROWS [short|distinct]: opens the Search window over the
// generated directory of ROWS rows (of the short shape with "short", of
// distinct short rows with "distinct"), uses it (a short typing
// session and every list opened in each box), then prints, one "name value" a line:
//   peak_bytes         this process's peak resident memory (VmHWM)
//   resident_bytes     its resident memory at the end, 3 s after start-up
//   reader_peak_bytes  the reader processes' peak resident memory
//   text_bytes         the table's text in UTF-8
// Peak memory belongs to a whole process, so each size needs one of its own.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "bench/bench_directory.h"
#include "bench/peak_memory.h"
#include "bench/typing_session.h"
#include "bench/window_fixture.h"
#include "store/reading/read_directory.h"

namespace {

void UseWindow(bench::WindowFixture& window) {
  for (int i = 0; i < 3; ++i) {
    QComboBox& box = window.Box(i);
    bench::PlaySession(box, bench::TypingSession(box, 5));
    box.showPopup();
    bench::Settle();
    box.hidePopup();
    bench::Settle();
  }
}

void RunEventLoopFor(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

std::uint64_t TextBytes(std::size_t rows, bench::RowShape shape) {
  store::reading::ReadRequest request;
  request.filePath = bench::DirectoryFile(rows, shape).string();
  request.readerProgram = bench::BuiltProgram("marvelan-reader").string();
  const store::DirectoryTable table = store::reading::ReadDirectoryFile(request);
  std::uint64_t bytes = 0;
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    for (std::size_t column = 0; column < table.ColumnCount(); ++column) {
      bytes += table.Cell(row, column).value_or("").size();
    }
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view shapeName = argc == 3 ? argv[2] : "";
  if ((argc != 2 && argc != 3) || (argc == 3 && shapeName != "short" && shapeName != "distinct")) {
    std::fprintf(stderr, "usage: %s ROWS [short|distinct]\n", argv[0]);
    return 2;
  }
  const bench::RowShape shape = shapeName == "short"      ? bench::RowShape::Short
                                : shapeName == "distinct" ? bench::RowShape::Distinct
                                                          : bench::RowShape::Benchmark;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const auto rows = static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10));
  try {
    bench::DirectoryFile(rows, shape);
    bench::UseTheUsersLocale();
    QApplication app(argc, argv);
    std::uint64_t peak = 0, resident = 0, readerPeak = 0;
    {
      bench::WindowFixture window(bench::DirectoryFolder(rows, shape));
      window.ShowUntilFilled(static_cast<int>(rows));
      UseWindow(window);
      // Work the window and the store left to other threads (indexing,
      // handing memory back) ends while the user reads the window.
      RunEventLoopFor(std::chrono::seconds(3));
      peak = bench::PeakResidentBytes();
      resident = bench::ResidentBytes();
      readerPeak = bench::PeakChildResidentBytes();
    }
    // Read after the peak was taken: this second copy must not count.
    const std::uint64_t text = TextBytes(rows, shape);
    std::printf("peak_bytes %llu\nresident_bytes %llu\nreader_peak_bytes %llu\ntext_bytes %llu\n",
                static_cast<unsigned long long>(peak), static_cast<unsigned long long>(resident),
                static_cast<unsigned long long>(readerPeak), static_cast<unsigned long long>(text));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
  return 0;
}
