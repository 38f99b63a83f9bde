// Building a million entries' indexes frees far more than it keeps: sort
// keys, folded copies, per-thread scratch. The C library keeps what is freed
// for later unless told otherwise, so the process would stay at its peak.
#pragma once

namespace memory {

// Blocks of 256 KiB and more come straight from the system and go straight
// back when freed, whichever thread freed them. Once per process; cheap to
// call again.
void ReturnLargeBlocksWhenFreed();

// Hands the free pages of every allocator arena back to the system (some
// milliseconds for a large heap: call it off the UI thread or once work is
// done).
void GiveBackFreedMemory();

}  // namespace memory
