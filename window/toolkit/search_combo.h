// How a search box's QComboBox is set up, written once for the layout that
// makes the boxes and for the SearchBox that takes one over.
#pragma once

class QComboBox;

namespace window::toolkit {

// An edit field with a drop-down list that does nothing behind the
// routines' back: no completer of its own, typed text never added to the
// list, and no work that grows with the list's length (measuring every
// entry for the box's size or the popup's rows).
void SetUpSearchCombo(QComboBox& combo);

}  // namespace window::toolkit
