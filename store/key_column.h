// A column of `tel` that a search box looks people up by, as the store is
// told of it (StoreSetup): the lookup index is built for these columns, and
// each has a cursor of its own.
#pragma once

#include <string>
#include <vector>

#include "text/spelling_fold.h"

namespace store {

struct KeyColumn {
  std::string name;             // the column, "Name"
  text::SpellingFold spelling;  // how a lookup that finds nothing as typed folds its text
  std::string cursorName;       // its cursor's name, "NameCursor"
};

using KeyColumns = std::vector<KeyColumn>;

}  // namespace store
