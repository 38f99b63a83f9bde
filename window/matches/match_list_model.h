// The rows of a lookup's matches as a table for the list of matches: one
// row a person, in the lookup's order, one column a value. It reads the
// texts where the table holds them, row by row as the view asks, so a list
// of a hundred thousand people costs no more to open than one of ten.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "text/text_column.h"

namespace window::matches {

// The list's columns, right to left: the value labels in the order the
// list shows them (name, job, organisation, mobile, e-mail).
inline constexpr std::array<std::string_view, 5> kMatchColumns{"Label3", "Label4", "Label5",
                                                               "Label7", "Label6"};

class MatchListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The values of each column of kMatchColumns over the same rows; a
  // column the table lacks is nullptr and shows empty.
  using Columns = std::array<std::shared_ptr<const text::TextColumn>, kMatchColumns.size()>;

  // `current`: the row of the person the details show, shown bold.
  MatchListModel(Columns columns, std::size_t current, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Typing in the list: a text matches a value that begins with it as
  // typists spell it (text/spelling_fold.h), "احمد" the value "أحمد سالم".
  QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                        Qt::MatchFlags flags) const override;

  std::size_t Current() const { return current_; }
  void MarkCurrent(std::size_t row);
  // The whole value of a cell; empty for a missing one.
  QString Text(std::size_t row, std::size_t column) const;
  const Columns& TextColumns() const { return columns_; }
  // Whether the column reads left to right (e-mail, telephone number).
  static bool LeftToRight(std::size_t column);

 private:
  std::string_view Utf8(std::size_t row, std::size_t column) const;

  Columns columns_;
  std::size_t rows_ = 0;
  std::size_t current_;
};

// Each column's longest values (in bytes), longest first, up to `count` of
// them, among every `step`-th row: what a column's width is measured on.
// Reads only the columns' texts, so it may run on any thread.
using LongestValues = std::array<std::vector<QString>, kMatchColumns.size()>;
LongestValues FindLongestValues(const MatchListModel::Columns& columns, std::size_t count,
                                std::size_t step);

}  // namespace window::matches
