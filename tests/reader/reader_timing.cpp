// reader_timing ROWS [FOLDER]: writes a directory of ROWS made-up people with
// our writer, then times reading it three ways, best of three each:
//   open      ReadDirectoryFile: the checks, marvelan-reader, decoding into
//             the table (what opening the directory costs the window)
//   reader    marvelan-reader FILE > /dev/null on its own
//   export    mdb-export FILE tel > /dev/null, for comparison
// and prints the table's size. (The reader's own peak memory is best seen
// with /usr/bin/time -f %M marvelan-reader FILE > /dev/null.)
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "store/reading/read_directory.h"
#include "test_files.h"

namespace {

double BestSeconds(const std::function<void()>& run) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void Shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: reader_timing ROWS [FOLDER]\n");
    return 2;
  }
  const std::size_t rows = std::stoull(argv[1]);
  testsupport::TemporaryFolder scratch;
  const std::string file =
      argc > 2 ? std::string(argv[2]) + "/timing.mdb" : (scratch / "timing.mdb").string();
  tools::mkdb::writeMdbFromCsv(readertest::PeopleCsv(rows), file);
  std::printf("%zu rows, file %.1f MB\n", rows,
              static_cast<double>(std::filesystem::file_size(file)) / 1e6);

  const std::string quoted = "'" + file + "'";
  const double reader =
      BestSeconds([&] { Shell(std::string(MARVELAN_READER) + " " + quoted + " > /dev/null"); });
  const double exportTime =
      BestSeconds([&] { Shell("mdb-export " + quoted + " tel > /dev/null"); });

  std::size_t text = 0, memory = 0;
  const double open = BestSeconds([&] {
    const store::DirectoryTable table =
        store::reading::ReadDirectoryFile(readertest::RequestFor(file));
    text = table.TextBytes();
    memory = table.MemoryBytes();
  });
  std::printf("open (check + reader + decode): %.3f s\n", open);
  std::printf("marvelan-reader > /dev/null:    %.3f s\n", reader);
  std::printf("mdb-export tel > /dev/null:     %.3f s\n", exportTime);
  std::printf("table: %.1f MB of text, %.1f MB in all\n", static_cast<double>(text) / 1e6,
              static_cast<double>(memory) / 1e6);
  return 0;
}
