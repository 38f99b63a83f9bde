// The start-up's read of the directory file, on a pool thread while
// this (the user interface's) thread runs its event loop: the progress
// window paints, and can be closed, even when the file's folder has stopped
// answering and the read waits on it.
#pragma once

#include "store/functions.h"
#include "window/read_progress_window.h"

namespace window {

enum class StartUpOpen {
  Finished,   // the read ended, read or failed (functions.Problem() says)
  Abandoned,  // the user closed the progress window: the program is to end
};

// Runs functions.OpenDirectory, passing its progress to `progress`. Nothing
// else may touch `functions` meanwhile; this thread's events run. Once the
// progress window is closed the read is stopped; should it still wait on
// the file system a moment later (a folder that does not answer cannot be
// waited for, nor its read stopped), the program ends on the spot: it has
// written nothing and holds nothing to save.
StartUpOpen OpenWhileEventsRun(store::Functions& functions, ReadProgressWindow& progress);

}  // namespace window
