#include "window/layout/left_to_right_text.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>

namespace window::layout {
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

// Qt's menu for the edit field, in the reading order of the box rather than
// of the number in it: its words are Arabic like the rest of the window.
void ShowMenuInOrderOf(QLineEdit& edit, const QWidget& box) {
  edit.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&edit, &QWidget::customContextMenuRequested, &edit, [&edit, &box](QPoint at) {
    QMenu* menu = edit.createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(box.layoutDirection());
    menu->popup(edit.mapToGlobal(at));
  });
}

}  // namespace

void ShowTextLeftToRight(QComboBox& box) {
  if (QLineEdit* edit = box.lineEdit()) {
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(kRight);
    ShowMenuInOrderOf(*edit, box);
  }
  box.setItemDelegate(new LeftToRightEntries(&box));
}

}  // namespace window::layout
