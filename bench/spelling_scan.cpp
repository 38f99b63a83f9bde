/*
 * Measures what finding an entry by its spelling costs, by a plain scan over all entries and by
 * the EntryList's own search right after a sort. Both take the entries as UTF-8 text gathered
 * beforehand, so reading them out of the box is not part of the times.
 */
#include "bench/spelling_scan.h"

#include <QComboBox>
#include <string_view>

#include "bench/timings.h"
#include "window/toolkit/entry_list.h"

namespace bench {
namespace {

bool SpelledAs(const std::string& entry, const std::string& spelled, text::SpellingFold kind) {
  // `spelled` must already be folded with the same kind; only the entry is folded here, anew on
  // each call.
  return std::string_view(text::SpellingFoldedUtf8(entry, kind)).starts_with(spelled);
}

}  // namespace

std::vector<std::string> EntriesUtf8(const QComboBox& box) {
  std::vector<std::string> entries;
  entries.reserve(static_cast<std::size_t>(box.count()));
  for (int n = 0; n < box.count(); ++n) entries.push_back(box.itemText(n).toStdString());
  return entries;
}

ScanTimes ScanBySpelling(const std::vector<std::string>& entries, const QString& typed,
                         text::SpellingFold kind) {
  ScanTimes times;
  const std::size_t count = entries.size();
  {
    const Stopwatch clock;
    const std::string spelled = text::SpellingFolded(typed, kind);
    for (std::size_t i = 1; i <= count; ++i) {
      // With three entries the order is 1, 2, 0. An empty list never enters the loop, so there is
      // no division by zero.
      const std::size_t n = i % count;  // entry 0 comes last
      if (SpelledAs(entries[n], spelled, kind)) {
        times.found = static_cast<qsizetype>(n);
        break;
      }
    }
    times.toFirstHitMs = clock.Milliseconds();
  }
  const Stopwatch clock;
  const std::string spelled = text::SpellingFolded(typed, kind);
  for (const std::string& entry : entries) {
    times.spelledAlike += SpelledAs(entry, spelled, kind) ? 1 : 0;
  }
  times.allMs = clock.Milliseconds();
  return times;
}

IndexAfterSort SpellingIndexAfterSort(const std::vector<std::string>& entries, const QString& typed,
                                      text::SpellingFold kind) {
  window::toolkit::EntryList list(kind);
  for (const std::string& entry : entries) list.AddUtf8(entry);
  list.Sort();
  IndexAfterSort times;
  const Stopwatch clock;
  // Must come before the Add below, which waits: the search is meant to meet the index as the sort
  // left it.
  times.found = list.FindPrefixBySpelling(typed);
  times.searchMs = clock.Milliseconds();
  list.Add(u"");  // waits for the index
  // Read from the same clock, so it includes the search: 3 ms of search and 9 ms of waiting give
  // 12.
  times.readyMs = clock.Milliseconds();
  return times;
}

}  // namespace bench
