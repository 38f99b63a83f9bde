// Dragging the details out of the window: a drag that starts on the details
// frame, off the values (a drag over a value selects in it), carries the
// person shown as text and as a contact card.
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

class QMimeData;
class QWidget;

namespace window::details {

class DetailsDrag : public QObject {
  Q_OBJECT

 public:
  // `person` gives what a drag carries, or nullptr when nobody is shown.
  DetailsDrag(QWidget& frame, std::function<std::unique_ptr<QMimeData>()> person);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& frame_;
  std::function<std::unique_ptr<QMimeData>()> person_;
  std::optional<QPoint> pressedAt_;
};

}  // namespace window::details
