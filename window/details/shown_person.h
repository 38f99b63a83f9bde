// The person the details show, as the user takes it out of the window: the
// values by column, and the five values with their captions as text.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string_view>

#include "window/search_boxes.h"

namespace window::details {

struct ShownPerson {
  // In the order of kValueLabels; none where the label shows no value
  // (the column is NULL, or nobody is shown).
  std::array<std::optional<QString>, kValueLabels.size()> values;

  // The value of `column` (a column of kValueLabels), if there is one.
  std::optional<QString> Value(std::string_view column) const;
  bool IsNobody() const;
};

// The word a field caption of the layout says, without its stretching,
// blanks and colon: Label1(1), " الاســـم : ", says "الاسم".
QString FieldWord(std::string_view captionLabel);

// "الاسم: هند" and so on, one line a value in the details' order, each line
// ended by a line break; a value that is missing or empty is left out. A line break inside
// a value is written as a blank, as the label shows it.
QString PersonText(const ShownPerson& person);

}  // namespace window::details
