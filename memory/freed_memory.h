// Building a million entries' indexes frees far more than it keeps: sort
// keys, folded copies, per-thread scratch. The C library keeps what is freed
// for later unless told otherwise, so the process would stay at its peak.
#pragma once

namespace memory {

// Blocks of 256 KiB and more come straight from the system and go straight
// back when freed, whichever thread freed them. Once per process; cheap to
// call again.
void ReturnLargeBlocksWhenFreed();

// (malloc_trim is not used: it holds each arena's lock while it walks the
// heap, and a UI thread allocating meanwhile stalls for hundreds of ms.)

}  // namespace memory
