#include "store/folded_column.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "background/give_way.h"
#include "background/run_in_background.h"
#include "background/sorting_room.h"
#include "background/turn.h"
#include "parallel/order_by_key.h"
#include "parallel/parallel_work.h"
#include "store/ascending_values.h"
#include "store/text_number_table.h"
#include "text/case_fold.h"
#include "text/sort_heads.h"
#include "text/telephone_number.h"

namespace store {

FoldedColumn::FoldedColumn(const DirectoryTable& table, std::size_t column, bool withSortedIndex,
                           std::optional<text::SpellingFold> spelling)
    : sorted_(withSortedIndex), spelling_(withSortedIndex ? spelling : std::nullopt) {
  if (table.RowCount() >= kNoValue) {
    throw std::length_error("the directory has more rows than a lookup can index");
  }
  FoldValues(table, column);
  if (!sorted_) return;
  // The spelling order after the text order, not beside it: the two sorts'
  // working memory would otherwise add up at start-up.
  {
    const background::SortingRoom room(
        ValueCount(), ValueCount() * (sizeof(text::NumberedHead) + 2 * sizeof(std::uint32_t)));
    SortRowsByText(RowsPerValue());
  }
  if (spelling_) StartSortingRowsBySpelling();
}

// Rows per value: an organisation shared by ten thousand people is then
// sorted once, not ten thousand times. Counted again for each sort (a pass
// over the rows, a millisecond) rather than held from one to the other.
std::vector<std::uint32_t> FoldedColumn::RowsPerValue() const {
  std::vector<std::uint32_t> rows(ValueCount(), 0);
  for (std::size_t row = 0; row < RowCount(); ++row) {
    const std::uint32_t value = valueOfRow_[row];
    if (value != kNoValue) ++rows[value];
  }
  return rows;
}

// Room for the folded text of every row and a start for each, reserved at
// once: grown as values come, the block would be copied each time it
// doubles, and the old and the new block (with a million names, each tens
// of megabytes) would be held together at the moment the index's other
// columns and the window's lists are sorting too. Reserved room the column
// never writes to is address space only, not memory. Folding keeps most
// text's length; text that folds longer grows the block as before.
void FoldedColumn::ReserveForValues(const DirectoryTable& table, std::size_t column) {
  std::size_t bytes = 0;
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    bytes += table.Cell(row, column).value_or(std::string_view()).size();
  }
  text_.reserve(bytes);
  starts_.reserve(table.RowCount() + 1);
}

// Gathers the rows by equal folded text, in one pass.
void FoldedColumn::FoldValues(const DirectoryTable& table, std::size_t column) {
  const std::size_t rows = table.RowCount();
  valueOfRow_ = RowValues(rows);
  ReserveForValues(table, column);
  TextNumberTable values;
  const auto textOf = [this](std::uint32_t value) { return ValueText(value); };
  for (std::size_t row = 0; row < rows; ++row) {
    const std::optional<std::string_view> cell = table.Cell(row, column);
    if (!cell) {
      valueOfRow_.Append(kNoValue);
      continue;
    }
    // Folded straight onto the end of the values, and taken back when an
    // equal value is there already.
    const std::size_t start = text_.size();
    text::AppendFoldedUtf8(*cell, text_);
    const std::string_view folded = std::string_view(text_).substr(start);
    std::uint32_t* slot = values.Find(folded, textOf);
    if (*slot != 0) {
      text_.resize(start);
      valueOfRow_.Append(*slot - 1);
      continue;
    }
    if (text_.size() >= kNoValue || starts_.size() >= kNoValue) {
      throw std::length_error("a column of the directory holds more text than a lookup can index");
    }
    starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    *slot = static_cast<std::uint32_t>(ValueCount());
    valueOfRow_.Append(*slot - 1);
    values.Added(textOf);
  }
  // Room reserved and never written costs no memory, but shrinking copies
  // what was written: only worth it where most of the room went unused
  // (a column of a hundred organisations, not one of a million names).
  if (2 * text_.size() < text_.capacity()) text_.shrink_to_fit();
  if (2 * starts_.size() < starts_.capacity()) starts_.shrink_to_fit();
}

std::size_t FoldedColumn::ValueHolding(std::size_t offset, std::size_t fromValue) const {
  // Mostly the next few values: gallop, then halve.
  std::size_t step = 1;
  std::size_t low = fromValue;
  std::size_t high = fromValue + 1;
  while (high < ValueCount() && starts_[high] <= offset) {
    low = high;
    high = std::min(ValueCount(), high + step);
    step *= 2;
  }
  const auto last =
      std::upper_bound(starts_.begin() + static_cast<std::ptrdiff_t>(low),
                       starts_.begin() + static_cast<std::ptrdiff_t>(high) + 1, offset);
  return static_cast<std::size_t>(last - starts_.begin()) - 1;
}

namespace {

// Work begun on another thread, which `future` follows until it reports.
std::shared_ptr<QFutureInterface<void>> StartedWork(QFuture<void>& future) {
  auto work = std::make_shared<QFutureInterface<void>>(background::InterfaceForWork<void>());
  work->reportStarted();
  future = work->future();
  return work;
}

}  // namespace

void FoldedColumn::StartSortingRowsBySpelling() {
  // The sort's working memory goes as soon as it is done: the task itself
  // is kept as long as the column is. (No malloc_trim here: it
  // holds the heap's locks while it walks the heap, and every other thread,
  // the window's too, would wait for it.)
  // A number column's keys wait for MakeNumberKeys.
  // The spelling order and then the words take their turns
  // (background/turn.h), so that their working memory never adds up with
  // the other turns': a lookup by spelling or by a word scans until then.
  auto spelled = StartedWork(spellingSorted_);
  auto keys = StartedWork(keysMade_);
  auto region = StartedWork(regionKnown_);
  const bool ofWords = *spelling_ == text::SpellingFold::Words;
  if (ofWords) {
    region->reportFinished();
  } else {
    numberKeysToMake_ = {region, keys};
  }
  auto first = [this, spelled, keys, ofWords]() mutable {
    if (ofWords) SignWords();
    QueueSpellingOrder(spelled, ofWords ? keys : nullptr);
  };
  sortedThenKeys_ = background::Run(std::move(first), background::Priority::BelowTheWindow);
}

// `words`: the words' future, for a words column, which the words made
// after the order report on (or this, when there is no order).
void FoldedColumn::QueueSpellingOrder(const std::shared_ptr<QFutureInterface<void>>& spelled,
                                      const std::shared_ptr<QFutureInterface<void>>& words) {
  auto order = [this, spelled, words, job = orderJob_] {
    if (!job->Begin()) {  // the column is gone
      spelled->reportFinished();
      if (words) words->reportFinished();
      return;
    }
    try {
      SortValuesBySpelling();
    } catch (...) {
      spelled->reportException(std::current_exception());
      if (words) {
        words->reportException(std::current_exception());
        words->reportFinished();
      }
      spelled->reportFinished();
      return;
    }
    {
      const std::lock_guard lock(scanMutex_);
      lastScan_.reset();
    }
    if (words) StartMakingWords(words);
    spelled->reportFinished();  // the last this job does with the column
  };
  background::RunInTurn(std::move(order), RowCount());
}

bool FoldedColumn::QueuedJob::Begin() {
  const std::lock_guard lock(mutex);
  started = !abandoned;
  return started;
}

bool FoldedColumn::QueuedJob::Abandon() {
  const std::lock_guard lock(mutex);
  abandoned = true;
  return started;
}

// The words of a million names take all cores for a while: they wait for
// their turn (background/turn.h), after the window's lists and the index the
// window shows with, so that they do not slow its start-up. A lookup by a
// word scans for it until then.
void FoldedColumn::StartMakingWords(const std::shared_ptr<QFutureInterface<void>>& made) {
  auto make = [this, made, job = wordsJob_] {
    if (!job->Begin()) {  // the column is gone
      made->reportFinished();
      return;
    }
    try {
      keys_ = FoldedColumnKeys(*this, text::SpellingFold::Words);
    } catch (...) {
      made->reportException(std::current_exception());
    }
    ForgetWordScans();
    made->reportFinished();
  };
  background::RunInTurn(std::move(make), RowCount());
}

void FoldedColumn::MakeNumberKeys() {
  if (!numberKeysToMake_.first) return;
  MakeRegionAndKeys(*numberKeysToMake_.first, *numberKeysToMake_.second);
  numberKeysToMake_ = {};
}

// The region first, which the details' link of every person shown waits
// for (a few milliseconds), then the keys, which a lookup by a number waits
// for.
void FoldedColumn::MakeRegionAndKeys(QFutureInterface<void>& region, QFutureInterface<void>& keys) {
  // A failure is thrown to whoever waits for the region (when it is the
  // region's) or the keys.
  const auto fail = [&](bool ofRegion) {
    const std::exception_ptr failure = std::current_exception();
    if (ofRegion) {
      region.reportException(failure);
      region.reportFinished();
    }
    keys.reportException(failure);
    keys.reportFinished();
  };
  try {
    region_ = FoldedColumnKeys::RegionOfNumbers(*this);
  } catch (...) {
    fail(true);
    return;
  }
  region.reportFinished();
  try {
    keys_ = FoldedColumnKeys(*this, region_);
  } catch (...) {
    fail(false);
    return;
  }
  keys.reportFinished();
}

// Some tens of milliseconds on all cores, before the spelling order: a
// lookup by a word in the moments after start-up then reads a few thousand
// names, not a million. Without the memory for them the scans read every
// value.
void FoldedColumn::SignWords() {
  try {
    auto made = std::make_shared<const WordPairSignatures>(*this);
    const std::lock_guard lock(pairsMutex_);
    pairs_ = std::move(made);
  } catch (const std::bad_alloc&) {
  }
}

// Once the words are made, nothing scans for them any more. (Let go of
// when the words' turn comes, the signatures would leave the scans of the
// tenth of a second the words take to read every name, 10 to 20 ms a key.)
void FoldedColumn::ForgetWordScans() {
  {
    const std::lock_guard lock(pairsMutex_);
    pairs_.reset();
  }
  const std::lock_guard lock(scanMutex_);
  lastWordsScan_.reset();
}

std::shared_ptr<const WordPairSignatures> FoldedColumn::PairSignatures() const {
  const std::lock_guard lock(pairsMutex_);
  return pairs_;
}

void FoldedColumn::FinishSortingRowsBySpelling() const {
  const background::WorkBelowGoesOn goesOn;
  QFuture<void>(spellingSorted_).waitForFinished();  // a failure to sort is thrown here
}

// A failure to sort by spelling is reported for the words too, which wait
// for that order; a number column's keys do not.
void FoldedColumn::FinishMakingKeys() const {
  const background::WorkBelowGoesOn goesOn;
  QFuture<void>(keysMade_).waitForFinished();  // a failure to make the keys is thrown here
}

bool FoldedColumn::SpellingOrderReady() const {
  return QFuture<void>(spellingSorted_).isFinished();
}

bool FoldedColumn::KeysReady() const {
  return QFuture<void>(keysMade_).isFinished();
}

// A turn still to come for the spelling order or the words must not wait
// for this column, nor the column for it. A spelling order under way queues
// the words before it is over.
FoldedColumn::~FoldedColumn() {
  if (numberKeysToMake_.first) {  // never made: nothing may wait for them
    numberKeysToMake_.first->reportFinished();
    numberKeysToMake_.second->reportFinished();
  }
  background::WaitUntilOver(sortedThenKeys_);
  if (orderJob_->Abandon()) background::WaitUntilOver(spellingSorted_);
  if (wordsJob_->Abandon()) background::WaitUntilOver(keysMade_);
}

namespace {

// Bytes every value begins with order nothing (mobile numbers all start
// "+966 5"): the sort keys start after them.
template <typename TextOf>
std::size_t CommonPrefixLength(std::size_t values, const TextOf& textOf) {
  if (values == 0) return 0;
  const std::string_view common = textOf(0);
  std::size_t shared = common.size();
  for (std::uint32_t value = 1; value < values && shared > 0; ++value) {
    const std::string_view text = textOf(value);
    const auto mismatch = std::mismatch(common.begin(), common.begin() + std::ptrdiff_t(shared),
                                        text.begin(), text.end());
    shared = static_cast<std::size_t>(mismatch.first - common.begin());
  }
  return shared;
}

}  // namespace

void FoldedColumn::SortRowsByText(const std::vector<std::uint32_t>& rowsOfValue) {
  // The values in the order of their text. Most comparisons are settled by
  // eight bytes held next to the value as one number; the texts themselves
  // are read only to settle ties.
  const auto textOf = [this](std::uint32_t value) { return ValueText(value); };
  const std::size_t skip = CommonPrefixLength(ValueCount(), textOf);
  std::vector<text::NumberedHead> entries(ValueCount());
  parallel::RunInChunks(entries.size(), parallel::ChunkCount(entries.size()),
                        [&](std::size_t, std::size_t first, std::size_t last) {
                          for (std::size_t value = first; value < last; ++value) {
                            const auto number = static_cast<std::uint32_t>(value);
                            entries[value] = {text::HeadAfter(textOf(number), skip), number};
                          }
                        });
  // Equal heads: the texts agree up to skip + 8 bytes (or one ends early
  // with what the head pads as zero bytes); the rest decides.
  parallel::ParallelSort(entries,
                         [&textOf, skip](const text::NumberedHead& a, const text::NumberedHead& b) {
                           if (a.Head() != b.Head()) return a.Head() < b.Head();
                           return textOf(a.number).substr(skip) < textOf(b.number).substr(skip);
                         });
  // Each value's place in byText_, in text order; its rows then go in in
  // row order, so the rows of one value come out in the file's order.
  std::vector<std::uint32_t> next(ValueCount());
  std::uint32_t place = 0;
  for (const text::NumberedHead& entry : entries) {
    next[entry.number] = place;
    place += rowsOfValue[entry.number];
  }
  entries = std::vector<text::NumberedHead>();  // its room given back (= {} would keep it)
  byText_.resize(place);
  for (std::size_t row = 0; row < RowCount(); ++row) {
    const std::uint32_t value = valueOfRow_[row];
    if (value != kNoValue) byText_[next[value]++] = static_cast<std::uint32_t>(row);
  }
}

std::string FoldedColumn::SpelledValue(std::uint32_t value) const {
  return text::SpellingFoldedUtf8(ValueText(value), *spelling_);
}

// Only values that spell otherwise than they read need a place here: a value
// whose spelled text is its own folded text is found by that text in
// byText_. Most Latin text, and much Arabic, is such a value.
void FoldedColumn::SortValuesBySpelling() {
  // Spelling a million values is most of the index's time: on all cores.
  // Only the head of each spelled text is kept for the sort (the texts
  // themselves, held all at once, would be the index's largest part).
  const std::size_t count = ValueCount();
  const std::size_t chunks = parallel::ChunkCount(count);
  // Each chunk writes its heads from its own first place on; they are then
  // closed up in place, so that no second copy of them is ever made. Room
  // no chunk writes to (a column of telephone numbers, which spell as they
  // read, writes none) is never touched, and so takes no memory.
  auto room = std::make_unique_for_overwrite<parallel::KeyHead[]>(count);
  const std::span<parallel::KeyHead> all(room.get(), count);
  std::vector<std::size_t> found(chunks, 0);
  parallel::RunInChunks(count, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    std::size_t place = first;
    for (std::size_t value = first; value < last; ++value) {
      background::GiveWay();
      const auto number = static_cast<std::uint32_t>(value);
      const std::string text = SpelledValue(number);
      if (text == ValueText(number)) continue;
      all[place++] = parallel::HeadOfKey(text, number);
    }
    found[chunk] = place - first;
  });
  std::size_t kept = 0;
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    const auto first = all.begin() + std::ptrdiff_t(count * chunk / chunks);
    std::copy(first, first + std::ptrdiff_t(found[chunk]), all.begin() + std::ptrdiff_t(kept));
    kept += found[chunk];
  }
  if (kept == 0) return;
  const std::span<parallel::KeyHead> heads = all.first(kept);
  parallel::SortByKeyHeads(
      heads, [&](std::uint32_t value, std::string& key) { key = SpelledValue(value); });
  bySpelling_.resize(kept);
  std::transform(heads.begin(), heads.end(), bySpelling_.begin(),
                 [](const parallel::KeyHead& head) { return head.item; });
}

std::pair<std::size_t, std::size_t> FoldedColumn::ValuesSpelledAs(std::string_view spelled,
                                                                  bool whole) const {
  const auto first =
      std::partition_point(bySpelling_.begin(), bySpelling_.end(),
                           [&](std::uint32_t value) { return SpelledValue(value) < spelled; });
  const auto last = std::partition_point(first, bySpelling_.end(), [&](std::uint32_t value) {
    const std::string text = SpelledValue(value);
    return whole ? text == spelled : text.starts_with(spelled);
  });
  return {static_cast<std::size_t>(first - bySpelling_.begin()),
          static_cast<std::size_t>(last - bySpelling_.begin())};
}

std::vector<std::uint32_t> FoldedColumn::RowsSpelledAs(std::string_view spelled) const {
  FinishSortingRowsBySpelling();
  const auto [first, last] = ValuesSpelledAs(spelled, true);
  std::vector<std::uint32_t> values(bySpelling_.begin() + std::ptrdiff_t(first),
                                    bySpelling_.begin() + std::ptrdiff_t(last));
  std::sort(values.begin(), values.end());
  const std::vector<std::uint32_t> spelledOtherwise = RowsOfValues(values);
  const std::span<const std::uint32_t> sameAsRead = RowsEqualTo(spelled);
  std::vector<std::uint32_t> rows;
  rows.reserve(spelledOtherwise.size() + sameAsRead.size());
  std::merge(spelledOtherwise.begin(), spelledOtherwise.end(), sameAsRead.begin(), sameAsRead.end(),
             std::back_inserter(rows));
  return rows;
}

bool FoldedColumn::AnyValueSpelledStartingWith(std::string_view spelled) const {
  if (spelled.empty()) return false;
  FinishSortingRowsBySpelling();
  const auto [first, last] = ValuesSpelledAs(spelled, false);
  if (first < last) return true;
  return !RowsStartingWith(spelled).empty();  // the values that spell as they read
}

FoldedColumn::SpellingMatches FoldedColumn::MatchesOfSpelling(std::string_view spelled) const {
  if (!spelling_) return {};
  if (SpellingOrderReady()) {
    SpellingMatches matches{RowsSpelledAs(spelled), false};
    matches.anyStarting = !matches.rows.empty() || AnyValueSpelledStartingWith(spelled);
    return matches;
  }
  if (std::optional<SpellingMatches> known = KnownFromLastScan(spelled)) return *std::move(known);
  SpellingMatches matches = ScanSpelling(spelled);
  KeepScan(spelled, matches);
  return matches;
}

// The window asks whether any value begins so before it looks the same
// text up: one scan answers both. And no value begins with a text typed on
// from one that none began with (a family name, letter by letter).
std::optional<FoldedColumn::SpellingMatches> FoldedColumn::KnownFromLastScan(
    std::string_view spelled) const {
  const std::lock_guard lock(scanMutex_);
  if (!lastScan_) return std::nullopt;
  if (lastScan_->spelled == spelled) return lastScan_->matches;
  if (!lastScan_->matches.anyStarting && !lastScan_->spelled.empty() &&
      spelled.starts_with(lastScan_->spelled)) {
    return SpellingMatches{};
  }
  return std::nullopt;
}

void FoldedColumn::KeepScan(std::string_view spelled, SpellingMatches matches) const {
  auto scan = std::make_shared<SpellingScan>();
  scan->spelled = spelled;
  scan->matches = std::move(matches);
  const std::lock_guard lock(scanMutex_);
  lastScan_ = std::move(scan);
}

// One fold of each value that may begin so tells both whether it begins so
// and whether it is spelled so.
FoldedColumn::SpellingMatches FoldedColumn::ScanSpelling(std::string_view spelled) const {
  const std::size_t chunks = parallel::ChunkCount(ValueCount(), 8192);
  std::vector<std::vector<std::uint32_t>> slices(chunks);
  std::vector<std::uint8_t> starting(chunks, 0);
  const text::SpellingStartFilter filter(spelled, *spelling_);
  parallel::RunInChunks(
      ValueCount(), chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
        for (std::size_t value = first; value < last; ++value) {
          const std::string_view text = ValueText(value);
          if (!filter.MayStart(text)) continue;
          const text::FoldedStart start = text::SpellingFoldedStart(text, spelled, *spelling_);
          if (start == text::FoldedStart::No) continue;
          starting[chunk] = 1;
          if (start == text::FoldedStart::Is) {
            slices[chunk].push_back(static_cast<std::uint32_t>(value));
          }
        }
      });
  std::vector<std::uint32_t> values;
  for (const auto& slice : slices) values.insert(values.end(), slice.begin(), slice.end());
  const bool anyStarting =
      !spelled.empty() && std::find(starting.begin(), starting.end(), 1) != starting.end();
  return {RowsOfValues(values), anyStarting};
}

bool FoldedColumn::AnyValueBeginsSpelled(std::string_view spelled) const {
  if (!spelling_ || spelled.empty()) return false;
  if (SpellingOrderReady()) return AnyValueSpelledStartingWith(spelled);
  if (const std::optional<SpellingMatches> known = KnownFromLastScan(spelled)) {
    return known->anyStarting;
  }
  // Scanned until one is found, which for a start many values share is at
  // once.
  std::atomic<bool> found{false};
  const text::SpellingStartFilter filter(spelled, *spelling_);
  parallel::RunInChunks(
      ValueCount(), parallel::ChunkCount(ValueCount(), 8192),
      [&](std::size_t, std::size_t first, std::size_t last) {
        constexpr std::size_t kValuesBetweenLooks = 1024;
        for (std::size_t value = first; value < last; ++value) {
          if (value % kValuesBetweenLooks == 0 && found.load(std::memory_order_relaxed)) {
            return;
          }
          const std::string_view text = ValueText(value);
          if (filter.MayStart(text) && text::SpellingFoldedStartsWith(text, spelled, *spelling_)) {
            found = true;
            return;
          }
        }
      });
  if (found) return true;
  // None: the whole answer, for the lookup of the same text and the texts
  // typed on from it.
  KeepScan(spelled, {});
  return false;
}

std::vector<std::uint32_t> FoldedColumn::RowsWithKeyHolding(std::string_view piece) const {
  if (spelling_ != text::SpellingFold::Words) return {};
  if (!KeysReady()) return RowsOfValues(ScanValuesHoldingWords(piece));
  FinishMakingKeys();
  std::vector<std::uint32_t> found = keys_.Holding(*this, piece);
  if (keys_.GivesRows()) return found;
  return RowsOfValues(found);
}

// Values are numbered in the order of their first rows, so the first value
// whose number begins so has the first such row, which lies no earlier
// than its number.
FoldedColumn::NumberMatches FoldedColumn::MatchesOfNumber(
    const text::TypedNumberPieces& pieces) const {
  if (spelling_ != text::SpellingFold::Number) return {};
  {
    const std::lock_guard lock(scanMutex_);
    if (lastNumberScan_ && lastNumberScan_->pieces == pieces) return lastNumberScan_->matches;
  }
  FinishMakingKeys();
  const PackedNumberKeys::Matches found = keys_.FindNumber(pieces);
  auto scan = std::make_shared<NumberScan>();
  scan->pieces = pieces;
  scan->matches.sameNumber = RowsOfValues(found.number);
  scan->matches.tail = RowsOfValues(found.tail);
  if (const std::optional<std::uint32_t> value = found.firstStarting) {
    for (std::size_t row = *value; row < RowCount(); ++row) {
      if (valueOfRow_[row] == *value) {
        scan->matches.firstStarting = static_cast<std::uint32_t>(row);
        break;
      }
    }
  }
  const std::lock_guard lock(scanMutex_);
  lastNumberScan_ = scan;
  return scan->matches;
}

// A words key that holds the last one scanned for (typed on from it) is held
// only by values that hold that one too.
std::vector<std::uint32_t> FoldedColumn::ScanValuesHoldingWords(std::string_view typed) const {
  std::shared_ptr<const WordsScan> last;
  {
    const std::lock_guard lock(scanMutex_);
    last = lastWordsScan_;
  }
  auto scan = std::make_shared<WordsScan>();
  scan->typed = typed;
  const std::shared_ptr<const WordPairSignatures> pairs = PairSignatures();
  if (last && last->typed.size() >= 2 && typed.starts_with(last->typed)) {
    scan->values = ValuesAmongHoldingWords(*this, last->values, typed, pairs.get());
  } else {
    scan->values = store::ScanValuesHoldingWords(*this, typed, pairs.get());
  }
  const std::lock_guard lock(scanMutex_);
  lastWordsScan_ = scan;
  return scan->values;
}

std::string FoldedColumn::NumberRegion() const {
  if (!spelling_) return std::string(text::kUnknownRegion);
  const background::WorkBelowGoesOn goesOn;
  QFuture<void>(regionKnown_).waitForFinished();  // a failure to read the region is thrown here
  return region_;
}

void FoldedColumn::AwaitNumberKeys() const {
  if (spelling_ != text::SpellingFold::Number) return;
  FinishMakingKeys();
}

namespace {

// Sorted runs laid end to end in `rows` (run k from starts[k] to
// starts[k + 1]) merged into one ascending run, pairs of runs at a time:
// an organisation's few values with a hundred thousand rows between them
// are merged faster than sorted.
void MergeRuns(std::vector<std::uint32_t>& rows, std::vector<std::size_t> starts) {
  std::vector<std::uint32_t> merged(rows.size());
  while (starts.size() > 2) {
    std::vector<std::size_t> next{0};
    for (std::size_t run = 0; run + 1 < starts.size(); run += 2) {
      const auto first = rows.begin() + std::ptrdiff_t(starts[run]);
      const auto middle = rows.begin() + std::ptrdiff_t(starts[run + 1]);
      const auto last =
          run + 2 < starts.size() ? rows.begin() + std::ptrdiff_t(starts[run + 2]) : middle;
      std::merge(first, middle, middle, last, merged.begin() + std::ptrdiff_t(starts[run]));
      next.push_back(static_cast<std::size_t>(last - rows.begin()));
    }
    rows.swap(merged);
    starts = std::move(next);
  }
}

}  // namespace

std::vector<std::uint32_t> FoldedColumn::RowsOfValues(
    const std::vector<std::uint32_t>& values) const {
  if (values.empty()) return {};
  std::vector<std::uint32_t> rows;
  // A few values (a word of a few names, an organisation, a number's
  // tail): each value's rows by one search of the sorted index, about a
  // microsecond, rather than a pass over every row, about a millisecond.
  // Their runs are merged, or, when they hold many rows (a word of ten
  // organisations of ten thousand people each), the rows are marked in a
  // bitmap of every row and read off it in order: 0.3 ms where merging ten
  // runs took a millisecond.
  constexpr std::size_t kRowsPerSearch = 1024;
  constexpr std::size_t kMergedShare = 32;
  if (sorted_ && values.size() * kRowsPerSearch < RowCount()) {
    std::vector<std::span<const std::uint32_t>> runs;
    runs.reserve(values.size());
    std::size_t total = 0;
    for (const std::uint32_t value : values) {
      runs.push_back(RowsEqualTo(ValueText(value)));
      total += runs.back().size();
    }
    rows.reserve(total);
    if (runs.size() > 1 && total * kMergedShare >= RowCount()) {
      std::vector<std::uint64_t> marks((RowCount() + 63) / 64, 0);
      for (const std::span<const std::uint32_t> run : runs) {
        for (const std::uint32_t row : run) marks[row / 64] |= std::uint64_t{1} << (row % 64);
      }
      AppendMarked(marks, rows);
      return rows;
    }
    std::vector<std::size_t> starts{0};
    for (const std::span<const std::uint32_t> run : runs) {
      rows.insert(rows.end(), run.begin(), run.end());
      starts.push_back(rows.size());
    }
    MergeRuns(rows, std::move(starts));
    return rows;
  }
  // Else one pass over every row, on all cores, the values marked in a
  // bitmap small enough to stay in the cores' caches.
  std::vector<std::uint64_t> matched((ValueCount() + 63) / 64, 0);
  for (const std::uint32_t value : values) matched[value / 64] |= std::uint64_t{1} << (value % 64);
  const std::size_t chunks = parallel::ChunkCount(RowCount(), std::size_t{32} * 1024);
  std::vector<std::vector<std::uint32_t>> slices(chunks);
  parallel::RunInChunks(RowCount(), chunks,
                        [&](std::size_t chunk, std::size_t first, std::size_t last) {
                          std::vector<std::uint32_t>& slice = slices[chunk];
                          for (std::size_t row = first; row < last; ++row) {
                            const std::uint32_t value = valueOfRow_[row];
                            if (value != kNoValue && ((matched[value / 64] >> (value % 64)) & 1U)) {
                              slice.push_back(static_cast<std::uint32_t>(row));
                            }
                          }
                        });
  std::size_t total = 0;
  for (const auto& slice : slices) total += slice.size();
  rows.reserve(total);
  for (const auto& slice : slices) rows.insert(rows.end(), slice.begin(), slice.end());
  return rows;
}

std::span<const std::uint32_t> FoldedColumn::RowsEqualTo(std::string_view folded) const {
  const auto [first, last] = std::equal_range(
      byText_.begin(), byText_.end(), folded, [this](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::uint32_t>) {
          return Text(a) < b;
        } else {
          return a < Text(b);
        }
      });
  return {first, last};
}

std::span<const std::uint32_t> FoldedColumn::RowsStartingWith(std::string_view prefix) const {
  const auto first = std::lower_bound(
      byText_.begin(), byText_.end(), prefix,
      [this](std::uint32_t row, std::string_view text) { return Text(row) < text; });
  const auto last = std::partition_point(first, byText_.end(), [this, prefix](std::uint32_t row) {
    return Text(row).starts_with(prefix);
  });
  return {first, last};
}

}  // namespace store
