// The lookup: the people whose key column matches a box's text, the first
// of them (or the one picked) shown in the five value labels, and which of
// the matches that is.
#include "background/give_way.h"
#include "store/functions.h"
#include "window/layout/caption_label.h"
#include "window/layout/match_stepper.h"
#include "window/run_step.h"
#include "window/search_window.h"
#include "window/toolkit/search_box.h"

namespace window {

namespace {

// A label shows its column of the cursor's row exactly as stored. A column
// without a value shows the no-value mark, and so does every label when
// there is no row: keeping the old captions would show a record made up of
// two people, or a person the box's text does not match.
void ShowColumn(const store::Functions& functions, const store::Cursor& cursor,
                std::string_view column, layout::CaptionLabel& label) {
  QString value;
  if (RunStep([&] { value = functions.ReadField(cursor, column); })) {
    label.SetCaption(value);
  } else {
    label.ShowNoValue(QString::fromUtf16(kNoValue.data(), qsizetype(kNoValue.size())));
  }
}

}  // namespace

void SearchWindow::LookUp(std::size_t box) {
  store::Cursor& cursor = CursorOf(box);
  const QString text = Box(box).Text();
  RunStep([&] {
    if (functions_.State(cursor) == 1) functions_.Close(cursor);
  });
  RunStep([&] { functions_.OpenMatches(cursor, kSearchBoxes[box].keyColumn, text); });
  shownBox_ = box;
}

void SearchWindow::ShowRecord(std::size_t box) {
  const background::UserWaits userWaits;  // the work below the window gives way
  LookUp(box);
  ShowCurrentRow();
}

void SearchWindow::ShowPickedRecord(std::size_t box, qsizetype entry) {
  LookUp(box);
  MoveToPickedRow(box, entry);
  ShowCurrentRow();
}

// The list holds an entry per row, equal ones in the file's order: the k-th
// of several equal entries is the k-th row that holds that text exactly
// (the lookup also finds the rows that differ from it in letter case).
void SearchWindow::MoveToPickedRow(std::size_t box, qsizetype entry) {
  toolkit::SearchBox& list = Box(box);
  const qsizetype before = list.EqualEntriesBefore(entry);
  store::Cursor& cursor = CursorOf(box);
  // Mostly every match reads exactly as the entry (Arabic has no letter
  // case): then the k-th match is the k-th such row, with no need to read
  // ten thousand rows of an organisation to find it.
  std::size_t matches = 0;
  RunStep([&] { matches = functions_.RecordCount(cursor); });
  if (matches == static_cast<std::size_t>(list.EqualEntries(entry))) {
    RunStep([&] { functions_.MoveTo(cursor, static_cast<std::size_t>(before)); });
    return;
  }
  const QByteArray picked = list.Entry(entry).toUtf8();
  const std::string_view pickedText(picked.constData(), std::size_t(picked.size()));
  // When the file has changed since the list was filled, there may be fewer
  // such rows now: the lookup's first match stays.
  RunStep([&] {
    functions_.MoveToExactValue(cursor, kSearchBoxes[box].keyColumn, pickedText,
                                static_cast<std::size_t>(before));
  });
}

void SearchWindow::ShowCurrentRow() {
  if (!shownBox_) return;
  const store::Cursor& cursor = CursorOf(*shownBox_);
  for (std::size_t label = 0; label < kValueLabels.size(); ++label) {
    ShowColumn(functions_, cursor, kValueLabels[label].column, ValueLabel(label));
  }
  std::size_t count = 0;
  std::size_t position = 0;
  RunStep([&] {
    count = functions_.RecordCount(cursor);
    position = functions_.Position(cursor);
  });
  Stepper().ShowPosition(position, count);
  PersonShown(position);
}

// Past the last match comes the first again, and before the first the last.
void SearchWindow::StepMatch(int direction) {
  const auto place = PlaceAmongSeveralMatches();
  if (!place) return;
  const auto [position, count] = *place;
  const std::size_t next = direction > 0 ? (position + 1) % count : (position + count - 1) % count;
  RunStep([&] { functions_.MoveTo(CursorOf(*shownBox_), next); });
  ShowCurrentRow();
}

std::optional<SearchWindow::MatchPlace> SearchWindow::PlaceAmongSeveralMatches() {
  if (!shownBox_) return std::nullopt;
  const store::Cursor& cursor = CursorOf(*shownBox_);
  MatchPlace place;
  if (!RunStep([&] {
        place.count = functions_.RecordCount(cursor);
        place.position = functions_.Position(cursor);
      }) ||
      place.count < 2) {
    return std::nullopt;
  }
  return place;
}

}  // namespace window
