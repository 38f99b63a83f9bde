/*
 * Decides which directory file to open by trying places in a fixed order and stopping at the first
 * that holds something. It tests only for existence and never opens the file, so problems with its
 * contents surface later. UsualDirectoryPlaces gathers the places and ChooseDirectory picks among
 * them.
 */
#include "window/directory_choice.h"

#include <QFile>
#include <QStandardPaths>
#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

#include "store/functions.h"
#include "window/remembered_directory.h"

namespace window {

namespace {

struct Place {
  DirectoryOrigin origin;
  QString file;
};

// Something is there, a symlink followed; a loop or a folder that cannot
// be searched counts as nothing.
bool SomethingAt(const QString& file) {
  if (file.isEmpty()) return false;
  std::error_code error;
  // The overload with an error code reports failure as false instead of throwing.
  return std::filesystem::exists(std::filesystem::path(QFile::encodeName(file).toStdString()),
                                 error);
}

}  // namespace

DirectoryChoice ChooseDirectory(const DirectoryPlaces& places) {
  if (!places.named.isEmpty()) return {places.named, DirectoryOrigin::Named, {}};
  const std::array<Place, 3> inOrder{{
      {DirectoryOrigin::BesideProgram, store::DirectoryFilePath(places.programFolder)},
      {DirectoryOrigin::UserFolder, store::DirectoryFilePath(places.userDataFolder)},
      {DirectoryOrigin::Remembered, places.remembered},
  }};
  // Even when nothing is found the result names a file, the one beside the program.
  DirectoryChoice none{inOrder.front().file, DirectoryOrigin::NowhereFound, {}};
  for (const Place& place : inOrder) {
    if (SomethingAt(place.file)) return {place.file, place.origin, {}};
    // An empty place is not listed: with nothing remembered, the list holds at most two files.
    if (!place.file.isEmpty()) none.placesLooked << place.file;
  }
  return none;
}

DirectoryPlaces UsualDirectoryPlaces(QString named, QString programFolder) {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return {std::move(named), std::move(programFolder), data + QStringLiteral("/marvelan"),
          RememberedDirectoryFile()};
}

}  // namespace window
