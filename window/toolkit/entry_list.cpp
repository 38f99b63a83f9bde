#include "window/toolkit/entry_list.h"

#include <QByteArrayView>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <system_error>

#include "background/thread_priority.h"
#include "memory/freed_memory.h"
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

constexpr std::uint32_t kFoldsToItself = std::numeric_limits<std::uint32_t>::max();

// The folded copy at `ref` in an arena of copies: its length, then its bytes.
std::string_view CopyAt(const std::string& arena, std::uint32_t ref) {
  std::uint32_t length = 0;
  std::memcpy(&length, arena.data() + ref, sizeof length);
  return std::string_view(arena).substr(ref + sizeof length, length);
}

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
EntryList::~EntryList() = default;

std::string_view EntryList::StringAt(StringId id) const {
  return std::string_view(arena_).substr(offsets_[id], offsets_[id + 1] - offsets_[id]);
}

EntryList::StringId EntryList::InternLast() {
  const auto candidate = static_cast<StringId>(offsets_.size() - 2);
  if (!intern_) {
    intern_ = std::make_unique<InternTable>(*this);
    for (StringId id = 0; id < candidate; ++id) intern_->Insert(id);
  }
  const StringId id = intern_->Insert(candidate);
  if (id != candidate) {
    offsets_.pop_back();
    arena_.resize(offsets_.back());
  }
  return id;
}

void EntryList::EndString() {
  if (arena_.size() > std::numeric_limits<std::uint32_t>::max()) {
    arena_.resize(offsets_.back());
    throw std::length_error("a list's texts may take at most 4 GiB");
  }
  offsets_.push_back(static_cast<std::uint32_t>(arena_.size()));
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

void EntryList::AddUtf8(std::string_view text) {
  FinishSpellingIndex();
  // What QString::fromUtf8 would change (a malformed sequence, a leading
  // byte order mark it drops) goes the way through UTF-16.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const QByteArrayView bytes(text.data(), qsizetype(text.size()));
  if (text.starts_with(kByteOrderMark) || !bytes.isValidUtf8()) {
    Add(QString::fromUtf8(bytes));
    return;
  }
  arena_.append(text);
  EndString();
  pending_.push_back(InternLast());
}

void EntryList::Sort() {
  if (pending_.empty()) return;
  FinishSpellingIndex();
  const std::size_t strings = offsets_.size() - 1;
  std::vector<std::uint32_t> counts(strings, 0);
  for (StringId id : entries_) ++counts[id];
  for (StringId id : pending_) ++counts[id];
  pending_.clear();
  pending_.shrink_to_fit();
  intern_.reset();  // only needed while adding; rebuilt by the next Add
  arena_.shrink_to_fit();

  std::vector<std::string_view> texts(strings);
  for (StringId id = 0; id < strings; ++id) texts[id] = StringAt(id);
  BuildEntries(CollationOrder(texts), counts);
  BuildFoldIndex();
  StartSpellingIndex();
}

void EntryList::BuildEntries(const std::vector<StringId>& order,
                             const std::vector<std::uint32_t>& counts) {
  entries_.clear();
  entries_.reserve(std::accumulate(counts.begin(), counts.end(), std::size_t{0}));
  firstEntry_.assign(order.size(), 0);
  for (StringId id : order) {
    firstEntry_[id] = static_cast<std::uint32_t>(entries_.size());
    entries_.insert(entries_.end(), counts[id], id);
  }
}

namespace {

// A folded text in the search index, found by sixteen of its bytes in most
// comparisons (names that begin with the same given name tie on eight).
struct FoldedRow {
  std::uint64_t head;
  std::uint64_t next;
  std::uint32_t id;
};

}  // namespace

void EntryList::BuildFoldIndex() {
  const std::size_t strings = offsets_.size() - 1;
  // Most texts fold to themselves (Arabic has no letter case, digits none):
  // only the others get a folded copy, first in the arena of their chunk.
  const std::size_t chunks = ChunkCount(strings);
  std::vector<std::string> arenas(chunks);
  foldRef_.assign(strings, kFoldsToItself);
  RunInChunks(strings, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    std::string& arena = arenas[chunk];
    for (std::size_t id = first; id < last; ++id) {
      const std::string_view text = StringAt(StringId(id));
      const std::string folded = text::FoldedUtf8(text);
      if (folded == text) continue;
      foldRef_[id] = static_cast<std::uint32_t>(arena.size());
      const auto length = static_cast<std::uint32_t>(folded.size());
      arena.append(reinterpret_cast<const char*>(&length), sizeof length);
      arena.append(folded);
    }
  });

  // The chunks' copies one after another, and the references moved with them.
  std::vector<std::uint32_t> base(chunks, 0);
  foldArena_.clear();
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    base[chunk] = static_cast<std::uint32_t>(foldArena_.size());
    foldArena_.append(arenas[chunk]);
    arenas[chunk] = {};
  }
  RunInChunks(strings, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    for (std::size_t id = first; id < last; ++id) {
      if (foldRef_[id] != kFoldsToItself) foldRef_[id] += base[chunk];
    }
  });
  std::size_t shared = strings == 0 ? 0 : FoldedText(0).size();
  for (StringId id = 0; id < strings && shared > 0; ++id) {
    const std::string_view first = FoldedText(0).substr(0, shared);
    const std::string_view text = FoldedText(id);
    shared = std::size_t(std::mismatch(first.begin(), first.end(), text.begin(), text.end()).first -
                         first.begin());
  }
  std::vector<FoldedRow> rows(strings);
  RunInChunks(strings, chunks, [&](std::size_t, std::size_t first, std::size_t last) {
    for (std::size_t id = first; id < last; ++id) {
      const std::string_view text = FoldedText(StringId(id));
      rows[id] =
          FoldedRow{text::HeadAfter(text, shared), text::HeadAfter(text, shared + 8), StringId(id)};
    }
  });
  ParallelSort(rows, [this](const FoldedRow& a, const FoldedRow& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.next != b.next) return a.next < b.next;
    return FoldedText(a.id) < FoldedText(b.id);
  });
  foldOrder_.resize(strings);
  for (std::size_t row = 0; row < strings; ++row) foldOrder_[row] = rows[row].id;
  rows = {};

  blockEarliest_ = BlockEarliest(foldOrder_);
}

std::vector<std::uint32_t> EntryList::BlockEarliest(const std::vector<StringId>& order) const {
  std::vector<std::uint32_t> blocks((order.size() + kBlock - 1) / kBlock, kExaminedLast);
  for (std::size_t row = 0; row < order.size(); ++row) {
    std::uint32_t& earliest = blocks[row / kBlock];
    earliest = std::min(earliest, ExaminationPlace(order[row]));
  }
  return blocks;
}

std::string EntryList::SpelledText(StringId id) const {
  return text::SpellingFoldedUtf8(StringAt(id), spelling_);
}

void EntryList::StartSpellingIndex() {
  spellingReady_.store(false, std::memory_order_relaxed);
  try {
    spellingBuild_ = std::jthread([this] {
      background::RunBelowTheWindow();
      BuildSpellingIndex();
    });
  } catch (const std::system_error&) {
    BuildSpellingIndex();  // no thread to be had: build it now
  }
}

void EntryList::FinishSpellingIndex() const {
  if (spellingBuild_.joinable()) spellingBuild_.join();
}

namespace {

// A string's spelling-folded text in the spelling index's sort, found by
// eight of its bytes in most comparisons; the text itself lies in the
// arena of the chunk that folded it.
struct Spelled {
  std::uint64_t head;
  const char* text;
  std::uint32_t length;
  std::uint32_t id;
};

std::string_view TextOf(const Spelled& spelled) {
  return {spelled.text, spelled.length};
}

}  // namespace

// Reads the list, which nothing changes meanwhile, and writes only the
// spelling index, which nothing reads meanwhile.
void EntryList::BuildSpellingIndex() {
  const std::size_t strings = offsets_.size() - 1;
  const std::size_t chunks = ChunkCount(strings);
  // The folded texts one after another per chunk, not a string each: a
  // million small strings cost twice their text in headers and slack.
  std::vector<std::string> arenas(chunks);
  std::vector<std::uint32_t> ends(strings);
  std::vector<Spelled> rows(strings);
  RunInChunks(strings, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    std::string& arena = arenas[chunk];
    for (std::size_t id = first; id < last; ++id) {
      arena += SpelledText(StringId(id));
      ends[id] = static_cast<std::uint32_t>(arena.size());
    }
    // The arena is complete: its places no longer move.
    std::size_t begin = 0;
    for (std::size_t id = first; id < last; ++id) {
      const std::string_view text = std::string_view(arena).substr(begin, ends[id] - begin);
      rows[id] = Spelled{text::HeadAfter(text, 0), text.data(),
                         static_cast<std::uint32_t>(text.size()), StringId(id)};
      begin = ends[id];
    }
  });
  ends = {};
  ParallelSort(rows, [](const Spelled& a, const Spelled& b) {
    if (a.head != b.head) return a.head < b.head;
    return TextOf(a) < TextOf(b);
  });
  spellingOrder_.resize(strings);
  for (std::size_t row = 0; row < strings; ++row) spellingOrder_[row] = rows[row].id;
  spellingBlockEarliest_ = BlockEarliest(spellingOrder_);
  rows = {};
  arenas = {};
  spellingReady_.store(true, std::memory_order_release);
}

std::string_view EntryList::FoldedText(StringId id) const {
  const std::uint32_t ref = foldRef_[id];
  return ref == kFoldsToItself ? StringAt(id) : CopyAt(foldArena_, ref);
}

std::uint32_t EntryList::ExaminationPlace(StringId id) const {
  if (firstEntry_[id] > 0) return firstEntry_[id];
  // The string of entry 0: examined at entry 1 when listed there too.
  return entries_.size() > 1 && entries_[1] == id ? 1 : kExaminedLast;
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
  if (n < 0 || static_cast<std::size_t>(n) >= entries_.size()) return {};
  return StringAt(entries_[static_cast<std::size_t>(n)]);
}

QString EntryList::Entry(qsizetype n) const {
  const std::string_view text = EntryUtf8(n);
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::pair<std::size_t, std::size_t> EntryList::FoldRange(std::string_view folded,
                                                         bool whole) const {
  const auto key = [this](StringId id) { return FoldedText(id); };
  const auto first = std::partition_point(foldOrder_.begin(), foldOrder_.end(),
                                          [&](StringId id) { return key(id) < folded; });
  const auto last = std::partition_point(first, foldOrder_.end(), [&](StringId id) {
    return whole ? key(id) == folded : key(id).starts_with(folded);
  });
  return {static_cast<std::size_t>(first - foldOrder_.begin()),
          static_cast<std::size_t>(last - foldOrder_.begin())};
}

qsizetype EntryList::FindPrefix(QStringView text) const {
  if (text.isEmpty() || entries_.empty()) return -1;
  const auto [first, last] = FoldRange(text::FoldedUtf8(text.toString()), false);
  if (first == last) return -1;
  const std::uint32_t place = EarliestExamined(foldOrder_, blockEarliest_, first, last);
  return place == kExaminedLast ? 0 : static_cast<qsizetype>(place);
}

// Entries in the list search's order: entry 1 to the last, then entry 0;
// the first of equal entries stands for them all (entry 0's text, when
// entry 1 holds it too, is tried at entry 1).
std::optional<qsizetype> EntryList::ScanBySpelling(std::string_view spelled) const {
  constexpr std::size_t kEntriesBetweenLooks = 4096;  // at the index being ready
  const std::size_t count = entries_.size();
  for (std::size_t examined = 1; examined <= count; ++examined) {
    if (examined % kEntriesBetweenLooks == 0 && spellingReady_.load(std::memory_order_acquire)) {
      return std::nullopt;
    }
    const std::size_t n = examined % count;
    if (n > 1 && entries_[n] == entries_[n - 1]) continue;
    if (std::string_view(SpelledText(entries_[n])).starts_with(spelled)) {
      return static_cast<qsizetype>(n);
    }
  }
  return -1;
}

qsizetype EntryList::FindPrefixBySpelling(QStringView text) const {
  if (text.isEmpty() || entries_.empty()) return -1;
  const std::string spelled = text::SpellingFolded(text, spelling_);
  if (spelled.empty()) return -1;  // only marks: they begin every text
  // The build only reads the list, as the scan does.
  if (!spellingReady_.load(std::memory_order_acquire)) {
    if (const std::optional<qsizetype> scanned = ScanBySpelling(spelled)) return *scanned;
  }
  FinishSpellingIndex();
  const auto first = std::partition_point(spellingOrder_.begin(), spellingOrder_.end(),
                                          [&](StringId id) { return SpelledText(id) < spelled; });
  const auto last = std::partition_point(first, spellingOrder_.end(), [&](StringId id) {
    return SpelledText(id).starts_with(spelled);
  });
  if (first == last) return -1;
  const std::uint32_t place =
      EarliestExamined(spellingOrder_, spellingBlockEarliest_,
                       static_cast<std::size_t>(first - spellingOrder_.begin()),
                       static_cast<std::size_t>(last - spellingOrder_.begin()));
  return place == kExaminedLast ? 0 : static_cast<qsizetype>(place);
}

qsizetype EntryList::EqualEntriesBefore(qsizetype n) const {
  if (n < 0 || static_cast<std::size_t>(n) >= entries_.size()) return 0;
  return n - static_cast<qsizetype>(firstEntry_[entries_[static_cast<std::size_t>(n)]]);
}

qsizetype EntryList::EqualEntries(qsizetype n) const {
  if (n < 0 || static_cast<std::size_t>(n) >= entries_.size()) return 0;
  const StringId id = entries_[static_cast<std::size_t>(n)];
  std::size_t end = firstEntry_[id];
  while (end < entries_.size() && entries_[end] == id) ++end;  // equal entries lie side by side
  return static_cast<qsizetype>(end - firstEntry_[id]);
}

qsizetype EntryList::LowerBound(QStringView text) const {
  const QByteArray utf8 = text.toUtf8();
  const std::string key =
      CollationKey(std::string_view(utf8.constData(), std::size_t(utf8.size())));
  const auto found = std::partition_point(entries_.begin(), entries_.end(), [&](StringId id) {
    return CollationKey(StringAt(id)) < key;
  });
  return static_cast<qsizetype>(found - entries_.begin());
}

qsizetype EntryList::FindExact(QStringView text, Qt::CaseSensitivity cs) const {
  const QByteArray utf8 = text.toUtf8();
  const std::string_view exact(utf8.constData(), std::size_t(utf8.size()));
  const auto [first, last] = FoldRange(text::FoldedUtf8(text.toString()), true);
  qsizetype found = -1;
  for (std::size_t row = first; row < last; ++row) {
    const StringId id = foldOrder_[row];
    if (cs == Qt::CaseSensitive && StringAt(id) != exact) continue;
    if (found < 0 || firstEntry_[id] < found) found = firstEntry_[id];
  }
  return found;
}

}  // namespace window::toolkit
