#include "window/caption_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace window {
namespace {

// Right-aligned on screen whatever the text's own direction: without
// AlignAbsolute a right-to-left widget would put Arabic text on the left.
constexpr Qt::Alignment kAlignment = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;

}  // namespace

CaptionLabel::CaptionLabel(const QString& caption, const QRect& place, QWidget* parent)
    : QLabel(parent), rightEdge_(place.x() + place.width()), top_(place.y()) {
  setTextFormat(Qt::PlainText);
  setAlignment(kAlignment);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(place);
  setCaption(caption);
}

void CaptionLabel::setCaption(const QString& caption) {
  QLabel::setText(caption);
  setAccessibleName(caption);
  fitToCaption();
  update();
}

void CaptionLabel::setLeftToRight(bool leftToRight) {
  if (leftToRight) {
    setLayoutDirection(Qt::LeftToRight);
  } else {
    unsetLayoutDirection();
  }
  update();
}

void CaptionLabel::setRightEdge(int x) {
  rightEdge_ = x;
  fitToCaption();
}

void CaptionLabel::setLeftLimit(int x) {
  leftLimit_ = x;
  fitToCaption();
}

// The whole caption, blanks included, decides the width, as it does for the
// captions of the layout; the top stays and the height is one line.
void CaptionLabel::fitToCaption() {
  const QFontMetricsF metrics(font());
  // Rounded up: at a scale factor the text is laid out in fractions of a pixel.
  const int natural = int(std::ceil(metrics.horizontalAdvance(text())));
  const int width = std::clamp(natural, 0, std::max(0, rightEdge_ - leftLimit_));
  setGeometry(rightEdge_ - width, top_, width, int(std::ceil(metrics.height())));
  setToolTip(width < natural ? text() : QString());
}

QString CaptionLabel::shownText() const {
  const QFontMetricsF metrics(font());
  if (metrics.horizontalAdvance(text()) <= width()) return text();
  return metrics.elidedText(text(), Qt::ElideRight, width());
}

// Drawn here rather than by QLabel so that an elided caption keeps its whole
// text in text() and the direction is the label's own.
void CaptionLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setLayoutDirection(layoutDirection());
  painter.setFont(font());
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  painter.drawText(rect(), int(kAlignment) | Qt::TextSingleLine, shownText());
}

void CaptionLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) fitToCaption();
}

}  // namespace window
