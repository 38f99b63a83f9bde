/*
 * Builds scripted key sequences from a box's own entries, for lookups that go beyond typing a
 * stored text. Entries are sampled with a fixed stride, so the same list gives the same script on
 * each run. Unsuitable entries are skipped and the number of tries is capped, so a list with few
 * suitable ones yields a short or empty result rather than an endless search. Nothing is played
 * here: the functions return keys, and two of them query the box's SearchBox while choosing.
 */
#include "bench/lookup_sessions.h"

#include <QComboBox>
#include <algorithm>
#include <array>
#include <set>

#include "window/toolkit/search_box.h"

namespace bench {
namespace {

constexpr int kTypedAtLeast = 6;  // past the shared start, as TypingSession
constexpr int kStepsForward = 4;
constexpr int kStepsBack = 6;
// Two characters: a name's or an organisation's ending, or a number's last
// two digits, which one in a hundred numbers share.
constexpr int kPatternEnd = 2;

struct Respelling {
  char16_t stored;
  char16_t typed;
};
constexpr std::array kWordRespellings{
    Respelling{u'أ', u'ا'}, Respelling{u'إ', u'ا'}, Respelling{u'آ', u'ا'}, Respelling{u'ٱ', u'ا'},
    Respelling{u'ة', u'ه'}, Respelling{u'ى', u'ي'}, Respelling{u'ئ', u'ي'}, Respelling{u'ؤ', u'و'},
};
constexpr char16_t kArabicIndicZero = u'٠';

QChar RespelledCharacter(QChar c, text::SpellingFold kind) {
  if (kind == text::SpellingFold::Number) {
    return c >= u'0' && c <= u'9' ? QChar(char16_t(kArabicIndicZero + (c.unicode() - u'0'))) : c;
  }
  for (const Respelling& respelling : kWordRespellings) {
    if (c == QChar(respelling.stored)) return QChar(respelling.typed);
  }
  return c;
}

// Entries spread over the list, as TypingSession picks its words.
int SpreadEntry(int tried, int count) {
  // 7919 is prime, so the first `count` tries reach every entry once unless count is a multiple of
  // it. With 1,000 entries the tries go 13, 932, 851. The product is taken in long long so that it
  // cannot overflow an int; count must not be 0.
  return static_cast<int>((static_cast<long long>(tried) * 7919 + 13) % count);
}

bool HasWildcard(const QString& text) {
  return text.contains(u'%') || text.contains(u'_') || text.contains(u'[') || text.contains(u']');
}

void AddSteps(std::vector<ScriptedKey>& keys, KeyKind kind, int times) {
  for (int i = 0; i < times; ++i) keys.emplace_back(kind);
}

// The entries [first, last) that hold the same text as `entry`.
std::pair<int, int> RunOf(window::toolkit::SearchBox& search, int entry, int count) {
  const int first = entry - static_cast<int>(search.EqualEntriesBefore(entry));
  // Within the run, the k-th entry after `first` has k equal entries before it. For a run at 5 to
  // 7 and entry 6, first is 5; entry 7 has 2 before it and entry 8 has none, which gives {5, 8}.
  int last = entry + 1;
  while (last < count && search.EqualEntriesBefore(last) == last - first) ++last;
  return {first, last};
}

}  // namespace

QString Respelled(const QString& stored, text::SpellingFold kind) {
  QString typed = stored;
  for (QChar& c : typed) c = RespelledCharacter(c, kind);
  return typed;
}

std::vector<ScriptedKey> OtherSpellingSession(const QComboBox& box, text::SpellingFold kind,
                                              int words) {
  std::vector<ScriptedKey> keys;
  const int count = box.count();
  if (count == 0) return keys;
  const qsizetype shared = SharedStart(box);
  for (int word = 0, tried = 0; word < words && tried < 40 * words; ++tried) {
    const QString stored = box.itemText(SpreadEntry(tried, count));
    const QString typed = Respelled(stored, kind);
    if (typed == stored || HasWildcard(stored)) continue;
    // Needs no lower bound: the two texts differ somewhere, or the check above would have skipped
    // the entry.
    qsizetype lastRespelled = typed.size() - 1;
    while (typed[lastRespelled] == stored[lastRespelled]) --lastRespelled;
    AddWord(keys, typed, std::max(shared + kTypedAtLeast, lastRespelled + 1), word++);
  }
  return keys;
}

std::vector<ScriptedKey> DuplicatePickSession(QComboBox& box, int runs) {
  std::vector<ScriptedKey> keys;
  auto* search = box.findChild<window::toolkit::SearchBox*>();
  const int count = box.count();
  if (!search || count < 2) return keys;
  std::set<int> runsTaken;
  for (int tried = 0, found = 0; found < runs && tried < 2000; ++tried) {
    const int entry = SpreadEntry(tried, count);
    const auto [first, last] = RunOf(*search, entry, count);
    if (last - first < 2 || !runsTaken.insert(first).second) continue;
    ++found;
    // A set, so that a short run gives no pick twice: a run of two leaves only first + 1, while
    // [10, 15) gives 11, 12 and 14.
    std::set<int> picks = {first + 1, first + (last - first) / 2, last - 1};
    for (int pick : picks) {
      ScriptedKey click{KeyKind::Pick};
      click.entry = pick;
      keys.push_back(click);
      AddSteps(keys, KeyKind::NextMatch, 2);
      AddSteps(keys, KeyKind::PreviousMatch, 3);
    }
  }
  return keys;
}

std::vector<ScriptedKey> PatternStepSession(const QComboBox& box) {
  std::vector<ScriptedKey> keys;
  const int count = box.count();
  for (int tried = 0; tried < 100 && count > 0; ++tried) {
    const QString entry = box.itemText(SpreadEntry(tried, count));
    if (entry.size() < 8 || HasWildcard(entry)) continue;
    ScriptedKey first{KeyKind::NextMatch};
    first.startsWord = true;
    first.startText = u'%' + entry.right(kPatternEnd);
    keys.push_back(first);
    // One fewer, because the key that brings the text is itself the first F3.
    AddSteps(keys, KeyKind::NextMatch, kStepsForward - 1);
    AddSteps(keys, KeyKind::PreviousMatch, kStepsBack);
    break;
  }
  return keys;
}

std::optional<FallbackKey> FirstFallbackKey(QComboBox& box, text::SpellingFold kind) {
  auto* search = box.findChild<window::toolkit::SearchBox*>();
  const int count = box.count();
  for (int tried = 0; search && count > 0 && tried < 4000; ++tried) {
    const QString stored = box.itemText(SpreadEntry(tried, count));
    const QString typed = Respelled(stored, kind);
    // The end of `typed` need not be passed, because Respelled replaces characters one for one and
    // keeps the length.
    const auto differ = std::mismatch(stored.begin(), stored.end(), typed.begin());
    if (differ.first == stored.end() || HasWildcard(stored)) continue;
    // Up to the first difference both spellings agree, so `before` suits either; the key is the
    // respelled character at that place.
    const FallbackKey key{stored.left(differ.first - stored.begin()), *differ.second};
    // The list search must miss; the entry itself then spells the text.
    if (search->FindEntry(key.before + key.key) < 0) return key;
  }
  return std::nullopt;
}

}  // namespace bench
