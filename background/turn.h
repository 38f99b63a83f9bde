// Sorting a million entries spreads over every core, so two such sorts
// running together finish no sooner than one after the other; but their
// working memory, held together, is what the process's peak is made of.
// Work the user is not waiting for yet (the lists' spelling indexes, which
// a scan of the entries stands in for until they are ready) therefore
// takes its turn: it is queued, and started on the pool below the window
// one at a time, and only while no work the user waits for (the lists'
// orders, the search index) is under way. No thread waits for a turn. Work
// the user waits for takes no turn either: it only says that it is under way
// (its large sorts share a room of working memory, sorting_room.h).
// (The search index's spelling orders and its words take turns too, which
// scans stand in for meanwhile; a number column's keys do not: the index
// makes them once its columns are built, and a lookup by a number waits for
// them.)
#pragma once

#include <QFuture>
#include <cstddef>
#include <memory>
#include <utility>

#include "background/run_in_background.h"

namespace background {

enum class Urgency {
  UserWaits,  // the window shows, or a lookup answers, once it is done
};

// Work over fewer items than this takes no turn: its memory is small, and
// a small list sorted on the window's thread must not wait for a large one.
inline constexpr std::size_t kItemsNeedingATurn = 65536;

// Held by work the user waits for, over `items` items, for as long as it
// lasts: no turn begins meanwhile.
class Turn {
 public:
  Turn(Urgency urgency, std::size_t items);
  ~Turn();
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;

 private:
  bool held_ = false;
};

// Queues `job` for its turn.
void QueueForATurn(std::unique_ptr<Job> job);

// Runs work() below the window once its turn comes, for work over `items`
// items the user is not waiting for yet; at once when they are fewer than
// kItemsNeedingATurn. The future as for Run.
template <typename Work>
QFuture<ResultOf<Work>> RunInTurn(Work work, std::size_t items) {
  if (items < kItemsNeedingATurn) return Run(std::move(work), Priority::BelowTheWindow);
  auto job = std::make_unique<WorkJob<Work>>(std::move(work));
  QFuture<ResultOf<Work>> future = job->Future();
  QueueForATurn(std::move(job));
  return future;
}

}  // namespace background
