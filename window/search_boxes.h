// The window's two tables: each search box with the column it looks people
// up by, its cursor and its caption; and each value label with the column it
// shows. The routines loop over these; nothing is written per box.
#pragma once

#include <array>
#include <string_view>

#include "store/functions.h"
#include "text/spelling_fold.h"

namespace window {

struct SearchBoxRow {
  std::string_view box;                          // the combo box's control name
  std::string_view keyColumn;                    // column of `tel` it searches
  store::Cursor& (store::Functions::*cursor)();  // the box's cursor
  std::string_view captionLabel;                 // the label that says what it is for
  text::SpellingFold spelling;                   // how its list's looser search folds
};

inline constexpr std::array<SearchBoxRow, 3> kSearchBoxes{{
    {"Combo1", "Name", &store::Functions::NameCursor, "Label1(0)", text::SpellingFold::Words},
    {"Combo2", "Place", &store::Functions::PlaceCursor, "Label1(3)", text::SpellingFold::Words},
    {"Combo3", "Mobile", &store::Functions::MobileCursor, "Label1(6)", text::SpellingFold::Number},
}};

struct ValueLabelRow {
  std::string_view label;   // the value label's control name
  std::string_view column;  // column of `tel` it shows
};

inline constexpr std::array<ValueLabelRow, 5> kValueLabels{{
    {"Label3", "Name"},
    {"Label4", "Work"},
    {"Label5", "Place"},
    {"Label6", "Email"},
    {"Label7", "Mobile"},
}};

// What a value label shows until a lookup finds a value for it, and for a
// column that holds no value in the row shown.
inline constexpr std::u16string_view kNoValue = u"-";

}  // namespace window
