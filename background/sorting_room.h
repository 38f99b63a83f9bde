// The large sorts of start-up (the search index's columns, the window's
// lists) each spread over every core and hold tens of megabytes of working
// memory while they run: a million entries' sort heads, 12 to 24 bytes
// each. Side by side they finish no sooner than one after the other, but
// their working memory adds up, and that sum made the process's peak, the
// higher the more cores let them overlap. So such a sort first takes room
// for its working memory out of a budget shared by the whole process, and
// waits (without counting as a busy pool thread) while the sorts under way
// hold too much of it. A sort alone always gets its room, whatever it asks
// for; a small one (fewer than kItemsNeedingATurn items) asks for none.
#pragma once

#include <cstddef>

namespace background {

// What the sorts under way may hold together: two of a million texts' heads.
inline constexpr std::size_t kSortingRoomBytes = std::size_t{48} << 20;

// Held for as long as a sort over `items` items, of `bytes` of working
// memory, runs.
class SortingRoom {
 public:
  SortingRoom(std::size_t items, std::size_t bytes);
  ~SortingRoom();
  SortingRoom(const SortingRoom&) = delete;
  SortingRoom& operator=(const SortingRoom&) = delete;

 private:
  std::size_t bytes_ = 0;
};

}  // namespace background
