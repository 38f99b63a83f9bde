// The entries of a search box's drop-down list, kept sorted, compact enough
// for a million entries, with the list search of type-ahead completion.
//
// Entries are added in bulk and sorted in once, by Sort (never inserted one by
// one at their sorted place); reading sees the list as last sorted. Equal texts are stored once and
// listed once per add, side by side. Order: ascending, case-insensitive,
// locale-aware (Arabic collation), ties in the order first added.
#pragma once

#include <QFuture>
#include <QString>
#include <QStringView>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/spelling_fold.h"
#include "text/text_column.h"
#include "window/toolkit/listed_entries.h"

namespace window::toolkit {

class EntryList {
 public:
  explicit EntryList(text::SpellingFold spelling = text::SpellingFold::Words);
  ~EntryList();
  EntryList(const EntryList&) = delete;
  EntryList& operator=(const EntryList&) = delete;

  // Adds an entry; it takes its sorted place at the next Sort.
  void Add(QStringView text);
  // The same entry given as UTF-8 (as Add(QString::fromUtf8(text)) would
  // add it), without a trip through UTF-16 for well-formed text.
  void AddUtf8(std::string_view text);

  // One entry for each text of `texts` that is not missing, in their order.
  // The list keeps `texts` and refers to its texts instead of copying them
  // (a list refers to one column: a second one's texts are copied). Well-
  // formed texts only; others are added as AddUtf8 adds them.
  // `stillWorking`, when set, is called every few thousand texts.
  void AddColumn(std::shared_ptr<const text::TextColumn> texts,
                 const std::function<void()>& stillWorking = {});

  // Whether entries were added since the list was last sorted.
  bool HasUnsorted() const { return !pending_.empty(); }
  // Sorts the entries added since the last time into the list.
  void Sort();

  qsizetype Count() const { return static_cast<qsizetype>(entries_.Count()); }
  QString Entry(qsizetype n) const;
  std::string_view EntryUtf8(qsizetype n) const;

  // The number of the first entry that begins with `text` (compared without
  // regard to letter case), examining entry 1 to the last and entry 0 last;
  // -1 when none does or `text` is empty.
  qsizetype FindPrefix(QStringView text) const;

  // The same search when that one finds nothing, by spelling: the first
  // entry, in the same order, whose spelling-folded text begins with that
  // of `text` (text/spelling_fold.h). While the spelling index is still
  // being built after a sort, the entries are scanned instead, until the
  // index is ready or the scan has its answer, whichever comes first.
  qsizetype FindPrefixBySpelling(QStringView text) const;
  // Whether that search is a search of the index, not a scan: false while
  // the index is being made.
  bool SpellingIndexReady() const { return spellingReady_.load(std::memory_order_acquire); }

  // The first entry (from 0) whose text equals `text`, or -1.
  qsizetype FindExact(QStringView text, Qt::CaseSensitivity cs) const;

  // How many entries before entry n hold the same text: 0 for the first of
  // equal entries, 1 for the second ...
  qsizetype EqualEntriesBefore(qsizetype n) const;
  // How many entries hold the same text as entry n, entry n included.
  qsizetype EqualEntries(qsizetype n) const;
  // The first entry at or after `text` in the list's order; Count() when
  // every entry comes before it.
  qsizetype LowerBound(QStringView text) const;

 private:
  using StringId = std::uint32_t;
  class InternTable;

  std::string_view StringAt(StringId id) const;
  std::size_t StringCount() const { return refs_.size(); }
  // The id of the string just added (the last of refs_), or of an equal one
  // stored before (the one just added then taken back).
  StringId InternLast();
  // Ends the text just appended to the arena as a new string.
  void EndString();
  void BuildEntries(const std::vector<StringId>& order, const std::vector<std::uint32_t>& counts);
  void BuildFoldIndex();
  // The range of fold-index rows whose folded text begins with (or, when
  // `whole` is set, equals) `folded`.
  std::pair<std::size_t, std::size_t> FoldRange(std::string_view folded, bool whole) const;
  std::string FoldedText(StringId id) const;
  // Where the string of fold-index row `row` comes in the list search's
  // order of examination, and the earliest over rows [first, last).
  std::uint32_t ExaminationPlace(StringId id) const;
  std::uint32_t EarliestExamined(const std::vector<StringId>& order,
                                 const std::vector<std::uint32_t>& blocks, std::size_t first,
                                 std::size_t last) const;
  std::vector<std::uint32_t> BlockEarliest(const std::vector<StringId>& order) const;
  // The spelling index is built in its turn (background/turn.h) after each sort;
  // anything that changes the list, or reads the index, waits for it first.
  void StartSpellingIndex();
  bool AllSpellAsFolded() const;
  void BuildSpellingIndex();
  void FinishSpellingIndex() const;
  std::string SpelledText(StringId id) const;
  // The spelling search over the entries themselves, in the list search's
  // order; nothing if the index becomes ready first.
  std::optional<qsizetype> ScanBySpelling(std::string_view spelled) const;
  bool SpellsAtPlace(std::size_t place, std::string_view spelled) const;

  // Distinct texts in UTF-8. String k is text refs_[k] & ~kInColumn of
  // column_ when that bit is set, and otherwise the list's own copy c =
  // refs_[k]: arena_[offsets_[c], offsets_[c + 1]). The texts of a
  // directory file of at most 2 GB stay well inside 32 bits.
  static constexpr std::uint32_t kInColumn = std::uint32_t{1} << 31;
  std::vector<std::uint32_t> refs_;
  std::shared_ptr<const text::TextColumn> column_;
  std::string arena_;
  std::vector<std::uint32_t> offsets_{0};
  // While entries are being added: finds an already stored text.
  std::unique_ptr<InternTable> intern_;
  // Entries added since the last sort, as string ids, in the order added.
  std::vector<StringId> pending_;

  // The sorted list: entry n is string entries_[n].
  ListedEntries entries_;
  // Per string: the number of its first entry.
  std::vector<std::uint32_t> firstEntry_;

  // The list search index: strings ordered by their case-folded UTF-8 text
  // (text/case_fold.h; code point order, under which a prefix is one
  // contiguous run). Texts are folded again when searched.
  std::vector<StringId> foldOrder_;
  bool foldIsEntries_ = false;  // the entries are in fold order, and foldOrder_ is empty
  const std::vector<StringId>& FoldOrder() const {
    return foldIsEntries_ ? entries_.Ids() : foldOrder_;
  }
  // Per block of fold-index rows: the earliest place in examination order.
  std::vector<std::uint32_t> blockEarliest_;

  // The spelling index: strings ordered by their spelling-folded text, and
  // per block the earliest place in examination order, as above. Texts are
  // folded again when searched rather than kept folded a second time.
  text::SpellingFold spelling_;
  bool spellingIsFold_ = false;  // every string spells as it folds: foldOrder_ serves
  std::vector<StringId> spellingOrder_;
  std::vector<std::uint32_t> spellingBlockEarliest_;
  std::atomic<bool> spellingReady_{true};  // the index is complete
  // The build under way; the end waits for it, as it uses the members
  // above. (A std::future: waiting on a QFuture asks Qt's global thread
  // pool to help, and that pool may be gone by the time a list is.)
  QFuture<void> spellingBuild_;
};

}  // namespace window::toolkit
