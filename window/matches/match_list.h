// The list of a lookup's matches: a right-to-left table under the Search
// window, one row a person (name, job, organisation, mobile, e-mail), the
// person the details show in bold. Arrow keys and typing move in it; Enter
// or a click asks for that person to be shown, and the list stays open;
// Esc, or a click outside it, closes it.
#pragma once

#include <QFrame>
#include <cstddef>

#include "window/matches/match_list_model.h"

class QTableView;

namespace window::matches {

class MatchList : public QFrame {
  Q_OBJECT

 public:
  // A list that opens under `window`.
  explicit MatchList(QWidget& window);

  // Opens over `columns`, the row `current` marked, selected and in view.
  void Open(MatchListModel::Columns columns, std::size_t current);
  // The details now show the person of `row`.
  void MarkCurrent(std::size_t row);

  QTableView& Table() const { return *table_; }
  const MatchListModel* Model() const { return model_; }

 signals:
  void Chosen(std::size_t row);  // Enter or a click on that row
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void FitColumns(const LongestValues& longest);
  void FitColumnsToAllRows();
  void PlaceUnderWindow();
  void Choose(const QModelIndex& index);

  QWidget& window_;
  QTableView* table_;
  MatchListModel* model_ = nullptr;
  unsigned opened_ = 0;  // how many times the list has opened
};

}  // namespace window::matches
