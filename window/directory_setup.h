// The store as the window uses it: its key columns are the search boxes'.
#pragma once

#include <QString>
#include <string>
#include <utility>

#include "store/functions.h"
#include "window/search_boxes.h"

namespace window {

inline store::StoreSetup DirectorySetup(QString programFolder, QString readerProgram = {}) {
  store::StoreSetup setup{std::move(programFolder), std::move(readerProgram), {}, {}};
  for (const SearchBoxRow& row : kSearchBoxes) {
    setup.keyColumns.push_back({std::string(row.keyColumn), row.spelling, std::string(row.cursor)});
  }
  return setup;
}

}  // namespace window
