#include "window/toolkit/entry_list.h"

#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <unordered_set>

namespace toolkit {

namespace {

// Examination order of the list search: entry 1 to the last, then entry 0.
// A string's place in it is the number of its first entry, except for the
// string of entry 0, which is examined at entry 1 when it is listed twice or
// more, and last otherwise.
constexpr std::uint32_t kExaminedLast = std::numeric_limits<std::uint32_t>::max();

std::uint32_t ExaminationPlace(std::uint32_t firstEntry, std::uint32_t count) {
  if (firstEntry > 0) return firstEntry;
  return count > 1 ? 1 : kExaminedLast;
}

}  // namespace

// A set of string ids that hashes and compares the texts they stand for.
class EntryList::InternTable {
 public:
  explicit InternTable(const EntryList& list) : set_(0, Hash{&list}, Equal{&list}) {}

  // The id of an equal text already in the set, or `id` after adding it.
  StringId Insert(StringId id) { return *set_.insert(id).first; }
  void Reserve(std::size_t n) { set_.reserve(n); }

 private:
  struct Hash {
    const EntryList* list;
    std::size_t operator()(StringId id) const {
      return std::hash<std::string_view>{}(list->StringAt(id));
    }
  };
  struct Equal {
    const EntryList* list;
    bool operator()(StringId a, StringId b) const { return list->StringAt(a) == list->StringAt(b); }
  };
  std::unordered_set<StringId, Hash, Equal> set_;
};

// Minimum over a range of rows in O(log n): an iterative segment tree.
class EntryList::MinTree {
 public:
  explicit MinTree(const std::vector<std::uint32_t>& values)
      : size_(values.size()), nodes_(2 * values.size()) {
    std::copy(values.begin(), values.end(), nodes_.begin() + static_cast<std::ptrdiff_t>(size_));
    for (std::size_t i = size_; i-- > 1;) nodes_[i] = std::min(nodes_[2 * i], nodes_[2 * i + 1]);
  }

  // Minimum of rows [first, last); kExaminedLast for an empty range.
  std::uint32_t Min(std::size_t first, std::size_t last) const {
    std::uint32_t result = kExaminedLast;
    for (first += size_, last += size_; first < last; first /= 2, last /= 2) {
      if (first & 1) result = std::min(result, nodes_[first++]);
      if (last & 1) result = std::min(result, nodes_[--last]);
    }
    return result;
  }

 private:
  std::size_t size_;
  std::vector<std::uint32_t> nodes_;
};

std::string FoldForSearch(QStringView text) {
  return text.toString().toCaseFolded().toStdString();
}

EntryList::EntryList() : collator_(QLocale(QLocale::Arabic, QLocale::SaudiArabia)) {
  collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

EntryList::~EntryList() = default;

std::string_view EntryList::StringAt(StringId id) const {
  return std::string_view(arena_).substr(offsets_[id], offsets_[id + 1] - offsets_[id]);
}

EntryList::StringId EntryList::Intern(std::string_view utf8) {
  if (!intern_) {
    intern_ = std::make_unique<InternTable>(*this);
    intern_->Reserve(offsets_.size());
    for (StringId id = 0; id + 1 < offsets_.size(); ++id) intern_->Insert(id);
  }
  // Store the text as a new string, then take it back if it was there before.
  const auto candidate = static_cast<StringId>(offsets_.size() - 1);
  arena_.append(utf8);
  offsets_.push_back(arena_.size());
  const StringId id = intern_->Insert(candidate);
  if (id != candidate) {
    offsets_.pop_back();
    arena_.resize(offsets_.back());
  }
  return id;
}

void EntryList::Add(QStringView text) {
  pending_.push_back(Intern(text.toUtf8().toStdString()));
}

void EntryList::Clear() {
  arena_.clear();
  offsets_.assign(1, 0);
  intern_.reset();
  pending_.clear();
  entries_.clear();
  firstEntry_.clear();
  foldArena_.clear();
  folded_.clear();
  foldOrder_.clear();
  searchOrder_.reset();
}

void EntryList::Sort() {
  if (pending_.empty()) return;
  const std::size_t strings = offsets_.size() - 1;
  std::vector<std::uint32_t> counts(strings, 0);
  for (StringId id : entries_) ++counts[id];
  for (StringId id : pending_) ++counts[id];
  pending_.clear();
  pending_.shrink_to_fit();
  intern_.reset();  // only needed while adding; rebuilt by the next Add

  std::vector<StringId> order(strings);
  std::iota(order.begin(), order.end(), StringId{0});
  OrderByCollation(order);
  BuildEntries(order, counts);
  BuildFoldIndex(counts);
}

void EntryList::OrderByCollation(std::vector<StringId>& order) const {
  // One sort key per distinct text, computed once: comparing keys is a byte
  // comparison, where comparing through the collator would redo the work on
  // every comparison.
  std::vector<QCollatorSortKey> keys;
  keys.reserve(order.size());
  for (StringId id : order) keys.push_back(collator_.sortKey(QString::fromUtf8(StringAt(id))));
  // Stable: texts the collation holds equal stay in the order first added.
  std::stable_sort(order.begin(), order.end(),
                   [&keys](StringId a, StringId b) { return keys[a].compare(keys[b]) < 0; });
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

void EntryList::BuildFoldIndex(const std::vector<std::uint32_t>& counts) {
  const std::size_t strings = offsets_.size() - 1;
  // Most texts fold to themselves (Arabic has no letter case, digits none):
  // only the others get a folded copy.
  struct Span {
    std::size_t start, length;
  };
  std::vector<Span> copies(strings, Span{0, 0});
  std::vector<bool> foldsToItself(strings, true);
  foldArena_.clear();
  for (StringId id = 0; id < strings; ++id) {
    const std::string_view text = StringAt(id);
    const std::string folded = FoldForSearch(QString::fromUtf8(text));
    if (folded == text) continue;
    foldsToItself[id] = false;
    copies[id] = {foldArena_.size(), folded.size()};
    foldArena_.append(folded);
  }
  folded_.resize(strings);
  for (StringId id = 0; id < strings; ++id) {
    folded_[id] = foldsToItself[id]
                      ? StringAt(id)
                      : std::string_view(foldArena_).substr(copies[id].start, copies[id].length);
  }

  foldOrder_.resize(strings);
  std::iota(foldOrder_.begin(), foldOrder_.end(), StringId{0});
  std::sort(foldOrder_.begin(), foldOrder_.end(),
            [this](StringId a, StringId b) { return folded_[a] < folded_[b]; });

  std::vector<std::uint32_t> places(strings);
  for (std::size_t row = 0; row < strings; ++row) {
    const StringId id = foldOrder_[row];
    places[row] = ExaminationPlace(firstEntry_[id], counts[id]);
  }
  searchOrder_ = std::make_unique<MinTree>(places);
}

std::string_view EntryList::EntryUtf8(qsizetype n) const {
  if (n < 0 || static_cast<std::size_t>(n) >= entries_.size()) return {};
  return StringAt(entries_[static_cast<std::size_t>(n)]);
}

QString EntryList::Entry(qsizetype n) const {
  return QString::fromUtf8(EntryUtf8(n));
}

std::pair<std::size_t, std::size_t> EntryList::FoldRange(std::string_view folded,
                                                         bool whole) const {
  const auto key = [this](StringId id) { return folded_[id]; };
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
  const auto [first, last] = FoldRange(FoldForSearch(text), false);
  if (first == last) return -1;
  const std::uint32_t place = searchOrder_->Min(first, last);
  return place == kExaminedLast ? 0 : static_cast<qsizetype>(place);
}

qsizetype EntryList::FindExact(QStringView text, Qt::CaseSensitivity cs) const {
  const std::string utf8 = text.toUtf8().toStdString();
  const auto [first, last] = FoldRange(FoldForSearch(text), true);
  qsizetype found = -1;
  for (std::size_t row = first; row < last; ++row) {
    const StringId id = foldOrder_[row];
    if (cs == Qt::CaseSensitive && StringAt(id) != utf8) continue;
    if (found < 0 || firstEntry_[id] < found) found = firstEntry_[id];
  }
  return found;
}

}  // namespace toolkit
