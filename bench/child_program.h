// Running another program from a benchmark and timing it: the references
// (mdb-export) and the helper processes that measure themselves.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ChildResult {
  double seconds = 0;    // wall time from spawn to exit
  std::string output;    // everything it wrote to stdout (when captured)
  long peakChildKb = 0;  // its peak resident memory (ru_maxrss)
};

// Runs `argv` (argv[0] looked up in PATH) with stdin from /dev/null, stderr
// inherited, and stdout either discarded or captured. Throws
// std::runtime_error when it cannot start or does not exit with status 0.
ChildResult RunProgram(const std::vector<std::string>& argv, bool captureOutput = false);

// `mdb-export FILE tel > /dev/null`: mdbtools reading the whole table.
double MdbExportSeconds(const std::string& file);

}  // namespace bench
