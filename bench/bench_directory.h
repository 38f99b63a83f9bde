// Directory files for the benchmarks, made on first use and kept in the
// build tree between runs (bench-data/ beside the programs).
#pragma once

#include <cstddef>
#include <filesystem>

#include "bench/directory_generator.h"

namespace bench {

// A folder holding dalvorin.mdb with `rows` generated rows (rows = 0: an
// empty table with the same columns). Made when missing; cached afterwards.
std::filesystem::path DirectoryFolder(std::size_t rows, RowShape shape = RowShape::Benchmark);

// DirectoryFolder(rows, shape) / "dalvorin.mdb".
std::filesystem::path DirectoryFile(std::size_t rows, RowShape shape = RowShape::Benchmark);

// Where the cached files live: $MARVELAN_BENCH_DATA, or bench-data/ in the
// build tree.
std::filesystem::path DataRoot();

// The programs built beside the benchmarks (marvelan-reader, marvelan).
std::filesystem::path BuiltProgram(const char* name);

}  // namespace bench
