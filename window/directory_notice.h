// What the window tells the user when the directory file cannot be used: a
// short Arabic sentence naming the cause, and the file.
#pragma once

#include <QString>

#include "store/store_error.h"

namespace window {

enum class DirectoryRead {
  AtStart,  // the file could not be read when the window opened: the lists are empty
  Again,    // a changed file could not be read again: the last good copy is still searched
};

QString DirectoryNotice(const store::StoreError& problem, DirectoryRead when);

}  // namespace window
