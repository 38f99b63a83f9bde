// One column of a table in the form lookups search it: every cell folded to
// one letter case, plus, when asked for, the rows that hold a value sorted by
// that folded text (an exact or a prefix lookup is then a binary search).
//
// The folded texts are held once per distinct value, one after another in
// one block (a scan for a piece of text reads memory in order: at a million
// rows several times faster than reading each row's text where the table
// keeps it, among the other columns); a row is the number of its value
// (store/row_values.h). An organisation shared by ten thousand people is
// held, searched and sorted once.
#pragma once

#include <QFuture>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/directory_table.h"
#include "store/folded_column_keys.h"
#include "store/row_values.h"
#include "store/word_pair_signatures.h"
#include "text/spelling_fold.h"
#include "text/text_comparison.h"

namespace store {

class FoldedColumn {
 public:
  // With `spelling`, also the values ordered by their spelling-folded text
  // (text/spelling_fold.h); needs the sorted index. That order is made on a
  // pool thread, beside the rest and on after it: it takes longer than
  // all the rest, and only a lookup that finds nothing otherwise needs it.
  FoldedColumn(const DirectoryTable& table, std::size_t column, bool withSortedIndex,
               std::optional<text::SpellingFold> spelling = std::nullopt);
  // The thread making the spelling order works on this object: the end
  // waits for it.
  FoldedColumn(const FoldedColumn&) = delete;
  FoldedColumn& operator=(const FoldedColumn&) = delete;
  ~FoldedColumn();

  std::size_t RowCount() const { return valueOfRow_.Count(); }
  bool IsNull(std::size_t row) const { return valueOfRow_[row] == kNoValue; }
  std::string_view Text(std::size_t row) const { return ValueText(valueOfRow_[row]); }

  // The distinct folded texts, numbered in the order their first rows come
  // in; a row's value, and a value's folded text.
  std::size_t ValueCount() const { return starts_.size() - 1; }
  std::uint32_t ValueOf(std::size_t row) const { return valueOfRow_[row]; }
  std::string_view ValueText(std::size_t value) const {
    return std::string_view(text_).substr(starts_[value], starts_[value + 1] - starts_[value]);
  }

  // All the values' folded text, value after value, and where each value's
  // text starts in it: a search for a piece of text can run over the whole
  // column at once.
  std::string_view AllText() const { return text_; }
  std::size_t StartOf(std::size_t value) const { return starts_[value]; }
  // The value whose text holds the byte at `offset`, searching from
  // `fromValue` on (offsets are visited in increasing order).
  std::size_t ValueHolding(std::size_t offset, std::size_t fromValue) const;

  bool HasSortedIndex() const { return sorted_; }
  // Needs the sorted index. Rows whose folded text is `folded`, in row order.
  std::span<const std::uint32_t> RowsEqualTo(std::string_view folded) const;
  // Needs the sorted index. Rows whose folded text begins with `prefix`,
  // in the order of their text.
  std::span<const std::uint32_t> RowsStartingWith(std::string_view prefix) const;

  const std::optional<text::SpellingFold>& Spelling() const { return spelling_; }
  // With a spelling index: the rows whose text folds to `spelled` under the
  // column's spelling folding, in row order, and whether any value's spelled
  // text begins with it; nothing without the index. While the spelling order
  // is still being made, one scan of the values on all cores answers both
  // (as it does for the lookups below).
  struct SpellingMatches {
    std::vector<std::uint32_t> rows;
    bool anyStarting = false;
  };
  SpellingMatches MatchesOfSpelling(std::string_view spelled) const;
  // Only whether any value's spelled text begins with `spelled` (false for
  // the empty text): while the order is being made, a scan that stops at
  // the first.
  bool AnyValueBeginsSpelled(std::string_view spelled) const;

  // With a spelling index, also the words keys (names, organisations) or
  // number keys (telephone numbers) of the values (text/text_comparison.h):
  // numbers before the spelling order on its thread, words after it in
  // their turn (background/turn.h). The rows whose words key holds
  // `piece`, in row order; scanned for until the words are made.
  std::vector<std::uint32_t> RowsWithKeyHolding(std::string_view piece) const;
  // What a typed number finds, once the number keys are made (waits for
  // them): the rows of the same number and of its tail, in row order, and
  // the first row whose number begins with its start. The answer is kept
  // for the next question of the same pieces: a keystroke in a box of
  // numbers asks for the completion, then looks the text up.
  struct NumberMatches {
    std::vector<std::uint32_t> sameNumber;
    std::optional<std::uint32_t> firstStarting;
    std::vector<std::uint32_t> tail;
  };
  NumberMatches MatchesOfNumber(const text::TypedNumberPieces& pieces) const;
  // The region the column's national numbers are read in; waits for it,
  // which is read before the keys are made.
  std::string NumberRegion() const;
  // Waits until a number column's keys are made (a re-read's copy is taken
  // in only then, so that no lookup on it waits).
  void AwaitNumberKeys() const;
  // Makes a number column's region and keys, once, on this thread and the
  // pool's: the index does, once all its columns are built, so that the
  // keys are there for the first lookup without adding to the columns'
  // working memory. Until then a lookup by number waits for them.
  void MakeNumberKeys();

  // The rows that hold one of `values` (ascending), in row order.
  std::vector<std::uint32_t> RowsOfValues(const std::vector<std::uint32_t>& values) const;

 private:
  static constexpr std::uint32_t kNoValue = RowValues::kNoValue;

  void ReserveForValues(const DirectoryTable& table, std::size_t column);
  void FoldValues(const DirectoryTable& table, std::size_t column);
  void SortRowsByText(const std::vector<std::uint32_t>& rowsOfValue);
  std::vector<std::uint32_t> RowsPerValue() const;
  void SortValuesBySpelling();
  void StartSortingRowsBySpelling();
  void QueueSpellingOrder(const std::shared_ptr<QFutureInterface<void>>& spelled,
                          const std::shared_ptr<QFutureInterface<void>>& words);
  void StartMakingWords(const std::shared_ptr<QFutureInterface<void>>& made);
  void MakeRegionAndKeys(QFutureInterface<void>& region, QFutureInterface<void>& keys);
  void SignWords();
  void ForgetWordScans();
  std::shared_ptr<const WordPairSignatures> PairSignatures() const;
  void FinishSortingRowsBySpelling() const;
  void FinishMakingKeys() const;
  bool SpellingOrderReady() const;
  bool KeysReady() const;
  // The two halves of MatchesOfSpelling, once the spelling order is made.
  std::vector<std::uint32_t> RowsSpelledAs(std::string_view spelled) const;
  // The places of bySpelling_ whose value spells as `spelled`, or, unless
  // `whole`, begins so.
  std::pair<std::size_t, std::size_t> ValuesSpelledAs(std::string_view spelled, bool whole) const;
  bool AnyValueSpelledStartingWith(std::string_view spelled) const;
  SpellingMatches ScanSpelling(std::string_view spelled) const;
  std::optional<SpellingMatches> KnownFromLastScan(std::string_view spelled) const;
  void KeepScan(std::string_view spelled, SpellingMatches matches) const;
  std::vector<std::uint32_t> ScanValuesHoldingWords(std::string_view typed) const;
  std::string SpelledValue(std::uint32_t value) const;

  RowValues valueOfRow_;  // kNoValue for NULL
  std::string text_;
  std::vector<std::uint32_t> starts_{0};  // one more than there are values

  bool sorted_ = false;
  std::vector<std::uint32_t> byText_;  // rows with a value, by (text, row)
  std::optional<text::SpellingFold> spelling_;
  // The values that spell otherwise than they read, by (spelled text,
  // value): an organisation's thousands of rows take one place.
  std::vector<std::uint32_t> bySpelling_;
  // Set while bySpelling_ is being made, and the keys; they may be
  // waited on to the program's end, when a copy let go of is destroyed on a
  // pool thread (background::PoolForWaits).
  QFuture<void> spellingSorted_;
  FoldedColumnKeys keys_;  // numbers before bySpelling_ on its thread, words after it in a turn
  QFuture<void> sortedThenKeys_;  // the keys or signatures, then the order queued
  QFuture<void> keysMade_;
  QFuture<void> regionKnown_;  // a number column's region, read before its keys
  // Until MakeNumberKeys: what reports the region and the keys.
  std::pair<std::shared_ptr<QFutureInterface<void>>, std::shared_ptr<QFutureInterface<void>>>
      numberKeysToMake_;
  std::string region_;
  // Whether the turn of the spelling order, or of the words, has begun, or
  // the column has gone before it.
  struct QueuedJob {
    bool Begin();    // false once abandoned
    bool Abandon();  // whether it had begun

    std::mutex mutex;
    bool started = false;
    bool abandoned = false;
  };
  std::shared_ptr<QueuedJob> orderJob_ = std::make_shared<QueuedJob>();
  std::shared_ptr<QueuedJob> wordsJob_ = std::make_shared<QueuedJob>();
  // A words column's signatures, from before its spelling order until its
  // words are made: the scans that stand in for the words meanwhile read
  // only the values they let through.
  // The last scan for a spelling while the spelling order is being made.
  struct SpellingScan {
    std::string spelled;
    SpellingMatches matches;
  };
  mutable std::mutex scanMutex_;
  mutable std::shared_ptr<const SpellingScan> lastScan_;
  // The last scan for a words key: the next key typed on from it looks
  // only among the values it found.
  struct WordsScan {
    std::string typed;
    std::vector<std::uint32_t> values;
  };
  mutable std::shared_ptr<const WordsScan> lastWordsScan_;
  struct NumberScan {
    text::TypedNumberPieces pieces;
    NumberMatches matches;
  };
  mutable std::shared_ptr<const NumberScan> lastNumberScan_;
  mutable std::mutex pairsMutex_;
  std::shared_ptr<const WordPairSignatures> pairs_;
};

}  // namespace store
