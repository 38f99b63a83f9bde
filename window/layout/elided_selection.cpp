/*
 * Keeps a selection as two positions in the whole caption and translates them to and from the
 * shown text. Mouse positions pass through ToWhole on the way in, drawing reads them back through
 * ToShown, and both rely on the kept_ that SetTexts works out, so SetTexts has to run whenever
 * either text changes.
 */
#include "window/layout/elided_selection.h"

#include <algorithm>

namespace window::layout {

// Qt elides at the end and keeps the characters before the ellipsis as they
// are; the ellipsis itself may be "…" or, in a font without it, "...".
void ElidedSelection::SetTexts(const QString& whole, const QString& shown) {
  whole_ = whole;
  shown_ = shown;
  if (shown == whole) {
    kept_ = int(whole.size());
  } else {
    const auto [stop, unused] =
        std::mismatch(shown.begin(), shown.end(), whole.begin(), whole.end());
    // The cap keeps the ellipsis out when the caption has one itself: "a…b" shown as "a…" matches
    // 2 characters, yet kept_ is 1.
    kept_ = std::min(int(stop - shown.begin()), std::max(0, int(shown.size()) - 1));
  }
  anchor_ = std::min(anchor_, int(whole_.size()));
  end_ = std::min(end_, int(whole_.size()));
}

int ElidedSelection::ToWhole(int shownPosition) const {
  return shownPosition <= kept_ ? std::max(0, shownPosition) : int(whole_.size());
}

int ElidedSelection::ToShown(int wholePosition) const {
  return wholePosition <= kept_ ? wholePosition : int(shown_.size());
}

void ElidedSelection::StartAt(int shownPosition) {
  anchor_ = end_ = ToWhole(shownPosition);
}

void ElidedSelection::ExtendTo(int shownPosition) {
  end_ = ToWhole(shownPosition);
}

void ElidedSelection::SelectAll() {
  anchor_ = 0;
  end_ = int(whole_.size());
}

void ElidedSelection::Clear() {
  anchor_ = end_ = 0;
}

QString ElidedSelection::SelectedText() const {
  const int from = std::min(anchor_, end_);
  return whole_.mid(from, std::max(anchor_, end_) - from);
}

int ElidedSelection::ShownStart() const {
  return ToShown(std::min(anchor_, end_));
}

int ElidedSelection::ShownLength() const {
  return ToShown(std::max(anchor_, end_)) - ShownStart();
}

}  // namespace window::layout
