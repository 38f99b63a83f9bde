// The lookup: the first person whose key column matches a box's text, shown
// in the five value labels.
#include "store/functions.h"
#include "window/caption_label.h"
#include "window/run_step.h"
#include "window/search_window.h"
#include "window/toolkit/search_box.h"

namespace window {

namespace {

// A label shows its column of the cursor's row exactly as stored. A column
// without a value shows the no-value mark: keeping the label's old caption
// would show a record made up of two people. With no row to read the label
// keeps what it shows.
void ShowColumn(const store::Functions& functions, const store::Cursor& cursor,
                std::string_view column, CaptionLabel& label) {
  QString value;
  const std::optional<store::StoreErrorCause> failure =
      FailureOf([&] { value = functions.ReadField(cursor, column); });
  if (!failure) {
    label.setCaption(value);
  } else if (*failure == store::StoreErrorCause::NullValue) {
    label.setCaption(QString::fromUtf16(kNoValue.data(), qsizetype(kNoValue.size())));
  }
}

}  // namespace

void SearchWindow::ShowRecord(std::size_t box) {
  store::Cursor& cursor = CursorOf(box);
  const QString text = Box(box).Text();
  RunStep([&] {
    if (functions_.State(cursor) == 1) functions_.Close(cursor);
  });
  RunStep([&] { functions_.OpenMatches(cursor, kSearchBoxes[box].keyColumn, text); });
  for (std::size_t label = 0; label < kValueLabels.size(); ++label) {
    ShowColumn(functions_, cursor, kValueLabels[label].column, ValueLabel(label));
  }
}

}  // namespace window
