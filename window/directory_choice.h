// Which directory file the window opens, when the command line names none:
// the first of the usual places that holds something by that name.
#pragma once

#include <QString>
#include <QStringList>

namespace window {

enum class DirectoryOrigin {
  Named,          // the command line named it, or the user opened it (Open, a drop)
  BesideProgram,  // dalvorin.mdb in the program's folder
  UserFolder,     // dalvorin.mdb in the user's data folder
  Remembered,     // the file last opened with Open
  NowhereFound,   // none of the places holds one; the file is the first place
};

struct DirectoryPlaces {
  QString named;           // from the command line; empty when none
  QString programFolder;   // the executable's folder
  QString userDataFolder;  // $XDG_DATA_HOME/marvelan
  QString remembered;      // the file last opened with Open; empty when none
};

struct DirectoryChoice {
  QString file;
  DirectoryOrigin origin = DirectoryOrigin::NowhereFound;
  QStringList placesLooked;  // NowhereFound: every file looked for, in order
};

// A named file is taken whatever it is (its notice says what is wrong with
// it). Otherwise the first place where something is, a symlink followed: a
// file there that cannot be read, or a folder of that name, is the
// administrator's or the user's mistake to be told of, not a reason to
// open another directory.
DirectoryChoice ChooseDirectory(const DirectoryPlaces& places);

// The places as the program finds them for this user.
DirectoryPlaces UsualDirectoryPlaces(QString named, QString programFolder);

}  // namespace window
