// The part of a caption the user has selected, when the label may show the
// caption elided ("…"): the mouse points at characters of the shown text,
// while a copy must hold characters of the whole one.
#pragma once

#include <QString>

namespace window::layout {

class ElidedSelection {
 public:
  // The caption and what the label shows of it (equal when nothing is cut
  // off). Keeps the selection, which is held in the whole caption.
  void SetTexts(const QString& whole, const QString& shown);

  // Starts a selection at a position in the shown text, or moves its free
  // end there. The ellipsis stands for the hidden tail: a selection that
  // reaches over it takes the caption to its end.
  void StartAt(int shownPosition);
  void ExtendTo(int shownPosition);
  void SelectAll();
  void Clear();

  bool IsEmpty() const { return anchor_ == end_; }
  QString SelectedText() const;
  // The selection in the shown text, for drawing it.
  int ShownStart() const;
  int ShownLength() const;

 private:
  int ToWhole(int shownPosition) const;
  int ToShown(int wholePosition) const;

  QString whole_;
  QString shown_;
  int kept_ = 0;  // characters shown as they are, before the ellipsis
  int anchor_ = 0;
  int end_ = 0;
};

}  // namespace window::layout
