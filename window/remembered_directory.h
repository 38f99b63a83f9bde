// The directory file last opened with Open (or dropped on the window), kept
// for the next run in the user's settings:
// $XDG_CONFIG_HOME/marvelan/marvelan.conf. The only file the program writes.
#pragma once

#include <QString>

namespace window {

// Empty when nothing is remembered.
QString RememberedDirectoryFile();
void RememberDirectoryFile(const QString& file);

}  // namespace window
