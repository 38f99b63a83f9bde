// Type-ahead: each character typed into a search box completes its text from
// the box's list, the completed part highlighted so that the next character
// typed replaces it.
#include <algorithm>

#include "text/spelling_fold.h"
#include "window/search_window.h"
#include "window/toolkit/search_box.h"

namespace window {

namespace {

// Backspace removes the character before the selection start and everything
// after it, up to this many characters.
constexpr int kBackspaceReach = 32000;

}  // namespace

void SearchWindow::CompleteEntry(std::size_t box, QString& key) {
  toolkit::SearchBox& edit = Box(box);
  if (key == QChar(toolkit::kEnterKey)) {
    edit.SetText(edit.Text());
    MoveFocusOnFrom(box);
    key.clear();
    return;
  }
  if (key == QChar(toolkit::kBackspaceKey) && edit.SelStart() == 0) return;  // the box's own
  bool completed = false;
  bool changed = false;
  {
    // Each edit below would look the text up, and the completion once more:
    // the labels end the same after one lookup of the final text, and a
    // million-row directory is spared the lookups of texts half typed.
    const toolkit::SearchBox::ChangesHeld held(edit);
    if (key == QChar(toolkit::kBackspaceKey)) {
      edit.SetSelStart(edit.SelStart() - 1);
      edit.SetSelLength(kBackspaceReach);
      edit.SetSelText({});
    } else {
      edit.SetSelText(key);
    }
    completed = CompleteFromList(box) || CompleteBySpelling(box);
    changed = held.TextChanged();
  }
  key.clear();
  if (completed || changed) ShowRecord(box);
}

bool SearchWindow::CompleteFromList(std::size_t box) {
  toolkit::SearchBox& edit = Box(box);
  const qsizetype found = edit.FindEntry(edit.Text());
  if (found < 0) return false;
  const QString entry = edit.Entry(found);
  const int pos = edit.SelStart();
  const int tail = std::max(0, static_cast<int>(entry.size() - edit.Text().size()));
  edit.SetSelText(edit.SelText() + entry.right(tail));
  edit.SetSelStart(pos);
  edit.SetSelLength(tail);
  edit.FollowEntry(found);
  return true;
}

// When no entry begins with the text as typed, one that begins with it as
// typists spell Arabic ("احمد" for "أحمد سالم"): the box then shows the
// entry's own text, the typed part in the entry's spelling, and the rest
// highlighted as any completion is.
bool SearchWindow::CompleteBySpelling(std::size_t box) {
  toolkit::SearchBox& edit = Box(box);
  const QString typed = edit.Text();
  const qsizetype found = edit.FindEntryBySpelling(typed);
  if (found < 0) return false;
  const QString entry = edit.Entry(found);
  const qsizetype typedPart = text::SpelledPrefixLength(entry, typed, kSearchBoxes[box].spelling);
  if (typedPart < 0) return false;
  edit.SetSelStart(0);
  edit.SetSelLength(static_cast<int>(typed.size()));
  edit.SetSelText(entry);
  edit.SetSelStart(static_cast<int>(typedPart));
  edit.SetSelLength(static_cast<int>(entry.size() - typedPart));
  edit.FollowEntry(found);
  return true;
}

}  // namespace window
