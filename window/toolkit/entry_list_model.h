// A search box's list as the item model of its QComboBox: reads the entries
// where the list keeps them, one text at a time, only for the rows a view
// asks for.
#pragma once

#include <QAbstractListModel>

#include "window/toolkit/entry_list.h"

namespace window::toolkit {

class EntryListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit EntryListModel(EntryList& list, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // QComboBox looks its edit text up in the list with match() (an exact,
  // first-hit search from row 0); answer that from the list's index instead
  // of testing every row.
  QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                        Qt::MatchFlags flags) const override;

  // Bracket a change of the whole list (sorting new entries in): a reset of
  // the model.
  // While `busy` the list is being changed on another thread: the model shows
  // no rows rather than read it.
  void BeginListChange(bool busy) {
    beginResetModel();
    busy_ = busy;
  }
  // Between the two: the model now shows `list` (a list made anew).
  void SetList(EntryList& list) { list_ = &list; }
  void EndListChange() {
    busy_ = false;
    endResetModel();
  }

 private:
  EntryList* list_;
  bool busy_ = false;
};

}  // namespace window::toolkit
