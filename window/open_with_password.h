// The start-up's read of a directory file that may need a password: read
// as it is; where the file wants a password, the user is asked for it
// (password_dialog.h) and the file read again with it, and asked again
// while the password is wrong. Cancel leaves the read failed as it was,
// and the notice says why.
#pragma once

#include "store/functions.h"
#include "window/read_progress_window.h"
#include "window/start_up_open.h"

namespace window {

StartUpOpen OpenAskingForPassword(store::Functions& functions, ReadProgressWindow& progress);

}  // namespace window
