// Start-up: each search box's list gets one entry per row of the table.
#include <array>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

#include "store/functions.h"
#include "window/read_progress_window.h"
#include "window/run_step.h"
#include "window/search_window.h"
#include "window/toolkit/search_box.h"

namespace window {

void SearchWindow::FillList(std::size_t box, ReadProgressWindow* progress) {
  // The list refers to the table's texts, which the column keeps alive. A
  // cursor that is closed (no directory), or a column the table does not
  // have, leaves the list empty.
  std::shared_ptr<const text::TextColumn> texts;
  if (!RunStep(
          [&] { texts = functions_.ColumnTexts(CursorOf(box), kSearchBoxes[box].keyColumn); })) {
    return;
  }
  std::function<void()> stillWorking;
  if (progress) stillWorking = [progress] { progress->StillWorking(); };
  Box(box).AddColumnEntries(std::move(texts), stillWorking);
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
