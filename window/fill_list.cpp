// Each search box's list gets one entry per row of the table: at start-up,
// and made anew after a re-read of the changed file.
#include <functional>
#include <memory>
#include <new>

#include "background/run_in_background.h"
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
// progress window painting.
void SearchWindow::FillLists(ReadProgressWindow& progress) {
  parallel::RunInChunks(kSearchBoxes.size(), kSearchBoxes.size(),
                        [&](std::size_t box, std::size_t, std::size_t) {
                          FillList(box, box == 0 ? &progress : nullptr);
                        });
}

}  // namespace window

namespace window {

namespace {

using NewLists = std::array<std::shared_ptr<toolkit::EntryList>, kSearchBoxes.size()>;
using NewTexts = std::array<std::shared_ptr<const text::TextColumn>, kSearchBoxes.size()>;

// Off the window's thread, side by side as at start-up. A list that cannot
// be made (no memory) stays missing, and its box keeps the list it has.
NewLists MakeLists(const NewTexts& texts) {
  NewLists lists;
  parallel::RunInChunks(
      kSearchBoxes.size(), kSearchBoxes.size(), [&](std::size_t box, std::size_t, std::size_t) {
        if (!texts[box]) return;
        try {
          auto list = std::make_shared<toolkit::EntryList>(kSearchBoxes[box].spelling);
          list->AddColumn(texts[box]);
          list->Sort();
          lists[box] = std::move(list);
        } catch (const std::exception&) {
          lists[box].reset();
        }
      });
  return lists;
}

}  // namespace

// The lists are made anew from the re-read copy on another thread and swap
// in at once. The cursors of the boxes not on show let go of the copy they
// were opened on (the shown one does at its next lookup), so that the first
// read's table goes once the old lists have gone too.
void SearchWindow::RefillLists() {
  if (functions_.Problem()) return;  // the re-read failed: the lists stay
  NewTexts texts;
  for (std::size_t box = 0; box < kSearchBoxes.size(); ++box) {
    RunStep([&] { texts[box] = functions_.LatestColumnTexts(kSearchBoxes[box].keyColumn); });
  }
  const unsigned refill = ++refills_;
  background::RunThen([texts] { return MakeLists(texts); }, *this,
                      [this, refill](const NewLists& lists) {
                        if (refill != refills_) return;  // a later re-read's lists are coming
                        for (std::size_t box = 0; box < kSearchBoxes.size(); ++box) {
                          if (lists[box]) Box(box).ReplaceList(lists[box]);
                          if (box == shownBox_) continue;
                          RunStep([&] {
                            if (functions_.State(CursorOf(box)) == 1)
                              functions_.Close(CursorOf(box));
                          });
                        }
                      },
                      background::Priority::BelowTheWindow);
}

}  // namespace window
