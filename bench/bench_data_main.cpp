// marvelan-bench-data [--short|--distinct] ROWS OUT.mdb: writes the
// benchmarks' generated directory of ROWS rows (short rows with --short,
// distinct short rows with --distinct) to OUT.mdb.
// marvelan-bench-data [--short|--distinct] --cached ROWS...: makes sure the
// benchmarks' cached directories of those sizes exist, and prints their paths.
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

// strtoull stops at the first character it cannot use, so end == text means no digits at all, and
// "12x" leaves end at the x. It would turn "-1" into a huge count instead of failing, hence the
// test of the first character.
std::optional<std::size_t> RowCount(const char* text) {
  char* end = nullptr;
  const unsigned long long rows = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0' || text[0] == '-') return std::nullopt;
  return static_cast<std::size_t>(rows);
}

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--short|--distinct] ROWS OUT.mdb\n"
               "       %s [--short|--distinct] --cached ROWS...\n",
               program, program);
  return 2;
}

// Sizes are taken in order and the first bad one ends the run, with the paths before it already
// made and printed. Only paths go to stdout.
int MakeCached(int count, char** sizes, bench::RowShape shape) {
  for (int i = 0; i < count; ++i) {
    const std::optional<std::size_t> rows = RowCount(sizes[i]);
    if (!rows) {
      std::fprintf(stderr, "ROWS must be a whole number, not \"%s\"\n", sizes[i]);
      return 2;
    }
    std::printf("%s\n", bench::DirectoryFile(*rows, shape).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argv[0];
  bench::RowShape shape = bench::RowShape::Benchmark;
  if (argc >= 2 &&
      (std::string_view(argv[1]) == "--short" || std::string_view(argv[1]) == "--distinct")) {
    shape =
        std::string_view(argv[1]) == "--short" ? bench::RowShape::Short : bench::RowShape::Distinct;
    --argc;
    ++argv;
  }
  try {
    if (argc >= 2 && std::string_view(argv[1]) == "--cached") {
      return MakeCached(argc - 2, argv + 2, shape);
    }
    if (argc != 3) return Usage(program);
    const std::optional<std::size_t> rows = RowCount(argv[1]);
    if (!rows) return Usage(program);
    tools::mkdb::writeMdb(bench::GenerateDirectory(*rows, bench::kDirectorySeed, shape), argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", program, error.what());
    return 1;
  }
  return 0;
}
