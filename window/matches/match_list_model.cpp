/*
 * Serves the matches to a Qt view from the shared text columns: data() goes through Text() and
 * Utf8() and makes a QString only for the cell asked for. The label names in kMatchColumns lead to
 * a column's header caption and, through its key column, to the folding match() compares with. The
 * row count is set at construction; afterwards only the current row changes, through
 * MarkCurrent(). FindLongestValues() reads the same kind of columns without a model.
 */
#include "window/matches/match_list_model.h"

#include <QFont>
#include <algorithm>
#include <queue>
#include <utility>

#include "text/spelling_fold.h"
#include "window/details/shown_person.h"
#include "window/layout/appearance.h"
#include "window/search_boxes.h"

namespace window::matches {

namespace {

// A cell shows at most this much of a value (a memo may hold 64 KiB): the
// column is never that wide, and laying out all of it for every paint
// would slow the list down for nothing.
constexpr qsizetype kShownCharacters = 400;
constexpr qsizetype kTipCharacters = 2000;

// Relies on each name in kMatchColumns having a row in kValueLabels, as the found row is
// dereferenced directly. Column 3 is Label7, whose row shows Mobile.
const ValueLabelRow& LabelRow(std::size_t column) {
  return *std::ranges::find(kValueLabels, kMatchColumns[column], &ValueLabelRow::label);
}

QString Cut(QString text, qsizetype length) {
  if (text.size() <= length) return text;
  text.truncate(length);
  return text + QChar(u'…');
}

// A column folds as the search box over it does: column 3 shows Mobile, which Combo3 searches, so
// Number. Work and Email have no box and fall back to Words.
text::SpellingFold FoldOf(std::size_t column) {
  const std::string_view name = LabelRow(column).column;
  const auto* box = std::ranges::find(kSearchBoxes, name, &SearchBoxRow::keyColumn);
  return box != kSearchBoxes.end() ? box->spelling : text::SpellingFold::Words;
}

}  // namespace

MatchListModel::MatchListModel(Columns columns, std::size_t current, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)), current_(current) {
  // The longest column sets the row count; Utf8() gives an empty text past the end of a shorter
  // one.
  for (const auto& column : columns_)
    if (column) rows_ = std::max(rows_, column->Count());
}

bool MatchListModel::LeftToRight(std::size_t column) {
  return layout::ShowsLeftToRight(kMatchColumns.at(column));
}

int MatchListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_);
}

int MatchListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(kMatchColumns.size());
}

std::string_view MatchListModel::Utf8(std::size_t row, std::size_t column) const {
  const auto& texts = columns_.at(column);
  if (!texts || row >= texts->Count()) return {};
  return texts->Text(row).value_or(std::string_view());
}

QString MatchListModel::Text(std::size_t row, std::size_t column) const {
  const std::string_view utf8 = Utf8(row, column);
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QVariant MatchListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto row = std::size_t(index.row());
  const auto column = std::size_t(index.column());
  switch (role) {
    case Qt::DisplayRole:
      return Cut(Text(row, column), kShownCharacters);
    case Qt::ToolTipRole:
      return Cut(Text(row, column), kTipCharacters);
    case Qt::FontRole: {
      // An empty variant leaves the other rows in the view's own font.
      if (row != current_) return {};
      QFont bold = layout::SearchFont();
      bold.setBold(true);
      return bold;
    }
    case Qt::TextAlignmentRole:
      // Without AlignAbsolute, Qt mirrors AlignRight in a right-to-left layout and the text would
      // go to the left edge.
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant MatchListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
    return details::FieldWord(LabelRow(std::size_t(section)).captionLabel);
  return {};
}

Qt::ItemFlags MatchListModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void MatchListModel::MarkCurrent(std::size_t row) {
  // current_ changes before the signals, because a view that hears dataChanged asks data() again
  // and must find the new row bold. A row past the end is skipped, and as the current one leaves
  // no row bold.
  const std::size_t before = std::exchange(current_, row);
  const int last = columnCount() - 1;
  if (before < rows_) emit dataChanged(index(int(before), 0), index(int(before), last));
  if (row < rows_) emit dataChanged(index(int(row), 0), index(int(row), last));
}

// From `start` on, round to the first row once past the last.
QModelIndexList MatchListModel::match(const QModelIndex& start, int role, const QVariant& value,
                                      int hits, Qt::MatchFlags flags) const {
  // Only a starts-with search of the shown text folds spellings; Qt's own comparison takes the
  // rest. An empty list leaves here too, before the modulo by rows_ below.
  if (role != Qt::DisplayRole || !start.isValid() || rows_ == 0 ||
      (flags & Qt::MatchTypeMask) != Qt::MatchStartsWith) {
    return QAbstractTableModel::match(start, role, value, hits, flags);
  }
  const auto column = std::size_t(start.column());
  const text::SpellingFold fold = FoldOf(column);
  const std::string folded = text::SpellingFolded(value.toString(), fold);
  const std::size_t from = std::size_t(start.row());
  // With 5 rows and a start at row 3, wrapping visits 3, 4, 0, 1, 2; without it the span is 2 and
  // the search ends at row 4.
  const std::size_t span = (flags & Qt::MatchWrap) ? rows_ : rows_ - from;
  QModelIndexList found;
  for (std::size_t step = 0; step < span && (hits < 0 || found.size() < hits); ++step) {
    const std::size_t row = (from + step) % rows_;
    if (text::SpellingFoldedStartsWith(Utf8(row, column), folded, fold))
      found.append(index(int(row), int(column)));
  }
  return found;
}

LongestValues FindLongestValues(const MatchListModel::Columns& columns, std::size_t count,
                                std::size_t step) {
  LongestValues longestValues;
  for (std::size_t column = 0; column < columns.size(); ++column) {
    const auto& texts = columns[column];
    if (!texts || count == 0) continue;
    // The `count` longest so far, the shortest of them on top.
    using Entry = std::pair<std::size_t, std::string_view>;  // bytes, text
    const auto shorter = [](const Entry& a, const Entry& b) { return a.first > b.first; };
    std::priority_queue<Entry, std::vector<Entry>, decltype(shorter)> longest(shorter);
    // A step of 0 counts as 1, or the loop would not advance.
    for (std::size_t row = 0; row < texts->Count(); row += std::max<std::size_t>(step, 1)) {
      const std::string_view text = texts->Text(row).value_or(std::string_view());
      if (longest.size() < count) {
        // With count 2 and lengths 5, 9, 7, the heap fills with 5 and 9, then 7 replaces 5. A text
        // only as long as the shortest kept does not replace it.
        longest.emplace(text.size(), text);
      } else if (text.size() > longest.top().first) {
        longest.pop();
        longest.emplace(text.size(), text);
      }
    }
    std::vector<QString>& values = longestValues[column];
    while (!longest.empty()) {
      const std::string_view text = longest.top().second;
      values.push_back(
          Cut(QString::fromUtf8(text.data(), qsizetype(text.size())), kShownCharacters));
      longest.pop();
    }
    // The heap gave them up shortest first, 7 then 9 in that example.
    std::ranges::reverse(values);
  }
  return longestValues;
}

}  // namespace window::matches
