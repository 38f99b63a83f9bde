#include "window/layout/match_stepper.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QToolButton>

#include "window/layout/appearance.h"
#include "window/layout/caption_label.h"

namespace window::layout {

namespace {

const QString kListTip = QStringLiteral("قائمة المطابقات (Ctrl+L)");

}  // namespace

QString MatchPositionText(std::size_t shown, std::size_t count) {
  const QLocale arabic(QLocale::Arabic, QLocale::SaudiArabia);
  return QStringLiteral("%1 من %2")
      .arg(arabic.toString(qulonglong(shown) + 1), arabic.toString(qulonglong(count)));
}

MatchStepper::MatchStepper(CaptionLabel& beside, int gap)
    : QWidget(beside.parentWidget()),
      beside_(beside),
      gap_(gap),
      besideLeftLimit_(beside.LeftLimit()),
      position_(new QToolButton(this)) {
  setObjectName(QStringLiteral("MatchStepper"));
  setFocusPolicy(Qt::NoFocus);
  setLayoutDirection(Qt::RightToLeft);
  // In the system's text colour: the dark red of the frame is the values'.
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
  palette.setColor(QPalette::ButtonText, QApplication::palette().color(QPalette::ButtonText));
  setPalette(palette);
  // The count is a flat button: it reads as text and, under the mouse,
  // shows that a click opens the list of the matches.
  position_->setObjectName(QStringLiteral("MatchPosition"));
  position_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  position_->setAutoRaise(true);
  position_->setFocusPolicy(Qt::NoFocus);
  position_->setFont(SearchFont());
  position_->setToolTip(kListTip);
  connect(position_, &QToolButton::clicked, this, &MatchStepper::ListAsked);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  row->setSizeConstraint(QLayout::SetNoConstraint);
  // Right to left: the previous match on the right, the next on the left.
  row->addWidget(MakeButton(Qt::RightArrow, QStringLiteral("السابق (Shift+F3)"), -1));
  row->addWidget(position_, 1);
  row->addWidget(MakeButton(Qt::LeftArrow, QStringLiteral("التالي (F3)"), +1));
  hide();
}

QToolButton* MatchStepper::MakeButton(Qt::ArrowType arrow, const QString& tip, int direction) {
  auto* button = new QToolButton(this);
  button->setObjectName(direction > 0 ? QStringLiteral("NextMatch")
                                      : QStringLiteral("PreviousMatch"));
  button->setArrowType(arrow);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  connect(button, &QToolButton::clicked, this, [this, direction] { emit Stepped(direction); });
  return button;
}

void MatchStepper::ShowPosition(std::size_t shown, std::size_t count) {
  if (count < 2) {
    position_->setText({});
    hide();
    beside_.SetLeftLimit(besideLeftLimit_);
    return;
  }
  position_->setText(MatchPositionText(shown, count));
  position_->setAccessibleName(position_->text() + QStringLiteral("، ") + kListTip);
  setAccessibleName(position_->text());
  FitToCount();
  show();
  beside_.SetLeftLimit(geometry().right() + 1 + gap_);
}

// As wide as the count and its buttons need, whatever the count: a hundred
// million is "١٠٠٬٠٠٠٬٠٠٠ من ١٠٠٬٠٠٠٬٠٠٠".
void MatchStepper::FitToCount() {
  layout()->invalidate();
  resize(layout()->sizeHint().width(), height());
  layout()->activate();
}

// Asks isHidden() rather than isVisible(): after show() it is false even if the window itself is
// not on screen yet.
QString MatchStepper::PositionText() const {
  return isHidden() ? QString() : position_->text();
}

}  // namespace window::layout
