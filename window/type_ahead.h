// The type-ahead decision, apart from any widget: from a search box's text
// and selection, the key typed and the box's list searches, the box's new
// text and selection, the entry completed to and whether to look the text
// up. SearchWindow::CompleteEntry (window/complete_entry.cpp) applies it.
//
// Enter keeps the text and moves on to the next box; Backspace removes the
// character before the selection start (a whole character, both halves of
// a pair beyond U+FFFF) and everything after it; any other key replaces the
// selection. The text is then completed by the first of the list searches
// that finds an entry for the whole of it:
// 1. an entry beginning with it as typed (case aside): the entry's rest is
//    inserted at the caret and highlighted;
// 2. as spelled, and 3. a number whose national number begins with it: the
//    box shows the entry's own text, the part after what was typed
//    highlighted, and remembers what was typed; once nothing completes any
//    more the box holds what was typed again.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace window {

// A box's edit field; selection start and length in UTF-16 units.
struct BoxEdit {
  QString text;
  int selStart = 0;
  int selLength = 0;

  bool operator==(const BoxEdit&) const = default;
};

// An entry a list search found for a text: its number in the list (-1 when
// it is no entry of the list's own, the box then following the text), its
// text, and how much of that text the typed text stands for.
struct ListFind {
  qsizetype entry = -1;
  QString text;
  qsizetype typedPart = 0;
};

using ListSearch = std::function<std::optional<ListFind>(const QString& typed)>;

// A box's list searches, tried in this order; any may be left empty.
struct ListSearches {
  ListSearch asTyped;
  ListSearch bySpelling;
  ListSearch byNumber;
};

// What a box shows and, when a completion showed the typed part in an
// entry's own letters, what was typed in its place: the text before the
// selection stands for `typed`.
struct TypeAheadState {
  BoxEdit edit;
  std::optional<QString> typed = std::nullopt;
};

struct TypeAhead {
  bool consumed = true;    // false: the box's own editing takes the key
  bool moveFocus = false;  // Enter: on to the next box
  TypeAheadState after;
  qsizetype followEntry = -1;  // the list's entry completed to, if any
  bool lookUp = false;         // run the box's lookup afterwards
};

// The keys besides typed characters, as the box delivers them.
inline constexpr char16_t kBackspace = u'\b';
inline constexpr char16_t kEnter = u'\r';

TypeAhead DecideTypeAhead(const TypeAheadState& before, const QString& key,
                          const ListSearches& searches);

}  // namespace window
