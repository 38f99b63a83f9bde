// The drop-down list of a search box: rows of one height, placed by
// arithmetic. Qt's list view lays its rows out one by one even when they
// are all of one height, and keeps where each one goes (8 MB for a million
// entries, for each list once shown); this one keeps nothing per row. It is
// a QListView still, so that styles and accessibility take it for one.
#pragma once

#include <QListView>

namespace window::toolkit {

class UniformListView : public QListView {
  Q_OBJECT

 public:
  explicit UniformListView(QWidget* parent = nullptr);

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void doItemsLayout() override;
  void reset() override;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void paintEvent(QPaintEvent* event) override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  QSize viewportSizeHint() const override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;

 private:
  int RowCount() const;
  QModelIndex Row(int row) const;
  // The row at height `y` of the whole list, clamped to the rows there are.
  int RowAtHeight(qint64 y) const;
  // Every row is as high as the first (the entries are one line of text),
  // measured when first asked for after the rows or their font change.
  int RowHeight() const;

  mutable int rowHeight_ = 0;
};

}  // namespace window::toolkit
