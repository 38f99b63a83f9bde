/*
 * Keeps one mutex-guarded total of the bytes held: constructors add to it once they fit,
 * destructors subtract and wake the waiters.
 */
#include "background/sorting_room.h"

#include <condition_variable>
#include <mutex>

#include "background/turn.h"
#include "background/worker_pool.h"

namespace background {
namespace {

struct Room {
  std::mutex mutex;
  std::condition_variable freed;
  std::size_t held = 0;
};

Room& TheRoom() {
  static Room room;
  return room;
}

}  // namespace

SortingRoom::SortingRoom(std::size_t items, std::size_t bytes) {
  if (items < kItemsNeedingATurn) return;
  Room& room = TheRoom();
  std::unique_lock lock(room.mutex);
  // With 30 MiB held, a request for 20 waits, as 50 exceeds 48.
  const auto fits = [&] { return room.held == 0 || room.held + bytes <= kSortingRoomBytes; };
  if (!fits()) {
    WhileBlocked([&] { room.freed.wait(lock, fits); });
  }
  room.held += bytes;
  bytes_ = bytes;
}

SortingRoom::~SortingRoom() {
  if (bytes_ == 0) return;
  Room& room = TheRoom();
  {
    const std::lock_guard lock(room.mutex);
    room.held -= bytes_;
  }
  // Waiters ask for different sizes, so one woken alone might not fit.
  room.freed.notify_all();
}

}  // namespace background
