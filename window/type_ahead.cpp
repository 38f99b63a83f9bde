#include "window/type_ahead.h"

#include <algorithm>
#include <array>

namespace window {
namespace {

// Backspace removes the character before the selection start and everything
// after it, up to this many characters.
constexpr qsizetype kBackspaceReach = 32000;

// Where the character before `end` begins: one unit back, two for a pair.
qsizetype CharacterBefore(const QString& text, qsizetype end) {
  if (end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate()) {
    return end - 2;
  }
  return end - 1;
}

// The text after the key, before any completion, and the caret in it. What
// was typed stands in for the letters a completion showed in its place.
BoxEdit Edited(const TypeAheadState& before, const QString& key) {
  const BoxEdit& edit = before.edit;
  const QString typedStart = before.typed.value_or(edit.text.left(edit.selStart));
  const QString after = edit.text.mid(edit.selStart);
  if (key == QChar(kBackspace)) {
    const qsizetype start = CharacterBefore(typedStart, typedStart.size());
    const qsizetype removed =
        std::min<qsizetype>(kBackspaceReach, typedStart.size() - start + after.size());
    const QString whole = typedStart + after;
    const QString text = whole.left(start) + whole.mid(start + removed);
    return {text, static_cast<int>(start), 0};
  }
  const QString text = typedStart + key + after.mid(edit.selLength);
  return {text, static_cast<int>(typedStart.size() + key.size()), 0};
}

// The entry's rest inserted at the caret, highlighted, the caret before it.
TypeAheadState CompletedAsTyped(const BoxEdit& edited, const ListFind& found) {
  const auto tail =
      static_cast<int>(std::max<qsizetype>(0, found.text.size() - edited.text.size()));
  QString text = edited.text;
  text.insert(edited.selStart, found.text.right(tail));
  return {{text, edited.selStart, tail}, std::nullopt};
}

// The entry's own text, what was typed remembered for the part before the
// highlight.
TypeAheadState CompletedInEntrysLetters(const BoxEdit& edited, const ListFind& found) {
  const auto typedPart =
      static_cast<int>(std::clamp<qsizetype>(found.typedPart, 0, found.text.size()));
  const BoxEdit shown{found.text, typedPart, static_cast<int>(found.text.size()) - typedPart};
  std::optional<QString> typed;
  if (found.text.left(typedPart) != edited.text) typed = edited.text;
  return {shown, typed};
}

}  // namespace

TypeAhead DecideTypeAhead(const TypeAheadState& before, const QString& key,
                          const ListSearches& searches) {
  TypeAhead decided;
  decided.after = before;
  if (key == QChar(kEnter)) {
    decided.moveFocus = true;
    decided.lookUp = true;
    return decided;
  }
  if (key == QChar(kBackspace) && before.edit.selStart == 0) {
    decided.consumed = false;
    decided.after.typed.reset();
    return decided;
  }
  const BoxEdit edited = Edited(before, key);
  decided.after = {edited, std::nullopt};
  decided.lookUp = edited.text != before.edit.text;
  if (edited.text.isEmpty()) return decided;
  using Complete = TypeAheadState (*)(const BoxEdit&, const ListFind&);
  const std::array<std::pair<const ListSearch*, Complete>, 3> ways{{
      {&searches.asTyped, CompletedAsTyped},
      {&searches.bySpelling, CompletedInEntrysLetters},
      {&searches.byNumber, CompletedInEntrysLetters},
  }};
  for (const auto& [search, complete] : ways) {
    if (!*search) continue;
    const std::optional<ListFind> found = (*search)(edited.text);
    if (!found) continue;
    decided.after = complete(edited, *found);
    decided.followEntry = found->entry;
    decided.lookUp = true;
    return decided;
  }
  return decided;
}

}  // namespace window
