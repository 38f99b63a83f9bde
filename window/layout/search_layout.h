// The controls of the Search window, made from its layout table: where each
// one sits, its caption, colours and font. Behaviour lives elsewhere
// (search_window.h); this only builds and dresses the widgets.
#pragma once

#include <QString>
#include <array>

#include "window/search_boxes.h"

class QComboBox;
class QLabel;
class QWidget;

namespace window::layout {

class CaptionLabel;  // window/layout/caption_label.h: a label that sizes itself to its caption
class MatchStepper;  // window/layout/match_stepper.h: "٢ من ٣٠" and a button each way
class NoticeLabel;   // window/layout/notice.h: the notice and its Open button

struct SearchLayout {
  std::array<QComboBox*, kSearchBoxes.size()> searchBoxes{};     // in the order of kSearchBoxes
  std::array<CaptionLabel*, kValueLabels.size()> valueLabels{};  // in the order of kValueLabels
  NoticeLabel* notice = nullptr;         // tells the user what is wrong with the directory file
  MatchStepper* matchStepper = nullptr;  // in the details, left of the mobile number
};

// Builds every control of the layout table inside `window` and sets up the
// window itself (caption, fixed size, flags, direction, background, icon).
// Each widget's objectName is its control name ("Combo1", "Label1(3)").
SearchLayout BuildSearchLayout(QWidget& window);

}  // namespace window::layout
