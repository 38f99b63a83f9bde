#include "window/toolkit/search_combo.h"

#include <QComboBox>
#include <QListView>

namespace window::toolkit {

void SetUpSearchCombo(QComboBox& combo) {
  if (!combo.isEditable()) combo.setEditable(true);
  combo.setCompleter(nullptr);  // setEditable makes one; completion is the window's own
  combo.setInsertPolicy(QComboBox::NoInsert);
  // The size is fixed by the layout: spare Qt measuring every entry.
  combo.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo.setMinimumContentsLength(1);
  if (auto* list = qobject_cast<QListView*>(combo.view())) list->setUniformItemSizes(true);
}

}  // namespace window::toolkit
