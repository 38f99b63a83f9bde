/*
 * Shows a one-column list whose rows share one height, so that a row's place is found by
 * multiplying and the row at a place by dividing, without visiting the other rows. The height is
 * measured when first needed and kept until a reset, an insertion or a new layout drops it.
 * Heights counted from the top of the list are 64-bit, since rows times height can outgrow an int;
 * subtracting the scroll bar's value, in pixels, turns them into viewport positions. Painting,
 * selecting, hit-testing and scrolling rest on this arithmetic.
 */
#include "window/toolkit/uniform_list_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <limits>

namespace window::toolkit {

UniformListView::UniformListView(QWidget* parent) : QListView(parent) {
  setUniformItemSizes(true);
  // The scroll bar counts pixels, not rows: verticalOffset returns its value unscaled and
  // updateGeometries sets its range to match.
  setVerticalScrollMode(ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int UniformListView::RowCount() const {
  return model() ? model()->rowCount(rootIndex()) : 0;
}

QModelIndex UniformListView::Row(int row) const {
  if (!model() || row < 0 || row >= RowCount()) return {};
  return model()->index(row, modelColumn(), rootIndex());
}

// Takes y from the top of the list, not of the viewport, and clamps to an existing row: with 100
// rows of 20 pixels, y = 2500 gives 125, hence row 99. An empty list gives 0, which is no row, so
// callers check for rows first.
int UniformListView::RowAtHeight(qint64 y) const {
  const qint64 row = y / RowHeight();
  return static_cast<int>(std::clamp<qint64>(row, 0, std::max(0, RowCount() - 1)));
}

int UniformListView::RowHeight() const {
  // 0 stands for not yet measured. An empty list falls back on the font's height, and the result
  // is at least 1 because other methods divide by it.
  if (rowHeight_ == 0) {
    const QModelIndex first = Row(0);
    const int height = first.isValid() ? sizeHintForIndex(first).height() : 0;
    rowHeight_ = std::max(1, height > 0 ? height : fontMetrics().height());
  }
  return rowHeight_;
}

void UniformListView::reset() {
  rowHeight_ = 0;
  QListView::reset();
}

void UniformListView::rowsInserted(const QModelIndex& parent, int start, int end) {
  // The height kept so far may be the font's, taken while the list was empty.
  rowHeight_ = 0;
  QListView::rowsInserted(parent, start, end);
}

QRect UniformListView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.parent() != rootIndex() || index.column() != modelColumn()) {
    return {};
  }
  const qint64 top = qint64{index.row()} * RowHeight() - verticalOffset();
  // A row too far away for an int gets an empty rectangle, not a wrapped position that could land
  // in view.
  if (top < std::numeric_limits<int>::min() || top > std::numeric_limits<int>::max()) return {};
  return {0, static_cast<int>(top), viewport()->width(), RowHeight()};
}

void UniformListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  const qint64 top = qint64{index.row()} * RowHeight();
  const qint64 bottom = top + RowHeight();
  const int visible = viewport()->height();
  qint64 value = verticalScrollBar()->value();
  // EnsureVisible moves as little as it can: in a 100-pixel viewport at value 0, row 7 of 20-pixel
  // rows spans 140 to 160, so the value becomes 60.
  switch (hint) {
    case EnsureVisible:
      if (top < value) {
        value = top;
      } else if (bottom > value + visible) {
        value = bottom - visible;
      }
      break;
    case PositionAtTop:
      value = top;
      break;
    case PositionAtBottom:
      value = bottom - visible;
      break;
    case PositionAtCenter:
      value = top - (visible - RowHeight()) / 2;
      break;
  }
  verticalScrollBar()->setValue(
      static_cast<int>(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max())));
}

QModelIndex UniformListView::indexAt(const QPoint& point) const {
  if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width()) return {};
  const qint64 y = qint64{point.y()} + verticalOffset();
  // Below the last row there is no entry, so this can't use RowAtHeight, which would clamp to the
  // last one.
  if (y >= qint64{RowCount()} * RowHeight()) return {};
  return Row(static_cast<int>(y / RowHeight()));
}

// No layout row by row: the rows' height is all there is to it.
void UniformListView::doItemsLayout() {
  // Dropped before the base call, which runs updateGeometries and so needs the new height.
  rowHeight_ = 0;
  // Past QListView's, which would lay out every row.
  QAbstractItemView::doItemsLayout();  // NOLINT(bugprone-parent-virtual-call)
}

QModelIndex UniformListView::moveCursor(CursorAction action, Qt::KeyboardModifiers /*modifiers*/) {
  const int rows = RowCount();
  if (rows == 0) return {};
  const QModelIndex current = currentIndex();
  // With no current row, -1 makes Down land on row 0; paging down counts from row 0 instead.
  const int row = current.isValid() ? current.row() : -1;
  const int page = std::max(1, viewport()->height() / RowHeight());
  switch (action) {
    case MoveUp:
    case MovePrevious:
      return Row(std::max(0, row - 1));
    case MoveDown:
    case MoveNext:
      return Row(std::min(rows - 1, row + 1));
    case MovePageUp:
      return Row(std::max(0, row - page));
    case MovePageDown:
      return Row(std::min(rows - 1, std::max(0, row) + page));
    case MoveHome:
      return Row(0);
    case MoveEnd:
      return Row(rows - 1);
    case MoveLeft:
    case MoveRight:
      break;
  }
  return current;
}

int UniformListView::horizontalOffset() const {
  return 0;
}

int UniformListView::verticalOffset() const {
  return verticalScrollBar()->value();
}

void UniformListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (!selectionModel()) return;
  const QRect rows = rect.normalized();
  // A rectangle wholly above the viewport or past the last row covers no row, but the command
  // still runs on an empty selection, so one that clears does clear.
  if (RowCount() == 0 || rows.bottom() < 0 ||
      qint64{rows.top()} + verticalOffset() >= qint64{RowCount()} * RowHeight()) {
    selectionModel()->select(QItemSelection(), command);
    return;
  }
  const int first = RowAtHeight(qint64{std::max(0, rows.top())} + verticalOffset());
  const int last = RowAtHeight(qint64{rows.bottom()} + verticalOffset());
  selectionModel()->select(QItemSelection(Row(first), Row(last)), command);
}

QRegion UniformListView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const QRect shown = viewport()->rect();
  for (const QItemSelectionRange& range : selection) {
    if (range.parent() != rootIndex()) continue;
    const QRect top = visualRect(Row(range.top()));
    const QRect bottom = visualRect(Row(range.bottom()));
    if (top.isNull() || bottom.isNull()) continue;
    // The rows of a range are contiguous, so its first and last rectangles span those between.
    region += top.united(bottom).intersected(shown);
  }
  return region;
}

// As QListView draws its rows, for those the event covers.
void UniformListView::paintEvent(QPaintEvent* event) {
  const int rows = RowCount();
  if (rows == 0 || !itemDelegate()) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QStyle::State state = option.state;
  const bool enabled = (state & QStyle::State_Enabled) != 0;
  const QModelIndex current = currentIndex();
  const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
  const QRect area = event->rect();
  // Partly covered rows count: at offset 50, an area from 0 to 99 over 20-pixel rows takes rows 2
  // to 7.
  const int first = RowAtHeight(qint64{area.top()} + verticalOffset());
  const int last = RowAtHeight(qint64{area.bottom()} + verticalOffset());
  QPainter painter(viewport());
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = Row(row);
    option.rect = visualRect(index);
    // One option serves every row, so the state starts afresh here, or a selected row's highlight
    // would carry over to the next.
    option.state = state;
    if (selectionModel() && selectionModel()->isSelected(index)) {
      option.state |= QStyle::State_Selected;
    }
    if (enabled) {
      const bool itemEnabled = (model()->flags(index) & Qt::ItemIsEnabled) != 0;
      if (!itemEnabled) option.state &= ~QStyle::State_Enabled;
      option.palette.setCurrentColorGroup(itemEnabled ? QPalette::Normal : QPalette::Disabled);
    }
    if (focus && index == current) option.state |= QStyle::State_HasFocus;
    itemDelegateForIndex(index)->paint(&painter, option, index);
  }
}

void UniformListView::updateGeometries() {
  const int visible = viewport()->height();
  const qint64 whole = qint64{RowCount()} * RowHeight();
  verticalScrollBar()->setSingleStep(RowHeight());
  verticalScrollBar()->setPageStep(visible);
  // The range ends where the last row meets the viewport's bottom: 100 rows of 20 pixels in 500
  // give 1500. A list that fits gives 0.
  verticalScrollBar()->setRange(
      0, static_cast<int>(std::clamp<qint64>(whole - visible, 0, std::numeric_limits<int>::max())));
  horizontalScrollBar()->setRange(0, 0);
  // Past QListView's, which sizes the scroll bars from its row-by-row layout.
  QAbstractItemView::updateGeometries();  // NOLINT(bugprone-parent-virtual-call)
}

// Past QListView's, which scrolls by its row-by-row layout.
void UniformListView::scrollContentsBy(int dx, int dy) {
  QAbstractItemView::scrollContentsBy(dx, dy);  // NOLINT(bugprone-parent-virtual-call)
}

QSize UniformListView::viewportSizeHint() const {
  const qint64 whole = qint64{RowCount()} * RowHeight();
  return {viewport()->width(),
          static_cast<int>(std::min<qint64>(whole, std::numeric_limits<int>::max()))};
}

}  // namespace window::toolkit
