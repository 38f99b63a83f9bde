#include "window/layout/captioned_frame.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace window::layout {
namespace {

constexpr int kCaptionInset = 7;  // from the frame's side to the caption, in pixels

}  // namespace

CaptionedFrame::CaptionedFrame(const QString& caption, bool flat, QWidget* parent)
    : QGroupBox(caption, parent) {
  setFlat(flat);
  setFocusPolicy(Qt::NoFocus);
}

QRect CaptionedFrame::CaptionRect() const {
  if (title().isEmpty()) return {};
  const QFontMetrics metrics(font());
  const int width = std::min(metrics.horizontalAdvance(title()), this->width() - 2 * kCaptionInset);
  const int left =
      layoutDirection() == Qt::RightToLeft ? this->width() - kCaptionInset - width : kCaptionInset;
  return QRect(left, 0, width, metrics.height());
}

// The border runs through the middle of the caption's line.
int CaptionedFrame::BorderTop() const {
  return title().isEmpty() ? 0 : QFontMetrics(font()).height() / 2;
}

void CaptionedFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect box = rect().adjusted(0, BorderTop(), 0, 0);
  if (isFlat()) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
  } else {
    // Etched: a shadow line with a highlight line one pixel below and right.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(box.adjusted(0, 0, -2, -2));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(box.adjusted(1, 1, -1, -1));
  }
  const QRect caption = CaptionRect();
  if (caption.isEmpty()) return;
  painter.fillRect(caption, palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setLayoutDirection(layoutDirection());
  painter.drawText(
      caption, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine, title());
}

}  // namespace window::layout
