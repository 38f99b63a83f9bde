/*
 * Watches the mouse on the frame and turns a left press followed by enough movement into a copy
 * drag. The press position is the only state: set by a left press, cleared by a release or by the
 * start of a drag. Presses and releases are passed on; only the move that ran a drag is consumed.
 */
#include "window/details/details_drag.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace window::details {

DetailsDrag::DetailsDrag(QWidget& frame, std::function<std::unique_ptr<QMimeData>()> person)
    : QObject(&frame), frame_(frame), person_(std::move(person)) {
  frame_.installEventFilter(this);
  frame_.setCursor(Qt::OpenHandCursor);
}

// The frame sees the presses its captions leave to it; the values take
// theirs themselves.
bool DetailsDrag::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &frame_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* press = static_cast<QMouseEvent*>(event);
      if (press->button() == Qt::LeftButton) pressedAt_ = press->position().toPoint();
      return false;
    }
    case QEvent::MouseButtonRelease:
      pressedAt_.reset();
      return false;
    case QEvent::MouseMove: {
      const auto* move = static_cast<QMouseEvent*>(event);
      // Small movements are left alone, so a slightly unsteady click does not become a drag.
      if (!pressedAt_ || !(move->buttons() & Qt::LeftButton) ||
          (move->position().toPoint() - *pressedAt_).manhattanLength() <
              QApplication::startDragDistance()) {
        return false;
      }
      // Cleared before exec, which runs its own event loop and may swallow the release; one press
      // thus starts at most one drag.
      pressedAt_.reset();
      std::unique_ptr<QMimeData> data = person_();
      if (!data) return false;
      auto* drag = new QDrag(&frame_);
      drag->setMimeData(data.release());
      drag->exec(Qt::CopyAction);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace window::details
