// The list of matches: every person the lookup on show found, opened from a
// search box with Ctrl+L or with a click on the count ("٢ من ٣٠"); the row
// chosen in it is shown in the details, and the count follows.
#include <QAction>
#include <QComboBox>
#include <QKeySequence>

#include "window/details/details_actions.h"
#include "window/layout/match_stepper.h"
#include "window/matches/match_list.h"
#include "window/run_step.h"
#include "window/search_window.h"
#include "window/toolkit/search_box.h"

namespace window {

void SearchWindow::SetUpMatchList() {
  matchList_ = new matches::MatchList(*this);
  // A key of the window, so that it works from each box: Ctrl+L types
  // nothing in a box and is no shortcut of the box's own.
  auto* open = new QAction(QStringLiteral("قائمة المطابقات"), this);
  open->setObjectName(QStringLiteral("ShowMatches"));
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  open->setShortcutContext(Qt::WindowShortcut);
  connect(open, &QAction::triggered, this, &SearchWindow::ShowMatchList);
  addAction(open);
  connect(&Stepper(), &layout::MatchStepper::ListAsked, this, &SearchWindow::ShowMatchList);
  connect(matchList_, &matches::MatchList::Chosen, this, &SearchWindow::ShowChosenMatch);
  // Closed, the list gives the focus back to the box whose matches it
  // listed.
  connect(matchList_, &matches::MatchList::Closed, this, [this] {
    if (shownBox_) Box(*shownBox_).Combo().setFocus(Qt::OtherFocusReason);
  });
}

void SearchWindow::ShowMatchList() {
  const auto place = PlaceAmongSeveralMatches();
  if (!place) return;
  const store::Cursor& cursor = CursorOf(*shownBox_);
  matches::MatchListModel::Columns columns;
  for (std::size_t i = 0; i < matches::kMatchColumns.size(); ++i) {
    const auto* label =
        std::ranges::find(kValueLabels, matches::kMatchColumns[i], &ValueLabelRow::label);
    // A column the table lacks stays empty.
    RunStep([&] { columns[i] = functions_.ColumnTexts(cursor, label->column); });
  }
  matchList_->Open(std::move(columns), place->position);
}

// The list holds the rows the cursor held when it opened; a lookup since
// (none can run while the list has the keyboard) would have other rows.
void SearchWindow::ShowChosenMatch(std::size_t row) {
  if (!shownBox_ || !matchList_->Model()) return;
  store::Cursor& cursor = CursorOf(*shownBox_);
  std::size_t count = 0;
  RunStep([&] { count = functions_.RecordCount(cursor); });
  if (count != std::size_t(matchList_->Model()->rowCount()) || row >= count) return;
  RunStep([&] { functions_.MoveTo(cursor, row); });
  ShowCurrentRow();
}

void SearchWindow::PersonShown(std::size_t position) {
  details_->PersonShown();
  if (matchList_->isVisible()) matchList_->MarkCurrent(position);
}

}  // namespace window
