#include "window/layout/caption_label.h"

#include <QAction>
#include <QApplication>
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
  linkClick_.setSingleShot(true);
  linkClick_.setInterval(QApplication::doubleClickInterval());
  connect(&linkClick_, &QTimer::timeout, this, [this] {
    if (ShowsLink()) linkAction_->trigger();
  });
}

void CaptionLabel::SetCaption(const QString& caption) {
  holdsValue_ = true;
  QLabel::setText(caption);
  setAccessibleName(caption);
  selection_.Clear();
  FitToCaption();
  selection_.SetTexts(text(), ShownText());
  LinkChanged();
}

void CaptionLabel::ShowNoValue(const QString& mark) {
  SetCaption(mark);
  holdsValue_ = false;
  LinkChanged();
}

void CaptionLabel::SetMenuActions(QList<QAction*> actions) {
  menuActions_ = std::move(actions);
}

void CaptionLabel::SetLinkAction(QAction* action) {
  if (linkAction_) disconnect(linkAction_, nullptr, this, nullptr);
  linkAction_ = action;
  if (linkAction_) connect(linkAction_, &QAction::changed, this, &CaptionLabel::LinkChanged);
  LinkChanged();
}

bool CaptionLabel::ShowsLink() const {
  return linkAction_ && linkAction_->isEnabled() && linkAction_->isVisible() && holdsValue_;
}

// A link is drawn underlined in the link colour, with the hand pointer.
void CaptionLabel::LinkChanged() {
  if (font().underline() != ShowsLink()) {
    QFont underlined = font();
    underlined.setUnderline(ShowsLink());
    setFont(underlined);
  }
  if (selectable_) setCursor(ShowsLink() ? Qt::PointingHandCursor : Qt::IBeamCursor);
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
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(palette().color(group, ShowsLink() ? QPalette::Link : foregroundRole()));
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
    setCursor(ShowsLink() ? Qt::PointingHandCursor : Qt::IBeamCursor);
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
  if (holdsValue_ && !selection_.IsEmpty())
    QGuiApplication::clipboard()->setText(selection_.SelectedText());
}

void CaptionLabel::mousePressEvent(QMouseEvent* event) {
  if (!selectable_ || event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  selection_.StartAt(PositionAt(event->position().x()));
  pressedAt_ = event->position().toPoint();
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
  if (holdsValue_ && !selection_.IsEmpty() && clipboard->supportsSelection())
    clipboard->setText(selection_.SelectedText(), QClipboard::Selection);
  const bool clicked = selection_.IsEmpty() && pressedAt_.x() != kNoPress &&
                       (event->position().toPoint() - pressedAt_).manhattanLength() <
                           QApplication::startDragDistance();
  pressedAt_ = {kNoPress, kNoPress};
  if (clicked && ShowsLink()) linkClick_.start();
}

// A value is one thing to copy: a telephone number holds blanks, an
// organisation several words, so a double click takes it whole.
void CaptionLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!selectable_ || event->button() != Qt::LeftButton) {
    QLabel::mouseDoubleClickEvent(event);
    return;
  }
  linkClick_.stop();
  pressedAt_ = {kNoPress, kNoPress};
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
  copyAction->setEnabled(holdsValue_ && !selection_.IsEmpty());
  connect(copyAction, &QAction::triggered, this, [this] { Copy(); });
  menu->addSeparator();
  connect(AddMenuAction(*menu, "Select All", QKeySequence::SelectAll), &QAction::triggered, this,
          [this] { SelectAll(); });
  if (!menuActions_.isEmpty()) {
    menu->addSeparator();
    // (QMenu leaves out those made invisible: a call where nothing calls.)
    menu->addActions(menuActions_);
  }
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
