#include "window/toolkit/entry_list.h"

#include <QByteArrayView>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

#include "background/give_way.h"
#include "background/run_in_background.h"
#include "background/turn.h"
#include "memory/freed_memory.h"
#include "parallel/order_by_key.h"
#include "parallel/parallel_work.h"
#include "text/case_fold.h"
#include "text/sort_heads.h"
#include "window/toolkit/collation_order.h"

namespace window::toolkit {

using parallel::ChunkCount;
using parallel::ParallelSort;
using parallel::RunInChunks;

namespace {

// Examination order of the list search: entry 1 to the last, then entry 0.
// A string's place in it is the number of its first entry, except for the
// string of entry 0, which is examined at entry 1 when it is listed twice or
// more, and last otherwise.
constexpr std::uint32_t kExaminedLast = std::numeric_limits<std::uint32_t>::max();

// Fold-index rows per block of blockEarliest_.
constexpr std::size_t kBlock = 64;

std::size_t HashOf(std::string_view text) {
  return std::hash<std::string_view>{}(text);
}

}  // namespace

// The stored texts by hash: open addressing over string ids, so that adding
// a million entries makes no allocation per entry. Each slot keeps 32 bits of
// its text's hash beside the id: most probes and every regrowth are settled
// without reading the text itself.
class EntryList::InternTable {
 public:
  explicit InternTable(const EntryList& list) : list_(list) { Grow(1024); }

  // The id of a stored text equal to string `id`, or `id` after adding it.
  StringId Insert(StringId id) {
    if (2 * (used_ + 1) > slots_.size()) Grow(2 * slots_.size());
    const std::string_view text = list_.StringAt(id);
    const auto hash = static_cast<std::uint32_t>(HashOf(text));
    for (std::size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
      Slot& here = slots_[slot];
      if (here.id == kEmpty) {
        here = {hash, id};
        ++used_;
        return id;
      }
      if (here.hash == hash && list_.StringAt(here.id) == text) return here.id;
    }
  }

 private:
  static constexpr StringId kEmpty = std::numeric_limits<StringId>::max();
  struct Slot {
    std::uint32_t hash = 0;
    StringId id = kEmpty;
  };

  void Grow(std::size_t size) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    for (const Slot& entry : old) {
      if (entry.id == kEmpty) continue;
      std::size_t slot = entry.hash & mask_;
      while (slots_[slot].id != kEmpty) slot = (slot + 1) & mask_;
      slots_[slot] = entry;
    }
  }

  const EntryList& list_;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t used_ = 0;
};

EntryList::EntryList(text::SpellingFold spelling) : spelling_(spelling) {
  memory::ReturnLargeBlocksWhenFreed();
}
EntryList::~EntryList() {
  FinishSpellingIndex();
}

std::string_view EntryList::StringAt(StringId id) const {
  const std::uint32_t ref = refs_[id];
  if (ref & kInColumn) return column_->Text(ref & ~kInColumn).value_or(std::string_view());
  return std::string_view(arena_).substr(offsets_[ref], offsets_[ref + 1] - offsets_[ref]);
}

EntryList::StringId EntryList::InternLast() {
  const auto candidate = static_cast<StringId>(refs_.size() - 1);
  if (!intern_) {
    intern_ = std::make_unique<InternTable>(*this);
    for (StringId id = 0; id < candidate; ++id) intern_->Insert(id);
  }
  const StringId id = intern_->Insert(candidate);
  if (id != candidate) {
    if (!(refs_.back() & kInColumn)) {
      offsets_.pop_back();
      arena_.resize(offsets_.back());
    }
    refs_.pop_back();
  }
  return id;
}

void EntryList::EndString() {
  if (arena_.size() > std::numeric_limits<std::uint32_t>::max() / 2) {
    arena_.resize(offsets_.back());
    throw std::length_error("a list's texts may take at most 2 GiB");
  }
  offsets_.push_back(static_cast<std::uint32_t>(arena_.size()));
  refs_.push_back(static_cast<std::uint32_t>(offsets_.size() - 2));
}

void EntryList::Add(QStringView text) {
  FinishSpellingIndex();
  // Straight from UTF-16 into the arena, at most three bytes a unit.
  const std::size_t start = arena_.size();
  arena_.resize(start + 3 * std::size_t(text.size()));
  QStringEncoder toUtf8(QStringEncoder::Utf8);
  char* end = toUtf8.appendToBuffer(arena_.data() + start, text);
  arena_.resize(std::size_t(end - arena_.data()));
  EndString();
  pending_.push_back(InternLast());
}

namespace {

// What QString::fromUtf8 would change (a malformed sequence, a leading byte
// order mark it drops) goes the way through UTF-16.
bool ReadsAsItIs(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  return !text.starts_with(kByteOrderMark) &&
         QByteArrayView(text.data(), qsizetype(text.size())).isValidUtf8();
}

// Texts of a column between two calls of its stillWorking.
constexpr std::size_t kTextsPerLook = 16384;

}  // namespace

void EntryList::AddUtf8(std::string_view text) {
  FinishSpellingIndex();
  if (!ReadsAsItIs(text)) {
    Add(QString::fromUtf8(text.data(), qsizetype(text.size())));
    return;
  }
  arena_.append(text);
  EndString();
  pending_.push_back(InternLast());
}

void EntryList::AddColumn(std::shared_ptr<const text::TextColumn> texts,
                          const std::function<void()>& stillWorking) {
  FinishSpellingIndex();
  const text::TextColumn& source = *texts;
  const bool referred = !column_ || column_ == texts;
  if (referred) column_ = std::move(texts);
  const std::size_t count = source.Count();
  for (std::size_t n = 0; n < count; ++n) {
    if (stillWorking && n % kTextsPerLook == kTextsPerLook - 1) stillWorking();
    const std::optional<std::string_view> text = source.Text(n);
    if (!text) continue;
    if (!referred || !ReadsAsItIs(*text) || n >= kInColumn) {
      AddUtf8(*text);
      continue;
    }
    refs_.push_back(static_cast<std::uint32_t>(n) | kInColumn);
    pending_.push_back(InternLast());
  }
}

void EntryList::Sort() {
  if (pending_.empty()) return;
  FinishSpellingIndex();
  const std::size_t strings = StringCount();
  std::vector<std::uint32_t> counts(strings, 0);
  entries_.CountInto(counts);
  for (StringId id : pending_) ++counts[id];
  pending_.clear();
  pending_.shrink_to_fit();
  intern_.reset();  // only needed while adding; rebuilt by the next Add
  arena_.shrink_to_fit();
  offsets_.shrink_to_fit();
  refs_.shrink_to_fit();

  const background::Turn turn(background::Urgency::UserWaits, strings);
  Collated collated = CollationOrder(strings, [this](std::uint32_t id) { return StringAt(id); });
  BuildEntries(collated.order, counts);
  if (collated.byBytes) {
    // Telephone numbers: their fold order is the order just made, and
    // a second million-entry sort beside the other lists' is saved. Where
    // no number is listed twice that order is the entries themselves, and
    // is not held a second time.
    foldIsEntries_ = entries_.OneIdAnEntry() && entries_.Ids() == collated.order;
    foldOrder_ = foldIsEntries_ ? std::vector<StringId>() : std::move(collated.order);
    blockEarliest_ = BlockEarliest(FoldOrder());
  } else {
    foldIsEntries_ = false;
    BuildFoldIndex();
  }
  StartSpellingIndex();
}

void EntryList::BuildEntries(const std::vector<StringId>& order,
                             const std::vector<std::uint32_t>& counts) {
  entries_ = ListedEntries(order, counts);
  firstEntry_.assign(order.size(), 0);
  std::uint32_t first = 0;
  for (StringId id : order) {
    firstEntry_[id] = first;
    first += counts[id];
  }
}

// The list search index holds no folded copies: a text is folded again
// when the search compares it (some twenty texts per search).
void EntryList::BuildFoldIndex() {
  foldOrder_ = parallel::OrderByKey(StringCount(), [this](std::uint32_t id, std::string& key) {
    key.clear();
    text::AppendFoldedUtf8(StringAt(id), key);
  });
  blockEarliest_ = BlockEarliest(foldOrder_);
}

std::vector<std::uint32_t> EntryList::BlockEarliest(const std::vector<StringId>& order) const {
  std::vector<std::uint32_t> blocks((order.size() + kBlock - 1) / kBlock, kExaminedLast);
  for (std::size_t row = 0; row < order.size(); ++row) {
    background::GiveWay();
    std::uint32_t& earliest = blocks[row / kBlock];
    earliest = std::min(earliest, ExaminationPlace(order[row]));
  }
  return blocks;
}

std::string EntryList::SpelledText(StringId id) const {
  return text::SpellingFoldedUtf8(StringAt(id), spelling_);
}

void EntryList::StartSpellingIndex() {
  FinishSpellingIndex();  // the last one's, which writes the same members
  spellingReady_.store(false, std::memory_order_relaxed);
  spellingBuild_ = background::RunInTurn([this] { BuildSpellingIndex(); }, StringCount());
}

// A build that failed (no memory for it) leaves the scan standing in.
void EntryList::FinishSpellingIndex() const {
  const background::WorkBelowGoesOn goesOn;
  background::WaitUntilOver(spellingBuild_);
}

// Whether every string spells as it folds (a list of telephone numbers):
// the spelling order is then the fold order, and needs no sort of its own.
bool EntryList::AllSpellAsFolded() const {
  std::atomic<bool> differs{false};
  RunInChunks(StringCount(), ChunkCount(StringCount()),
              [&](std::size_t, std::size_t first, std::size_t last) {
                for (auto id = static_cast<StringId>(first); id < last; ++id) {
                  background::GiveWay();
                  if (differs.load(std::memory_order_relaxed)) return;
                  if (SpelledText(id) != FoldedText(id)) differs = true;
                }
              });
  return !differs;
}

// Reads the list, which nothing changes meanwhile, and writes only the
// spelling index, which nothing reads meanwhile.
void EntryList::BuildSpellingIndex() {
  spellingIsFold_ = AllSpellAsFolded();
  if (spellingIsFold_) {
    // Their room given back (= {} would keep it).
    spellingOrder_ = std::vector<StringId>();
    spellingBlockEarliest_ = std::vector<std::uint32_t>();
  } else {
    spellingOrder_ = parallel::OrderByKey(
        StringCount(), [this](std::uint32_t id, std::string& key) { key = SpelledText(id); });
    spellingBlockEarliest_ = BlockEarliest(spellingOrder_);
  }
  spellingReady_.store(true, std::memory_order_release);
}

std::string EntryList::FoldedText(StringId id) const {
  return text::FoldedUtf8(StringAt(id));
}

std::uint32_t EntryList::ExaminationPlace(StringId id) const {
  if (firstEntry_[id] > 0) return firstEntry_[id];
  // The string of entry 0: examined at entry 1 when listed there too.
  return entries_.Count() > 1 && entries_[1] == id ? 1 : kExaminedLast;
}

std::uint32_t EntryList::EarliestExamined(const std::vector<StringId>& order,
                                          const std::vector<std::uint32_t>& blocks,
                                          std::size_t first, std::size_t last) const {
  std::uint32_t earliest = kExaminedLast;
  for (; first < last && first % kBlock != 0; ++first) {
    earliest = std::min(earliest, ExaminationPlace(order[first]));
  }
  for (; first + kBlock <= last; first += kBlock) {
    earliest = std::min(earliest, blocks[first / kBlock]);
  }
  for (; first < last; ++first) earliest = std::min(earliest, ExaminationPlace(order[first]));
  return earliest;
}

std::string_view EntryList::EntryUtf8(qsizetype n) const {
  if (n < 0 || static_cast<std::size_t>(n) >= entries_.Count()) return {};
  return StringAt(entries_[static_cast<std::size_t>(n)]);
}

QString EntryList::Entry(qsizetype n) const {
  const std::string_view text = EntryUtf8(n);
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::pair<std::size_t, std::size_t> EntryList::FoldRange(std::string_view folded,
                                                         bool whole) const {
  const auto key = [this](StringId id) { return FoldedText(id); };
  const std::vector<StringId>& foldOrder = FoldOrder();
  const auto first = std::partition_point(foldOrder.begin(), foldOrder.end(),
                                          [&](StringId id) { return key(id) < folded; });
  const auto last = std::partition_point(first, foldOrder.end(), [&](StringId id) {
    return whole ? key(id) == folded : key(id).starts_with(folded);
  });
  return {static_cast<std::size_t>(first - foldOrder.begin()),
          static_cast<std::size_t>(last - foldOrder.begin())};
}

qsizetype EntryList::FindPrefix(QStringView text) const {
  if (text.isEmpty() || entries_.Empty()) return -1;
  const auto [first, last] = FoldRange(text::FoldedUtf8(text.toString()), false);
  if (first == last) return -1;
  const std::uint32_t place = EarliestExamined(FoldOrder(), blockEarliest_, first, last);
  return place == kExaminedLast ? 0 : static_cast<qsizetype>(place);
}

// Entries in the list search's order: entry 1 to the last, then entry 0;
// the first of equal entries stands for them all (entry 0's text, when
// entry 1 holds it too, is tried at entry 1). Places in that order are
// counted from 1 (entry `place % count`).
bool EntryList::SpellsAtPlace(std::size_t place, std::string_view spelled) const {
  const std::size_t n = place % entries_.Count();
  if (n > 1 && entries_.SameAsBefore(n)) return false;
  return text::SpellingFoldedStartsWith(StringAt(entries_[n]), spelled, spelling_);
}

// The first places on this thread, where most scans end; the rest, when
// the text begins no entry there, on all cores, the earliest match winning
// (one thread through a million entries that match nothing would hold the
// window for a quarter of a second). The rest goes by string, not by
// place: strings are numbered as the table's rows come, so each piece reads
// the table in order rather than jumping about it in the list's order, and
// a string that matches stands at its examination place.
std::optional<qsizetype> EntryList::ScanBySpelling(std::string_view spelled) const {
  constexpr std::size_t kEntriesBetweenLooks = 4096;  // at the index being ready
  constexpr std::size_t kScannedHere = 16384;
  const std::size_t count = entries_.Count();
  const auto ready = [this] { return spellingReady_.load(std::memory_order_acquire); };
  const std::size_t here = std::min(count + 1, kScannedHere);
  for (std::size_t place = 1; place < here; ++place) {
    if (place % kEntriesBetweenLooks == 0 && ready()) return std::nullopt;
    if (SpellsAtPlace(place, spelled)) return static_cast<qsizetype>(place % count);
  }
  if (here > count) return -1;
  // Above every place, kExaminedLast (entry 0's string) included.
  constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();
  std::atomic<std::uint64_t> earliest{kNone};
  std::atomic<bool> indexReady{false};
  const std::size_t strings = StringCount();
  RunInChunks(strings, ChunkCount(strings), [&](std::size_t, std::size_t first, std::size_t last) {
    for (std::size_t id = first; id < last; ++id) {
      if (id % kEntriesBetweenLooks == 0 && (indexReady || ready())) {
        indexReady = true;
        return;
      }
      const std::uint64_t place = ExaminationPlace(static_cast<StringId>(id));
      std::uint64_t known = earliest.load(std::memory_order_relaxed);
      if (place >= known) continue;
      if (!text::SpellingFoldedStartsWith(StringAt(static_cast<StringId>(id)), spelled,
                                          spelling_)) {
        continue;
      }
      while (place < known && !earliest.compare_exchange_weak(known, place)) {
      }
    }
  });
  // A part cut short by the index being ready may have held an earlier match.
  if (indexReady) return std::nullopt;
  if (earliest == kNone) return -1;
  return earliest == kExaminedLast ? 0 : static_cast<qsizetype>(earliest.load());
}

qsizetype EntryList::FindPrefixBySpelling(QStringView text) const {
  if (text.isEmpty() || entries_.Empty()) return -1;
  const std::string spelled = text::SpellingFolded(text, spelling_);
  if (spelled.empty()) return -1;  // only marks: they begin every text
  // The build only reads the list, as the scan does.
  if (!spellingReady_.load(std::memory_order_acquire)) {
    if (const std::optional<qsizetype> scanned = ScanBySpelling(spelled)) return *scanned;
  }
  FinishSpellingIndex();
  const std::vector<StringId>& order = spellingIsFold_ ? FoldOrder() : spellingOrder_;
  const std::vector<std::uint32_t>& blocks =
      spellingIsFold_ ? blockEarliest_ : spellingBlockEarliest_;
  const auto first = std::partition_point(order.begin(), order.end(),
                                          [&](StringId id) { return SpelledText(id) < spelled; });
  const auto last = std::partition_point(
      first, order.end(), [&](StringId id) { return SpelledText(id).starts_with(spelled); });
  if (first == last) return -1;
  const std::uint32_t place =
      EarliestExamined(order, blocks, static_cast<std::size_t>(first - order.begin()),
                       static_cast<std::size_t>(last - order.begin()));
  return place == kExaminedLast ? 0 : static_cast<qsizetype>(place);
}

qsizetype EntryList::EqualEntriesBefore(qsizetype n) const {
  if (n < 0 || static_cast<std::size_t>(n) >= entries_.Count()) return 0;
  return n - static_cast<qsizetype>(firstEntry_[entries_[static_cast<std::size_t>(n)]]);
}

qsizetype EntryList::EqualEntries(qsizetype n) const {
  if (n < 0 || static_cast<std::size_t>(n) >= entries_.Count()) return 0;
  const auto [first, last] = entries_.EqualTo(static_cast<std::size_t>(n));
  return static_cast<qsizetype>(last - first);
}

qsizetype EntryList::LowerBound(QStringView text) const {
  const QByteArray utf8 = text.toUtf8();
  const std::string key =
      CollationKey(std::string_view(utf8.constData(), std::size_t(utf8.size())));
  std::size_t first = 0;
  std::size_t count = entries_.Count();
  while (count > 0) {
    const std::size_t half = count / 2;
    if (CollationKey(StringAt(entries_[first + half])) < key) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return static_cast<qsizetype>(first);
}

qsizetype EntryList::FindExact(QStringView text, Qt::CaseSensitivity cs) const {
  const QByteArray utf8 = text.toUtf8();
  const std::string_view exact(utf8.constData(), std::size_t(utf8.size()));
  const auto [first, last] = FoldRange(text::FoldedUtf8(text.toString()), true);
  qsizetype found = -1;
  for (std::size_t row = first; row < last; ++row) {
    const StringId id = FoldOrder()[row];
    if (cs == Qt::CaseSensitive && StringAt(id) != exact) continue;
    if (found < 0 || firstEntry_[id] < found) found = firstEntry_[id];
  }
  return found;
}

}  // namespace window::toolkit
