// What the window tells the user when the directory file cannot be used: in
// plain Arabic, what is wrong, the file, and what to do about it. The
// technical cause is for the notice's tooltip, not for this text.
#pragma once

#include <QString>

#include "store/store_error.h"

namespace window {

enum class DirectoryRead {
  AtStart,  // the file could not be read when the window opened: the lists are empty
  Again,    // a changed file could not be read again: the last good copy is still searched
};

// Lines apart ("\n"): for a re-read, that it failed; what is wrong; the
// file's path alone on its line as one left-to-right run (when the cause
// has a path); what to do; what the search does meanwhile.
QString DirectoryNotice(const store::StoreError& problem, DirectoryRead when);

}  // namespace window
