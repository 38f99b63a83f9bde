// marvelan-bench-open [--shares N] FILE: opens FILE's table tel as the
// window does (the check, the readers, the decoding into the table) and
// prints its rows, for timing the open as a whole process beside
// `mdb-export FILE tel` (N = 0, the default: as many shares as the file's
// size and the cores call for).
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "bench/bench_directory.h"
#include "store/reading/read_directory.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  store::reading::ReadRequest request;
  request.readerProgram = bench::BuiltProgram("marvelan-reader").string();
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--shares" && i + 1 < argc) {
      request.shares = std::uint32_t(std::strtoul(argv[++i], nullptr, 10));
    } else {
      request.filePath = argv[i];
    }
  }
  if (request.filePath.empty()) {
    std::fprintf(stderr, "usage: %s [--shares N] FILE\n", argv[0]);
    return 2;
  }
  try {
    const store::DirectoryTable table = store::reading::ReadDirectoryFile(request);
    std::printf("%zu rows\n", table.RowCount());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
