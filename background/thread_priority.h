// Work the user is not waiting for yet (a re-read, the spelling orders)
// runs below the threads the user is waiting for: the window's, the lists'
// sorting, the lookup index.
#pragma once

namespace background {

// Lowers the calling thread's priority for as long as it runs. Does nothing
// where threads have no priority of their own to set.
void RunBelowTheWindow();

}  // namespace background
