// Sorting a million entries spreads over every core, so two such sorts
// running together finish no sooner than one after the other; but their
// working memory, held together, is what the process's peak is made of.
// Work the user is not waiting for yet (the lists' spelling indexes, which
// a scan of the entries stands in for until they are ready) therefore
// takes its turn: one at a time, and only while no work the user waits for
// (the lists' orders, the search index) is under way. Work the user waits
// for never waits: it only says that it is under way. (The search index's
// own spelling orders take no turn: a lookup that needs one waits for it.)
//
// A turn must not be taken while holding one, nor by work the user waits
// for while it waits on work that may itself be waiting for a turn.
#pragma once

#include <cstddef>

namespace background {

enum class Urgency {
  UserWaits,      // the window shows, or a lookup answers, once it is done
  UserNotWaiting  // made ahead, for later
};

// Work over fewer items than this takes no turn: its memory is small, and
// a small list sorted on the window's thread must not wait for a large one.
inline constexpr std::size_t kItemsNeedingATurn = 65536;

// Held for as long as the work lasts.
class Turn {
 public:
  // For work over `items` items. UserWaits: goes on at once. UserNotWaiting:
  // waits until no other such work holds a turn and no work the user waits
  // for is under way.
  Turn(Urgency urgency, std::size_t items);
  ~Turn();
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;

 private:
  enum class Held { Nothing, Urgent, Exclusive };
  Held held_ = Held::Nothing;
};

}  // namespace background
