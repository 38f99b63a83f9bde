// Type-ahead: each character typed into a search box completes its text from
// the box's list, the completed part highlighted so that the next character
// typed replaces it. What to do is decided apart from the box
// (window/type_ahead.h); this applies it.
#include "background/give_way.h"
#include "store/functions.h"
#include "text/spelling_fold.h"
#include "window/run_step.h"
#include "window/search_window.h"
#include "window/toolkit/search_box.h"
#include "window/type_ahead.h"

namespace window {

namespace {

static_assert(kBackspace == toolkit::kBackspaceKey && kEnter == toolkit::kEnterKey,
              "the decision reads the keys as the box delivers them");

BoxEdit EditOf(const toolkit::SearchBox& box) {
  return {box.Text(), box.SelStart(), box.SelLength()};
}

void Apply(toolkit::SearchBox& box, const BoxEdit& edit) {
  if (box.Text() != edit.text) {
    // One replacement, as typing it would be: one step of the box's undo.
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
    box.SetSelText(edit.text);
  }
  box.SetSelStart(edit.selStart);
  box.SetSelLength(edit.selLength);
}

}  // namespace

ListSearches SearchWindow::SearchesOf(std::size_t box) {
  toolkit::SearchBox& list = Box(box);
  const text::SpellingFold kind = kSearchBoxes[box].spelling;
  ListSearches searches;
  searches.asTyped = [&list](const QString& typed) -> std::optional<ListFind> {
    const qsizetype found = list.FindEntry(typed);
    if (found < 0) return std::nullopt;
    return ListFind{found, list.Entry(found), typed.size()};
  };
  searches.bySpelling = [this, box, &list, kind](const QString& typed) -> std::optional<ListFind> {
    // Until the list's spelling index is made its search reads every entry
    // where the table keeps it; the lookup index answers first whether any
    // value begins so at all, which for a name's last word none does.
    if (list.SpellingSearchScans() && !AnyValueBeginsAsSpelled(box, typed)) return std::nullopt;
    const qsizetype found = list.FindEntryBySpelling(typed);
    if (found < 0) return std::nullopt;
    const QString entry = list.Entry(found);
    const qsizetype typedPart = text::SpelledPrefixLength(entry, typed, kind);
    if (typedPart < 0) return std::nullopt;
    return ListFind{found, entry, typedPart};
  };
  if (kind == text::SpellingFold::Number) {
    searches.byNumber = [this, box](const QString& typed) -> std::optional<ListFind> {
      std::optional<store::NumberCompletion> completed;
      RunStep([&] { completed = functions_.CompleteNumber(kSearchBoxes[box].keyColumn, typed); });
      if (!completed) return std::nullopt;
      return ListFind{-1, completed->stored, completed->typedPart};
    };
  }
  return searches;
}

// True also when the store cannot tell: the list then searches as before.
bool SearchWindow::AnyValueBeginsAsSpelled(std::size_t box, const QString& typed) {
  bool any = true;
  RunStep([&] { any = functions_.AnyValueBeginsAsSpelled(kSearchBoxes[box].keyColumn, typed); });
  return any;
}

void SearchWindow::CompleteEntry(std::size_t box, QString& key) {
  const background::UserWaits userWaits;  // the work below the window gives way
  toolkit::SearchBox& edit = Box(box);
  // What was typed holds only while the box shows what the last completion
  // left in it: a click or a paste since makes the box's text the typed one.
  std::optional<TypeAheadState>& last = typeAhead_.at(box);
  TypeAheadState before{EditOf(edit), std::nullopt};
  if (last && last->edit == before.edit) before.typed = last->typed;
  const TypeAhead decided = DecideTypeAhead(before, key, SearchesOf(box));
  last.reset();
  if (!decided.consumed) return;  // the box's own
  key.clear();
  if (decided.moveFocus) {
    edit.SetText(edit.Text());
    MoveFocusOnFrom(box);
    return;
  }
  {
    // Each edit would look the text up, and the completion once more: the
    // labels end the same after one lookup of the final text, and a
    // million-row directory is spared the lookups of texts half typed.
    const toolkit::SearchBox::ChangesHeld held(edit);
    Apply(edit, decided.after.edit);
    if (decided.followEntry >= 0) edit.FollowEntry(decided.followEntry);
  }
  if (decided.after.typed) last = decided.after;
  if (decided.lookUp) ShowRecord(box);
}

}  // namespace window
