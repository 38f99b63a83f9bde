/*
 * Draws a message as an amber box at the bottom of a label that may be much taller than the text.
 * The box is not stored: BoxRect measures it from the current text and button, and both painting
 * and the tooltip test ask for it again. LayOut serves measuring and drawing alike, so the two
 * break lines identically.
 */
#include "window/layout/notice.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextOption>
#include <QToolTip>
#include <algorithm>

#include "window/layout/appearance.h"

namespace window::layout {
namespace {

constexpr int kPadding = 6;                 // between the box's border and the text
const QColor kBoxBack(0xFF, 0xF3, 0xCD);    // light amber
const QColor kBoxBorder(0xB7, 0x79, 0x1F);  // dark amber
const QColor kText(0x3D, 0x2A, 0x00);       // near black, warm
constexpr char16_t kOpenCaption[] = u"فتح ملف الدليل…";

}  // namespace

NoticeLabel::NoticeLabel(const QRect& area, QWidget* parent)
    : QLabel(parent), openButton_(new QPushButton(QString::fromUtf16(kOpenCaption), this)) {
  openButton_->setObjectName(QStringLiteral("OpenDirectory"));
  openButton_->setFocusPolicy(Qt::NoFocus);
  openButton_->setToolTip(QStringLiteral("Ctrl+O"));
  openButton_->hide();
  setObjectName(QStringLiteral("Notice"));
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignBottom);
  setFocusPolicy(Qt::NoFocus);
  QFont font = SearchFont();
  font.setPixelSize(12);  // a little larger than the captions: it has to be read
  setFont(font);
  setGeometry(area);
}

void NoticeLabel::LayOut(QTextLayout& layout) const {
  QTextOption option(Qt::AlignRight | Qt::AlignAbsolute);
  option.setTextDirection(layoutDirection());
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.setFont(font());
  // The padding comes off both sides, so a label 300 wide gives lines of 288; paintEvent adds the
  // left padding back when it draws.
  const qreal lineWidth = width() - 2 * kPadding;
  qreal y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(lineWidth);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
}

// A text layout breaks lines only at a line separator, not at "\n".
QString NoticeLabel::ShownText() const {
  QString shown = text();
  return shown.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
}

QRect NoticeLabel::BoxRect() const {
  if (text().isEmpty()) return {};
  QTextLayout layout(ShownText());
  LayOut(layout);
  // isVisibleTo ignores whether the label itself is on screen, so the button's room is counted
  // even before the window shows.
  const int button =
      openButton_->isVisibleTo(this) ? openButton_->sizeHint().height() + kPadding : 0;
  // With a label 200 high, text 30 high and a button 24 high, this is 30 + (24 + 6) + 12 = 72, so
  // the box starts at 128. Text too long for the label is capped at the label's height.
  const int height =
      std::min(this->height(), int(layout.boundingRect().height()) + button + 2 * kPadding);
  return QRect(0, this->height() - height, width(), height);
}

void NoticeLabel::ShowOpenButton(bool shown) {
  openButton_->setVisible(shown);
  PlaceOpenButton();
  // The button's row changes the box's height, so the box has to be painted again.
  update();
}

void NoticeLabel::PlaceOpenButton() {
  const QSize size = openButton_->sizeHint();
  openButton_->setGeometry(kPadding, height() - kPadding - size.height(), size.width(),
                           size.height());
}

void NoticeLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  PlaceOpenButton();  // at the bottom, where the box ends whatever its text
}

bool NoticeLabel::event(QEvent* event) {
  // Returning true keeps QLabel from showing its tip. With no text the box is empty and contains
  // no point.
  if (event->type() == QEvent::ToolTip &&
      !BoxRect().contains(static_cast<QHelpEvent*>(event)->pos())) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QLabel::event(event);
}

void NoticeLabel::paintEvent(QPaintEvent*) {
  const QRect box = BoxRect();
  if (box.isEmpty()) return;
  QPainter painter(this);
  painter.setPen(kBoxBorder);
  painter.setBrush(kBoxBack);
  // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle.
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  painter.setPen(kText);
  QTextLayout layout(ShownText());
  LayOut(layout);
  // Keeps the lines of a capped text off the border.
  painter.setClipRect(box.adjusted(1, 1, -1, -1));
  layout.draw(&painter, QPointF(kPadding, box.top() + kPadding));
}

}  // namespace window::layout
