// A label that sizes itself to its caption, the way the window's field
// captions and value labels do: right-aligned, its right edge and top staying
// where the layout put them, so a longer caption grows leftwards.
#pragma once

#include <QLabel>
#include <QList>
#include <QPoint>
#include <QTimer>

#include "window/layout/elided_selection.h"

class QAction;
class QTextLayout;

namespace window::layout {

class CaptionLabel : public QLabel {
  Q_OBJECT

 public:
  // `place` is the label's place in its parent as laid out; its right edge
  // and top are kept from then on.
  CaptionLabel(const QString& caption, const QRect& place, QWidget* parent);

  // Shows `caption` exactly as given: plain text, an "&" is an "&".
  // Resizes the label to the caption, keeps its right edge, and makes the
  // caption what a screen reader reads out for this label.
  void SetCaption(const QString& caption);
  // Same as setCaption: every caption change through a CaptionLabel resizes it.
  void setText(const QString& caption) { SetCaption(caption); }
  QString Caption() const { return text(); }

  // A value label showing `mark` where its column holds no value: the mark
  // is shown but is not a value, so nothing copies it.
  void ShowNoValue(const QString& mark);
  bool HoldsValue() const { return holdsValue_; }

  // Values that read left to right (e-mail addresses, telephone numbers) are
  // laid out as one left-to-right run, still aligned right, so that
  // "+966 50 123 4567" keeps its "+" in front.
  void SetLeftToRight(bool leftToRight);
  bool isLeftToRight() const { return layoutDirection() == Qt::LeftToRight; }

  // The label never extends left of `x` (in its parent): a caption wider than
  // the room left is shown elided ("…"), its whole text kept in text(), the
  // accessible name and the tooltip.
  void SetLeftLimit(int x);
  int LeftLimit() const { return leftLimit_; }
  int RightEdge() const { return rightEdge_; }
  // Moves the edge the label keeps to `x` (in its parent).
  void SetRightEdge(int x);

  // Lets the user select the caption with the mouse and copy it, with
  // Ctrl+C or the right-click menu. The label then takes the focus on a
  // click, so that Ctrl+C reaches it, and never on Tab.
  void SetSelectable(bool selectable);
  bool IsSelectable() const { return selectable_; }
  // The part of the whole caption that is selected; where the selection
  // covers the "…" of an elided caption, it runs on to the caption's end.
  QString selectedText() const { return selection_.SelectedText(); }

  // More entries for the right-click menu, below its own Copy and Select
  // All; the actions belong to the caller.
  void SetMenuActions(QList<QAction*> actions);
  // While `action` is enabled and visible the caption shows as a link, and a click on it
  // (not a drag, nor a double click, which still select) triggers it.
  void SetLinkAction(QAction* action);
  bool ShowsLink() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void FitToCaption();
  QString ShownText() const;
  // The shown text as one line in the label, the way it is drawn.
  void LayOut(QTextLayout& layout) const;
  // The position in the shown text nearest to `x`.
  int PositionAt(qreal x) const;
  void SelectAll();
  void Copy() const;
  void SelectionChanged();
  void LinkChanged();

  static constexpr int kNoPress = -1;

  int rightEdge_;
  int top_;
  int leftLimit_ = 0;
  bool selectable_ = false;
  bool holdsValue_ = true;
  ElidedSelection selection_;
  QList<QAction*> menuActions_;
  QAction* linkAction_ = nullptr;
  QPoint pressedAt_{kNoPress, kNoPress};
  // A click on a link waits out the double-click time: a double click
  // selects the value instead.
  QTimer linkClick_;
};

}  // namespace window::layout
