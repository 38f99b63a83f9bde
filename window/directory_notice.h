// What the window tells the user when the directory file cannot be used: in
// plain Arabic, what is wrong, the file, and what to do about it. The
// technical cause is for the notice's tooltip, not for this text.
#pragma once

#include <QString>
#include <QStringList>

#include "store/store_error.h"

namespace window {

enum class DirectoryRead {
  AtStart,  // the file could not be read when the window opened: the lists are empty
  Again,    // a changed file could not be read again: the last good copy is still searched
  Opened,   // a file the user opened could not be read: the directory shown before stays
};

// Where the file came from, for what the notice says of it.
struct NoticePlaces {
  bool named = false;  // the user named it (the command line, Open, a drop)
  QStringList looked;  // none of the usual places held a file: each place looked at
};

// Lines apart ("\n"): for a re-read or an open, that it failed; what is
// wrong; the file's path alone on its line as one left-to-right run (when
// the cause has a path), or each place looked at; what to do; what the
// search does meanwhile. Control characters in a path show as their
// pictures (a newline as U+240A), so that a path stays on its line.
QString DirectoryNotice(const store::StoreError& problem, DirectoryRead when,
                        const NoticePlaces& places = {});

}  // namespace window
