// Start-up: each search box's list gets one entry per row of the table.
#include <array>
#include <system_error>
#include <thread>

#include "store/functions.h"
#include "window/read_progress_window.h"
#include "window/run_step.h"
#include "window/search_window.h"
#include "window/toolkit/search_box.h"

namespace window {

namespace {

// Rows between two looks at the progress window: a look costs a clock read.
constexpr std::size_t kRowsPerLook = 16384;

}  // namespace

void SearchWindow::FillList(std::size_t box, ReadProgressWindow* progress) {
  store::Cursor& cursor = CursorOf(box);
  const std::string_view column = kSearchBoxes[box].keyColumn;

  RunStep([&] {
    if (!functions_.AtStart(cursor)) functions_.MoveFirst(cursor);
  });
  Box(box).AddEntriesUtf8([&](const toolkit::SearchBox::AddUtf8& add) {
    for (std::size_t row = 1;; ++row) {
      if (progress && row % kRowsPerLook == 0) progress->StillWorking();
      // A cursor that cannot tell whether it is at its end, or cannot move
      // on, would keep this loop going for ever: the list stays as far as
      // it got.
      bool atEnd = true;
      if (!RunStep([&] { atEnd = functions_.AtEnd(cursor); }) || atEnd) break;
      // A NULL cannot be read as text: that row adds no entry to this list.
      const std::optional<store::StoreErrorCause> failure =
          FailureOf([&] { add(functions_.ReadFieldUtf8(cursor, column)); });
      // Nor can a column the table does not have, on any row.
      if (failure == store::StoreErrorCause::NoSuchColumn) break;
      if (!RunStep([&] { functions_.MoveNext(cursor); })) break;
    }
  });
}

// The lists share nothing and each box has a cursor of its own, so the
// three fill side by side; this thread fills the first and keeps the
// progress window painting.
void SearchWindow::FillLists(ReadProgressWindow& progress) {
  std::array<std::jthread, kSearchBoxes.size() - 1> others;
  for (std::size_t box = 1; box < kSearchBoxes.size(); ++box) {
    try {
      others[box - 1] = std::jthread([this, box] { FillList(box, nullptr); });
    } catch (const std::system_error&) {
      FillList(box, &progress);  // no thread to be had: fill it here
    }
  }
  FillList(0, &progress);
  for (std::jthread& other : others) {
    if (other.joinable()) other.join();
  }
}

}  // namespace window
