// marvelan-bench-data ROWS OUT.mdb: writes the benchmarks' generated
// directory of ROWS rows to OUT.mdb.
// marvelan-bench-data --cached ROWS...: makes sure the benchmarks' cached
// directories of those sizes exist, and prints their paths.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "bench/bench_directory.h"
#include "bench/directory_generator.h"
#include "tools/mkdb/mkdb.h"

namespace {

std::optional<std::size_t> RowCount(const char* text) {
  char* end = nullptr;
  const unsigned long long rows = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0' || text[0] == '-') return std::nullopt;
  return static_cast<std::size_t>(rows);
}

int Usage(const char* program) {
  std::fprintf(stderr, "usage: %s ROWS OUT.mdb\n       %s --cached ROWS...\n", program, program);
  return 2;
}

int MakeCached(int count, char** sizes) {
  for (int i = 0; i < count; ++i) {
    const std::optional<std::size_t> rows = RowCount(sizes[i]);
    if (!rows) {
      std::fprintf(stderr, "ROWS must be a whole number, not \"%s\"\n", sizes[i]);
      return 2;
    }
    std::printf("%s\n", bench::DirectoryFile(*rows).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc >= 2 && std::string_view(argv[1]) == "--cached") return MakeCached(argc - 2, argv + 2);
    if (argc != 3) return Usage(argv[0]);
    const std::optional<std::size_t> rows = RowCount(argv[1]);
    if (!rows) return Usage(argv[0]);
    mkdb::writeMdb(bench::GenerateDirectory(*rows), argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
  return 0;
}
