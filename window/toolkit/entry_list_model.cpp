/*
 * Answers a view's row count, text and lookup requests straight from the list, keeping no copy of
 * the entries. While busy_ is set, all three return nothing before touching the list, since
 * another thread may be changing it. A first-hit text lookup from row 0 goes to FindExact; other
 * searches fall to the base class, which tests rows through data.
 */
#include "window/toolkit/entry_list_model.h"

#include <limits>

namespace window::toolkit {

EntryListModel::EntryListModel(EntryList& list, QObject* parent)
    : QAbstractListModel(parent), list_(&list) {}

int EntryListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || busy_) return 0;
  // A view cannot show more rows than an int counts.
  return static_cast<int>(std::min<qsizetype>(list_->Count(), std::numeric_limits<int>::max()));
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || busy_ || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return list_->Entry(index.row());
}

QModelIndexList EntryListModel::match(const QModelIndex& start, int role, const QVariant& value,
                                      int hits, Qt::MatchFlags flags) const {
  const Qt::MatchFlags kind = flags & Qt::MatchTypeMask;
  const bool textLookup = (role == Qt::DisplayRole || role == Qt::EditRole) &&
                          (kind == Qt::MatchExactly || kind == Qt::MatchFixedString) &&
                          !(flags & (Qt::MatchWrap | Qt::MatchRecursive)) && hits == 1 &&
                          start.isValid() && start.row() == 0 &&
                          value.metaType().id() == QMetaType::QString;
  if (busy_) return {};
  if (!textLookup) return QAbstractListModel::match(start, role, value, hits, flags);
  // MatchFixedString ignores case unless MatchCaseSensitive is set with it.
  const bool caseSensitive = kind == Qt::MatchExactly || (flags & Qt::MatchCaseSensitive);
  const qsizetype row =
      list_->FindExact(value.toString(), caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
  // The list can hold more entries than rowCount reports, and a hit beyond the last row has no
  // valid index.
  if (row < 0 || row >= rowCount()) return {};
  return {index(static_cast<int>(row))};
}

}  // namespace window::toolkit
