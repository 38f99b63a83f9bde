// The window's two tables: each search box with its caption, the column it
// looks people up by, that column's cursor and how its texts are folded;
// and each value label with its caption and the column it shows. The
// layout builds the controls named here, the store indexes the key columns
// (directory_setup.h), and the routines loop over the rows; nothing is
// written per box. A search box more is a row here and its controls' rows
// in the layout table (window/layout/layout_table.cpp).
#pragma once

#include <array>
#include <string_view>

#include "text/spelling_fold.h"

namespace window {

struct SearchBoxRow {
  std::string_view box;           // the combo box's control name
  std::string_view captionLabel;  // the label that says what it is for
  std::string_view keyColumn;     // column of `tel` it searches
  std::string_view cursor;        // that column's cursor in the store
  text::SpellingFold spelling;    // how its lookups and its list's looser search fold
};

inline constexpr std::array<SearchBoxRow, 3> kSearchBoxes{{
    {"Combo1", "Label1(0)", "Name", "NameCursor", text::SpellingFold::Words},
    {"Combo2", "Label1(3)", "Place", "PlaceCursor", text::SpellingFold::Words},
    {"Combo3", "Label1(6)", "Mobile", "MobileCursor", text::SpellingFold::Number},
}};

struct ValueLabelRow {
  std::string_view label;         // the value label's control name
  std::string_view captionLabel;  // its field caption, on the same row of the details
  std::string_view column;        // column of `tel` it shows
};

inline constexpr std::array<ValueLabelRow, 5> kValueLabels{{
    {"Label3", "Label1(1)", "Name"},
    {"Label4", "Label1(4)", "Work"},
    {"Label5", "Label1(5)", "Place"},
    {"Label6", "Label1(8)", "Email"},
    {"Label7", "Label1(2)", "Mobile"},
}};

// What a value label shows until a lookup finds a value for it, and for a
// column that holds no value in the row shown.
inline constexpr std::u16string_view kNoValue = u"-";

}  // namespace window
