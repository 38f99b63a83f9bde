// Which of several matches the details show, "٢ من ٣٠" (the second of
// thirty), with a button each way to the previous and the next match. The
// buttons never take the focus: the user steps without leaving the box
// typed into. A click on the count asks for the list of all the matches.
// Hidden while there is one match or none.
#pragma once

#include <QWidget>
#include <cstddef>

class QToolButton;

namespace window::layout {

class CaptionLabel;

class MatchStepper : public QWidget {
  Q_OBJECT

 public:
  // `beside` is the value label whose row the stepper shares: while the
  // stepper shows, that value stops `gap` pixels short of it; while it is
  // hidden the value has the whole row. The stepper keeps the left edge it
  // is given and grows to the right with its count.
  MatchStepper(CaptionLabel& beside, int gap);

  // `shown` counts from 0; shown out of `count` matches.
  void ShowPosition(std::size_t shown, std::size_t count);
  QString PositionText() const;  // empty while hidden
  // The count's button, for the tests and the window's tab of keys.
  QToolButton& Count() const { return *position_; }

 signals:
  void Stepped(int direction);  // +1 next, -1 previous
  void ListAsked();             // the count was clicked

 private:
  QToolButton* MakeButton(Qt::ArrowType arrow, const QString& tip, int direction);
  void FitToCount();

  CaptionLabel& beside_;
  int gap_;
  int besideLeftLimit_;
  QToolButton* position_;
};

// "٢ من ٣٠": Arabic-Indic digits, as the rest of the window's Arabic, with
// the Arabic thousands separator ("١٢٬٣٤٥").
QString MatchPositionText(std::size_t shown, std::size_t count);

}  // namespace window::layout
