// Start-up: each search box's list gets one entry per row of the table.
#include <functional>
#include <memory>

#include "parallel/parallel_work.h"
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
// progress window (when there is one) painting.
void SearchWindow::FillLists(ReadProgressWindow* progress) {
  parallel::RunInChunks(kSearchBoxes.size(), kSearchBoxes.size(),
                        [&](std::size_t box, std::size_t, std::size_t) {
                          FillList(box, box == 0 ? progress : nullptr);
                        });
}

}  // namespace window
