#include "background/turn.h"

#include <condition_variable>
#include <mutex>

#include "background/worker_pool.h"

namespace background {
namespace {

struct Turns {
  std::mutex mutex;
  std::condition_variable changed;
  bool exclusive = false;  // a UserNotWaiting work holds its turn
  int urgent = 0;          // UserWaits work under way
};

Turns& TheTurns() {
  static Turns turns;
  return turns;
}

}  // namespace

Turn::Turn(Urgency urgency, std::size_t items) {
  if (items < kItemsNeedingATurn) return;
  Turns& turns = TheTurns();
  std::unique_lock<std::mutex> lock(turns.mutex);
  if (urgency == Urgency::UserWaits) {
    ++turns.urgent;
    held_ = Held::Urgent;
    return;
  }
  WhileBlocked(
      [&] { turns.changed.wait(lock, [&] { return !turns.exclusive && turns.urgent == 0; }); });
  turns.exclusive = true;
  held_ = Held::Exclusive;
}

Turn::~Turn() {
  if (held_ == Held::Nothing) return;
  Turns& turns = TheTurns();
  {
    const std::lock_guard<std::mutex> lock(turns.mutex);
    if (held_ == Held::Urgent) {
      --turns.urgent;
    } else {
      turns.exclusive = false;
    }
  }
  turns.changed.notify_all();
}

}  // namespace background
