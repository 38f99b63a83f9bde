// marvelan-bench-data ROWS OUT.mdb: writes the benchmarks' generated
// directory of ROWS rows to OUT.mdb.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/directory_generator.h"
#include "tools/mkdb/mkdb.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ROWS OUT.mdb\n", argv[0]);
    return 2;
  }
  char* end = nullptr;
  const unsigned long long rows = std::strtoull(argv[1], &end, 10);
  if (end == argv[1] || *end != '\0') {
    std::fprintf(stderr, "%s: ROWS must be a whole number, not \"%s\"\n", argv[0], argv[1]);
    return 2;
  }
  try {
    mkdb::writeMdb(bench::GenerateDirectory(rows), argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[2], error.what());
    return 1;
  }
  return 0;
}
