#include "window/left_to_right_text.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace window {
namespace {

// Right-aligned on screen; without AlignAbsolute "right" would follow the
// text's direction.
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;

// Draws each list entry as a left-to-right run at the right end of its row.
class LeftToRightEntries : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->direction = Qt::LeftToRight;
    option->displayAlignment = kRight;
  }
};

}  // namespace

void ShowTextLeftToRight(QComboBox& box) {
  if (QLineEdit* edit = box.lineEdit()) {
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(kRight);
  }
  box.setItemDelegate(new LeftToRightEntries(&box));
}

}  // namespace window
