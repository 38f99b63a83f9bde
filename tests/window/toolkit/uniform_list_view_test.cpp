// The search boxes' drop-down list places its rows by arithmetic: where a
// row is drawn, which row a point falls on, the keys that move through it
// and a rubber band's selection must agree with one another on a long list,
// at its start, its middle and its end, as Qt's own list view's do.
#include "window/toolkit/uniform_list_view.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

namespace window::toolkit {
namespace {

class UniformListViewTest : public ::testing::Test {
 protected:
  UniformListViewTest() {
    QStringList rows;
    for (int row = 0; row < kRows; ++row) rows << QStringLiteral("entry %1").arg(row);
    model_.setStringList(rows);
    view_.setModel(&model_);
    view_.resize(200, 300);
    view_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view_));
  }

  static constexpr int kRows = 100'000;
  QStringListModel model_;
  UniformListView view_;
};

TEST_F(UniformListViewTest, EachRowIsWhereItIsDrawnAndBackWherever) {
  for (const int row : {0, 1, 4'999, 50'000, kRows - 2, kRows - 1}) {
    SCOPED_TRACE(row);
    const QModelIndex index = model_.index(row);
    view_.scrollTo(index, QAbstractItemView::PositionAtCenter);
    const QRect rect = view_.visualRect(index);
    ASSERT_TRUE(view_.viewport()->rect().intersects(rect));
    EXPECT_EQ(view_.indexAt(rect.center()), index);
    EXPECT_EQ(view_.indexAt(rect.topLeft()), index);
    EXPECT_EQ(rect.height(), view_.visualRect(model_.index(0)).height());
  }
  // Past the last row and outside the rows' width: no row.
  view_.scrollTo(model_.index(kRows - 1), QAbstractItemView::PositionAtTop);
  const QRect last = view_.visualRect(model_.index(kRows - 1));
  EXPECT_FALSE(view_.indexAt(last.bottomLeft() + QPoint(0, 2)).isValid());
  EXPECT_FALSE(view_.indexAt(QPoint(-1, last.center().y())).isValid());
}

TEST_F(UniformListViewTest, KeysMoveByRowAndByPageAndStopAtTheEnds) {
  view_.setFocus();
  view_.setCurrentIndex(model_.index(10));
  QTest::keyClick(&view_, Qt::Key_Down);
  EXPECT_EQ(view_.currentIndex().row(), 11);
  QTest::keyClick(&view_, Qt::Key_Up);
  QTest::keyClick(&view_, Qt::Key_Up);
  EXPECT_EQ(view_.currentIndex().row(), 9);
  const int page = view_.viewport()->height() / view_.visualRect(model_.index(0)).height();
  QTest::keyClick(&view_, Qt::Key_PageDown);
  EXPECT_EQ(view_.currentIndex().row(), 9 + page);
  QTest::keyClick(&view_, Qt::Key_End);
  EXPECT_EQ(view_.currentIndex().row(), kRows - 1);
  EXPECT_TRUE(view_.viewport()->rect().contains(view_.visualRect(view_.currentIndex())));
  QTest::keyClick(&view_, Qt::Key_Down);
  EXPECT_EQ(view_.currentIndex().row(), kRows - 1);
  QTest::keyClick(&view_, Qt::Key_Home);
  EXPECT_EQ(view_.currentIndex().row(), 0);
  EXPECT_EQ(view_.verticalScrollBar()->value(), 0);
  QTest::keyClick(&view_, Qt::Key_PageUp);
  EXPECT_EQ(view_.currentIndex().row(), 0);
}

TEST_F(UniformListViewTest, AClickSelectsTheRowUnderIt) {
  view_.scrollTo(model_.index(70'000), QAbstractItemView::PositionAtTop);
  const QModelIndex below = model_.index(70'002);
  QTest::mouseClick(view_.viewport(), Qt::LeftButton, {}, view_.visualRect(below).center());
  EXPECT_EQ(view_.currentIndex(), below);
  ASSERT_EQ(view_.selectionModel()->selectedIndexes().size(), 1);
  EXPECT_EQ(view_.selectionModel()->selectedIndexes().front(), below);
}

}  // namespace
}  // namespace window::toolkit
