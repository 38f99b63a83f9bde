// The pieces of one loop on the pool of the asking thread's priority
// (worker_pool.h): the loop splitter's way onto the cores without a thread
// made per piece. No Qt here, so that parallel/ stays plain C++.
#pragma once

#include <cstddef>
#include <functional>

namespace background {

// Runs piece(0) on this thread, then piece(1 .. count - 1), each once, on
// this thread and on pool threads, each piece taken by whichever is free
// first: a piece never waits in a queue while this thread has none left to
// run. Returns once every piece has run. `piece` must not throw.
void RunPieces(std::size_t count, const std::function<void(std::size_t)>& piece);

// The cores this process may run on (taskset and cgroups included), as the
// pools count them, so that a loop is cut into no more pieces than run at
// once.
int UsableCores();

}  // namespace background
