// Threads the benchmark process has made so far, by anyone (Qt, the pools,
// the loop splitter): every pthread_create of the process passes through
// this counter.
#pragma once

namespace bench {

long ThreadsMade();

}  // namespace bench
