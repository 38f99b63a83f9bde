#include "window/toolkit/search_combo.h"

#include <QComboBox>

#include "window/toolkit/uniform_list_view.h"

namespace window::toolkit {

void SetUpSearchCombo(QComboBox& combo) {
  if (!combo.isEditable()) combo.setEditable(true);
  combo.setCompleter(nullptr);  // setEditable makes one; completion is the window's own
  combo.setInsertPolicy(QComboBox::NoInsert);
  // The size is fixed by the layout: spare Qt measuring every entry.
  combo.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo.setMinimumContentsLength(1);
  if (!qobject_cast<UniformListView*>(combo.view())) combo.setView(new UniformListView);
}

}  // namespace window::toolkit
