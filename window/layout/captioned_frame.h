// A frame of the Search window: a box with an optional caption set into its
// top border, drawn either flat (a plain one-line border in the text colour)
// or three-dimensional (an etched line). The caption is drawn in the frame's
// text colour on its background, at the reading start of the top border:
// the right end in a right-to-left window.
#pragma once

#include <QGroupBox>

namespace window::layout {

class CaptionedFrame : public QGroupBox {
  Q_OBJECT

 public:
  CaptionedFrame(const QString& caption, bool flat, QWidget* parent);

  // Where the caption is drawn, in the frame's own coordinates.
  QRect CaptionRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int BorderTop() const;
};

}  // namespace window::layout
