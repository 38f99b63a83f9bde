#include "window/matches/match_list.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "background/run_in_background.h"
#include "window/layout/appearance.h"

namespace window::matches {

namespace {

const QString kListName = QStringLiteral("قائمة المطابقات");

constexpr int kShownRows = 12;      // the list's height, in rows, at most
constexpr int kMeasuredTexts = 24;  // a column's longest values measured for its width
// Rows looked at for the widths while the list opens; all of them are
// looked at afterwards, off the window's thread.
constexpr std::size_t kSampledRows = 2'000;
constexpr int kWidestColumn = 320;    // pixels: a longer value shows elided, whole in its tip
constexpr int kNarrowestColumn = 40;  // pixels
constexpr int kCellPadding = 14;      // pixels around a cell's text

// Left-to-right values (telephone numbers, e-mail addresses) are laid out as
// one left-to-right run, still on the right of their cell: "+966 50 …"
// keeps its "+" in front.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (MatchListModel::LeftToRight(std::size_t(index.column())))
      option->direction = Qt::LeftToRight;
  }
};

QString CountText(int rows) {
  return QStringLiteral("%1: %2").arg(
      kListName, QLocale(QLocale::Arabic, QLocale::SaudiArabia).toString(rows));
}

}  // namespace

MatchList::MatchList(QWidget& window)
    : QFrame(&window, Qt::Popup), window_(window), table_(new QTableView(this)) {
  setObjectName(QStringLiteral("MatchList"));
  setAccessibleName(kListName);
  setFrameShape(QFrame::StyledPanel);
  setLayoutDirection(Qt::RightToLeft);
  setFont(layout::SearchFont());
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(1, 1, 1, 1);
  column->addWidget(table_);

  table_->setObjectName(QStringLiteral("MatchTable"));
  table_->setAccessibleName(kListName);
  table_->setItemDelegate(new CellDelegate(table_));
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->setTextElideMode(Qt::ElideLeft);
  table_->setCornerButtonEnabled(false);
  table_->setTabKeyNavigation(false);
  // Every row one line high, set rather than measured: nothing is measured
  // row by row, whatever the number of rows.
  QHeaderView& rows = *table_->verticalHeader();
  rows.hide();
  rows.setSectionResizeMode(QHeaderView::Fixed);
  rows.setDefaultSectionSize(table_->fontMetrics().height() + 6);
  QHeaderView& columns = *table_->horizontalHeader();
  columns.setSectionResizeMode(QHeaderView::Interactive);
  columns.setStretchLastSection(true);
  columns.setHighlightSections(false);
  columns.setSectionsClickable(false);
  table_->installEventFilter(this);
  connect(table_, &QTableView::activated, this, &MatchList::Choose);
  connect(table_, &QTableView::clicked, this, &MatchList::Choose);
}

void MatchList::Open(MatchListModel::Columns columns, std::size_t current) {
  ++opened_;
  MatchListModel* old = model_;
  model_ = new MatchListModel(std::move(columns), current, this);
  table_->setModel(model_);
  delete old;
  table_->setAccessibleDescription(CountText(model_->rowCount()));
  const auto rows = std::size_t(model_->rowCount());
  const std::size_t step = rows / kSampledRows + 1;
  FitColumns(FindLongestValues(model_->TextColumns(), kMeasuredTexts, step));
  if (step > 1) FitColumnsToAllRows();
  PlaceUnderWindow();
  show();
  table_->setFocus(Qt::PopupFocusReason);
  MarkCurrent(current);
}

void MatchList::MarkCurrent(std::size_t row) {
  if (!model_ || row >= std::size_t(model_->rowCount())) return;
  model_->MarkCurrent(row);
  const QModelIndex at = model_->index(
      int(row), table_->currentIndex().isValid() ? table_->currentIndex().column() : 0);
  table_->selectionModel()->setCurrentIndex(
      at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  table_->scrollTo(at, QAbstractItemView::EnsureVisible);
}

// A hundred thousand rows take longer to go through than the list may take
// to open: the widths of a sample first, then of every row once known.
void MatchList::FitColumnsToAllRows() {
  background::RunThen(
      [columns = model_->TextColumns()] { return FindLongestValues(columns, kMeasuredTexts, 1); },
      *this,
      [this, opened = opened_](const LongestValues& longest) {
        if (opened == opened_ && model_) FitColumns(longest);
      },
      background::Priority::AsTheWindow, background::NoThread::Skip);
}

// Each column as wide as its longest values in the bold of the marked row,
// measured on the few longest (by length) rather than on every row.
void MatchList::FitColumns(const LongestValues& longest) {
  QFont bold = font();
  bold.setBold(true);
  const QFontMetricsF metrics(bold);
  const QFontMetricsF header(table_->horizontalHeader()->font());
  for (int column = 0; column < model_->columnCount(); ++column) {
    qreal widest = header.horizontalAdvance(
        model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    for (const QString& text : longest.at(std::size_t(column)))
      widest = std::max(widest, metrics.horizontalAdvance(text));
    const int width = int(std::ceil(widest)) + kCellPadding;
    table_->horizontalHeader()->resizeSection(column,
                                              std::clamp(width, kNarrowestColumn, kWidestColumn));
  }
}

// As wide as the window, right under it; above it where the screen has no
// room below, and over its lower part where it has none either.
void MatchList::PlaceUnderWindow() {
  const int rows = std::min(model_->rowCount(), kShownRows);
  const int height = table_->horizontalHeader()->sizeHint().height() +
                     rows * table_->verticalHeader()->defaultSectionSize() +
                     2 * table_->frameWidth() + 2 * 1 +
                     table_->horizontalScrollBar()->sizeHint().height();
  const QRect outer = window_.frameGeometry();
  QRect place(outer.left(), outer.bottom() + 1, outer.width(), height);
  if (const QScreen* screen = window_.screen()) {
    const QRect room = screen->availableGeometry();
    if (place.bottom() > room.bottom()) place.moveBottom(outer.top() - 1);
    if (place.top() < room.top()) place.moveBottom(room.bottom());
  }
  setGeometry(place);
}

void MatchList::Choose(const QModelIndex& index) {
  if (index.isValid()) emit Chosen(std::size_t(index.row()));
}

bool MatchList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

void MatchList::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  emit Closed();
}

}  // namespace window::matches
