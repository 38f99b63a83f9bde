// The list's spelling search done without its index, the alternative to
// waiting for the index while it is still being built: each entry folded and
// compared in turn, in the list search's order (entry 1 to the last, then
// entry 0).
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "text/spelling_fold.h"

class QComboBox;

namespace bench {

// The box's entries as UTF-8, as its list holds them.
std::vector<std::string> EntriesUtf8(const QComboBox& box);

struct ScanTimes {
  double toFirstHitMs = 0;       // stopping at the first entry spelled as typed
  double allMs = 0;              // through every entry: a text spelled like none
  qsizetype found = -1;          // the entry the scan stopped at
  std::size_t spelledAlike = 0;  // entries spelled as typed
};

ScanTimes ScanBySpelling(const std::vector<std::string>& entries, const QString& typed,
                         text::SpellingFold kind);

// The same entries in a list of the bench's own, sorted as a box sorts its
// list: what the spelling search costs the moment the sort is done, and how
// long the spelling index then still takes (what a key waiting for it would
// wait).
struct IndexAfterSort {
  double searchMs = 0;  // the spelling search straight after the sort
  double readyMs = 0;   // from the end of the sort to the index ready
  qsizetype found = -1;
};
IndexAfterSort SpellingIndexAfterSort(const std::vector<std::string>& entries, const QString& typed,
                                      text::SpellingFold kind);

}  // namespace bench
