#include "window/layout/caption_label.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace window::layout {
namespace {

// Right-aligned on screen whatever the text's own direction: without
// AlignAbsolute a right-to-left widget would put Arabic text on the left.
constexpr Qt::Alignment kAlignment = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;

// The words of the menu are Qt's own, those its selectable labels use, so
// that Qt's translation (window/layout/qt_translation.h) puts them in Arabic.
QString QtMenuText(const char* source) {
  return QCoreApplication::translate("QWidgetTextControl", source);
}

QAction* AddMenuAction(QMenu& menu, const char* source, QKeySequence::StandardKey key) {
  QAction* action = menu.addAction(QtMenuText(source));
  action->setShortcut(key);
  action->setShortcutVisibleInContextMenu(true);
  return action;
}

bool IsLineBreak(QChar c) {
  return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

}  // namespace

CaptionLabel::CaptionLabel(const QString& caption, const QRect& place, QWidget* parent)
    : QLabel(parent), rightEdge_(place.x() + place.width()), top_(place.y()) {
  setTextFormat(Qt::PlainText);
  setAlignment(kAlignment);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(place);
  SetCaption(caption);
}

void CaptionLabel::SetCaption(const QString& caption) {
  QLabel::setText(caption);
  setAccessibleName(caption);
  selection_.Clear();
  FitToCaption();
  selection_.SetTexts(text(), ShownText());
  update();
}

void CaptionLabel::SetLeftToRight(bool leftToRight) {
  if (leftToRight) {
    setLayoutDirection(Qt::LeftToRight);
  } else {
    unsetLayoutDirection();
  }
  update();
}

void CaptionLabel::SetRightEdge(int x) {
  rightEdge_ = x;
  FitToCaption();
}

void CaptionLabel::SetLeftLimit(int x) {
  leftLimit_ = x;
  FitToCaption();
}

// The whole caption, blanks included, decides the width, as it does for the
// captions of the layout; the top stays and the height is one line.
void CaptionLabel::FitToCaption() {
  const QFontMetricsF metrics(font());
  // Rounded up: at a scale factor the text is laid out in fractions of a pixel.
  const int natural = int(std::ceil(metrics.horizontalAdvance(text())));
  const int width = std::clamp(natural, 0, std::max(0, rightEdge_ - leftLimit_));
  setGeometry(rightEdge_ - width, top_, width, int(std::ceil(metrics.height())));
  setToolTip(width < natural ? text() : QString());
}

QString CaptionLabel::ShownText() const {
  const QFontMetricsF metrics(font());
  if (metrics.horizontalAdvance(text()) <= width()) return text();
  return metrics.elidedText(text(), Qt::ElideRight, width());
}

// One line, as a label shows it: a line break inside a value shows as a
// blank (one character for one, so positions stay those of the shown text).
void CaptionLabel::LayOut(QTextLayout& layout) const {
  QString line = ShownText();
  std::replace_if(line.begin(), line.end(), IsLineBreak, QChar(u' '));
  layout.setText(line);
  QTextOption option(kAlignment & Qt::AlignHorizontal_Mask);
  option.setTextDirection(layoutDirection());
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.setFont(font());
  layout.beginLayout();
  QTextLine only = layout.createLine();
  if (only.isValid()) {
    only.setLineWidth(width());
    only.setPosition(QPointF(0, (height() - only.height()) / 2));
  }
  layout.endLayout();
}

int CaptionLabel::PositionAt(qreal x) const {
  QTextLayout layout;
  LayOut(layout);
  return layout.lineCount() > 0 ? layout.lineAt(0).xToCursor(x) : 0;
}

// Drawn here rather than by QLabel so that an elided caption keeps its whole
// text in text() and the direction is the label's own.
void CaptionLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  QTextLayout layout;
  LayOut(layout);
  QList<QTextLayout::FormatRange> selected;
  if (!selection_.IsEmpty()) {
    QTextLayout::FormatRange range;
    range.start = selection_.ShownStart();
    range.length = selection_.ShownLength();
    range.format.setBackground(palette().brush(QPalette::Active, QPalette::Highlight));
    range.format.setForeground(palette().brush(QPalette::Active, QPalette::HighlightedText));
    selected.append(range);
  }
  layout.draw(&painter, QPointF(0, 0), selected);
}

void CaptionLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    FitToCaption();
    selection_.SetTexts(text(), ShownText());
  }
}

void CaptionLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  selection_.SetTexts(text(), ShownText());
}

void CaptionLabel::SetSelectable(bool selectable) {
  selectable_ = selectable;
  // A click gives the focus, so that Ctrl+C reaches the label; Tab passes it by.
  setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
  if (selectable) {
    setCursor(Qt::IBeamCursor);
  } else {
    unsetCursor();
    selection_.Clear();
    update();
  }
}

void CaptionLabel::SelectAll() {
  selection_.SelectAll();
  update();
}

void CaptionLabel::Copy() const {
  if (!selection_.IsEmpty()) QGuiApplication::clipboard()->setText(selection_.SelectedText());
}

void CaptionLabel::mousePressEvent(QMouseEvent* event) {
  if (!selectable_ || event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  selection_.StartAt(PositionAt(event->position().x()));
  update();
}

void CaptionLabel::mouseMoveEvent(QMouseEvent* event) {
  if (!selectable_ || !(event->buttons() & Qt::LeftButton)) {
    QLabel::mouseMoveEvent(event);
    return;
  }
  selection_.ExtendTo(PositionAt(event->position().x()));
  update();
}

// As elsewhere on X11, what the mouse selected can be pasted with the
// middle button.
void CaptionLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (!selectable_ || event->button() != Qt::LeftButton) {
    QLabel::mouseReleaseEvent(event);
    return;
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!selection_.IsEmpty() && clipboard->supportsSelection())
    clipboard->setText(selection_.SelectedText(), QClipboard::Selection);
}

// A value is one thing to copy: a telephone number holds blanks, an
// organisation several words, so a double click takes it whole.
void CaptionLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!selectable_ || event->button() != Qt::LeftButton) {
    QLabel::mouseDoubleClickEvent(event);
    return;
  }
  SelectAll();
}

void CaptionLabel::keyPressEvent(QKeyEvent* event) {
  if (selectable_ && event->matches(QKeySequence::Copy)) {
    Copy();
  } else if (selectable_ && event->matches(QKeySequence::SelectAll)) {
    SelectAll();
  } else {
    QLabel::keyPressEvent(event);
  }
}

// Ctrl+C and Ctrl+A belong to the focused value before any shortcut of the
// window.
bool CaptionLabel::event(QEvent* event) {
  if (selectable_ && event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
      event->accept();
      return true;
    }
  }
  return QLabel::event(event);
}

// With nothing selected the menu selects the whole value first, so that
// Copy is there at once and the highlight shows what it copies.
void CaptionLabel::contextMenuEvent(QContextMenuEvent* event) {
  if (!selectable_) {
    QLabel::contextMenuEvent(event);
    return;
  }
  if (selection_.IsEmpty()) SelectAll();
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // In the window's reading order, also over a value that reads left to right.
  menu->setLayoutDirection(window()->layoutDirection());
  QAction* copyAction = AddMenuAction(*menu, "&Copy", QKeySequence::Copy);
  copyAction->setEnabled(!selection_.IsEmpty());
  connect(copyAction, &QAction::triggered, this, [this] { Copy(); });
  menu->addSeparator();
  connect(AddMenuAction(*menu, "Select All", QKeySequence::SelectAll), &QAction::triggered, this,
          [this] { SelectAll(); });
  menu->popup(event->globalPos());
}

// The selection goes with the focus, so that only one value shows one; it
// stays while the value's own menu or another window has the focus.
void CaptionLabel::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
    return;
  selection_.Clear();
  update();
}

}  // namespace window::layout
