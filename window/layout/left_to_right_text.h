// Text that reads left to right (telephone numbers, e-mail addresses) inside
// the right-to-left window: shown as one left-to-right run, aligned right.
#pragma once

class QComboBox;

namespace window::layout {

// The box's edit field and the entries of its list show their text left to
// right and aligned right; the box itself (its arrow on the left) stays
// right to left like its neighbours.
void ShowTextLeftToRight(QComboBox& box);

}  // namespace window::layout
