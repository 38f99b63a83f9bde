// The notice of the Search window: a short Arabic message about the directory
// file (not found, damaged, …) shown inside the window, over the bottom of the
// background picture, where it hides nothing the user works with. It asks
// for nothing and blocks nothing.
#pragma once

#include <QLabel>
#include <QTextLayout>

class QPushButton;

namespace window::layout {

class NoticeLabel : public QLabel {
  Q_OBJECT

 public:
  // `area` is the room the notice may take in its parent; the box it draws
  // sits at the bottom of it and is as tall as its text needs.
  NoticeLabel(const QRect& area, QWidget* parent);

  // The box the current text is drawn in, in the label's own coordinates;
  // empty while there is no text. While the text is empty nothing is drawn
  // at all, so setText("") is enough to take the notice away.
  QRect BoxRect() const;

  // A button in the box, under the text, that opens another directory file
  // ("فتح ملف الدليل…"); hidden until shown. It takes no focus: Tab stays
  // with the search boxes, and Ctrl+O does the same from the keyboard.
  QPushButton& OpenButton() const { return *openButton_; }
  void ShowOpenButton(bool shown);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The tooltip (the cause in detail) belongs to the box, not to the bare
  // picture around it.
  bool event(QEvent* event) override;

 private:
  // Lines of the text broken to the box's width (at word boundaries, or
  // anywhere inside a word too long for a line, such as a path).
  void LayOut(QTextLayout& layout) const;
  // The text as laid out: each "\n" starts a new line.
  QString ShownText() const;
  // Moves the button to the box's bottom left corner.
  void PlaceOpenButton();

  QPushButton* openButton_;
};

}  // namespace window::layout
