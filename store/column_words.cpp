#include "store/column_words.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <span>
#include <stdexcept>
#include <utility>

#include "parallel/parallel_work.h"
#include "store/ascending_values.h"
#include "store/folded_column.h"
#include "store/text_number_table.h"
#include "store/word_pair_signatures.h"
#include "text/text_comparison.h"

namespace store {
namespace {

// Each word of a words key (" احمد سالم خليفي"), without its space.
template <typename Visit>
void ForEachWord(std::string_view key, const Visit& visit) {
  std::size_t start = 1;
  while (start < key.size()) {
    const std::size_t end = std::min(key.find(' ', start), key.size());
    visit(key.substr(start, end - start));
    start = end + 1;
  }
}

constexpr std::uint32_t kMost = std::numeric_limits<std::uint32_t>::max();

// Puts `word` at the end of the words' text, its end among `starts`.
void AppendWord(std::string& text, std::vector<std::uint32_t>& starts, std::string_view word) {
  if (text.size() + word.size() >= kMost || starts.size() >= kMost) {
    throw std::length_error("a column's words take more room than a lookup can index");
  }
  text += word;
  starts.push_back(static_cast<std::uint32_t>(text.size()));
}

// The words of values (or rows) first .. last - 1, in their order:
// `visit(item, word)`, a word that recurs in one value visited once. A row
// without a value has no words.
template <typename Visit>
void ForEachWordOfEachItem(const FoldedColumn& column, WordsOf of, std::size_t first,
                           std::size_t last, const Visit& visit) {
  std::string key;
  std::vector<std::string_view> seen;
  for (std::size_t item = first; item < last; ++item) {
    if (of == WordsOf::Rows && column.IsNull(item)) continue;
    key.clear();
    text::AppendWordsKey(of == WordsOf::Rows ? column.Text(item) : column.ValueText(item), key);
    seen.clear();
    ForEachWord(key, [&](std::string_view word) {
      if (std::find(seen.begin(), seen.end(), word) != seen.end()) return;
      seen.push_back(word);
      visit(static_cast<std::uint32_t>(item), word);
    });
  }
}

// The distinct words of one piece of the values, numbered as they first
// come, each with how many of the piece's values hold it.
class PieceWords {
 public:
  std::string_view Word(std::uint32_t word) const {
    return std::string_view(text_).substr(starts_[word], starts_[word + 1] - starts_[word]);
  }
  std::size_t Count() const { return counts_.size(); }
  std::uint32_t ValuesOf(std::uint32_t word) const { return counts_[word]; }

  void Add(std::string_view word) {
    const auto textOf = [this](std::uint32_t known) { return Word(known); };
    std::uint32_t* slot = table_.Find(word, textOf);
    if (*slot != 0) {
      ++counts_[*slot - 1];
      return;
    }
    AppendWord(text_, starts_, word);
    counts_.push_back(1);
    *slot = static_cast<std::uint32_t>(counts_.size());
    table_.Added(textOf);  // may move the slots
  }

  // The number of a word the piece holds.
  std::uint32_t NumberOf(std::string_view word) const {
    return *table_.Find(word, [this](std::uint32_t known) { return Word(known); }) - 1;
  }

 private:
  TextNumberTable table_;
  std::string text_;
  std::vector<std::uint32_t> starts_{0};
  std::vector<std::uint32_t> counts_;
};

bool KeyHolds(std::string_view value, std::string_view typed, std::string& key) {
  key.clear();
  text::AppendWordsKey(value, key);
  return key.find(typed) != std::string::npos;
}

// Of the `count` items itemAt(0) .. itemAt(count - 1) (ascending), those
// whose text, textOf(item), has a key that holds `typed`, on all cores when
// there are many.
template <typename ItemAt, typename TextOf>
std::vector<std::uint32_t> ItemsWhoseKeyHolds(std::size_t count, const ItemAt& itemAt,
                                              const TextOf& textOf, std::string_view typed) {
  const std::size_t chunks = parallel::ChunkCount(count, 8192);
  std::vector<std::vector<std::uint32_t>> slices(chunks);
  parallel::RunInChunks(count, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    std::string key;
    for (std::size_t i = first; i < last; ++i) {
      const std::uint32_t item = itemAt(i);
      if (KeyHolds(textOf(item), typed, key)) slices[chunk].push_back(item);
    }
  });
  std::vector<std::uint32_t> values;
  for (const auto& slice : slices) values.insert(values.end(), slice.begin(), slice.end());
  return values;
}

}  // namespace

// Two passes over the values (or rows), each in pieces on all cores: the
// first numbers each piece's distinct words and counts each one's values,
// the second puts each value under its words, each piece's values after
// the pieces' before it. Only the distinct words are held meanwhile, never the
// keys of every value.
ColumnWords::ColumnWords(const FoldedColumn& column, WordsOf of)
    : of_(of), itemCount_(of == WordsOf::Rows ? column.RowCount() : column.ValueCount()) {
  const std::size_t count = itemCount_;
  const std::size_t chunks = parallel::ChunkCount(count);
  std::vector<PieceWords> pieces(chunks);
  parallel::RunInChunks(count, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    ForEachWordOfEachItem(column, of, first, last,
                          [&](std::uint32_t, std::string_view word) { pieces[chunk].Add(word); });
  });
  // The column's words, numbered piece by piece; each piece's word numbers
  // as the column's.
  TextNumberTable table;
  const auto textOf = [this](std::uint32_t word) { return Word(word); };
  std::vector<std::uint32_t> counts;
  std::vector<std::vector<std::uint32_t>> ofColumn(chunks);
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    const PieceWords& piece = pieces[chunk];
    ofColumn[chunk].resize(piece.Count());
    for (std::uint32_t local = 0; local < piece.Count(); ++local) {
      const std::string_view word = piece.Word(local);
      std::uint32_t* slot = table.Find(word, textOf);
      if (*slot == 0) {
        AppendWord(text_, starts_, word);
        counts.push_back(0);
        *slot = static_cast<std::uint32_t>(counts.size());
        table.Added(textOf);  // may move the slots
        slot = table.Find(word, textOf);
      }
      ofColumn[chunk][local] = *slot - 1;
      if (counts[*slot - 1] + std::uint64_t{piece.ValuesOf(local)} >= kMost) {
        throw std::length_error("a column has more words than a lookup can index");
      }
      counts[*slot - 1] += piece.ValuesOf(local);
    }
  }
  text_.shrink_to_fit();
  starts_.shrink_to_fit();
  byText_.resize(counts.size());
  std::iota(byText_.begin(), byText_.end(), 0);
  parallel::ParallelSort(byText_,
                         [&](std::uint32_t a, std::uint32_t b) { return Word(a) < Word(b); });
  // Each word's first free place in values_.
  std::uint64_t total = 0;
  valuesStart_.reserve(byText_.size() + 1);
  for (const std::uint32_t word : byText_) {
    total += counts[word];
    if (total >= kMost) throw std::length_error("a column has more words than a lookup can index");
    counts[word] = valuesStart_.back();
    valuesStart_.push_back(static_cast<std::uint32_t>(total));
  }
  // Each piece's first place under each of its words, counted up as its
  // values go in.
  std::vector<std::vector<std::uint32_t>> places(chunks);
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    places[chunk].resize(pieces[chunk].Count());
    for (std::uint32_t local = 0; local < pieces[chunk].Count(); ++local) {
      std::uint32_t& next = counts[ofColumn[chunk][local]];
      places[chunk][local] = next;
      next += pieces[chunk].ValuesOf(local);
    }
  }
  ofColumn = {};
  values_.resize(total);
  parallel::RunInChunks(count, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    ForEachWordOfEachItem(column, of, first, last, [&](std::uint32_t item, std::string_view word) {
      values_[places[chunk][pieces[chunk].NumberOf(word)]++] = item;
    });
  });
}

std::string_view ColumnWords::Word(std::uint32_t word) const {
  return std::string_view(text_).substr(starts_[word], starts_[word + 1] - starts_[word]);
}

std::pair<std::size_t, std::size_t> ColumnWords::WordsStartingWith(std::string_view start) const {
  const auto first = std::partition_point(byText_.begin(), byText_.end(),
                                          [&](std::uint32_t word) { return Word(word) < start; });
  const auto last = std::partition_point(
      first, byText_.end(), [&](std::uint32_t word) { return Word(word).starts_with(start); });
  return {first - byText_.begin(), last - byText_.begin()};
}

std::pair<std::size_t, std::size_t> ColumnWords::WordsEqualTo(std::string_view word) const {
  const auto [first, last] = WordsStartingWith(word);
  if (first < last && Word(byText_[first]) == word) return {first, first + 1};
  return {first, first};
}

std::string_view ColumnWords::TextOf(const FoldedColumn& column, std::uint32_t item) const {
  return of_ == WordsOf::Rows ? column.Text(item) : column.ValueText(item);
}

std::vector<std::uint32_t> ColumnWords::Holding(const FoldedColumn& column,
                                                std::string_view typed) const {
  if (typed.size() < 2 || typed.front() != ' ') return {};
  const std::string_view words = typed.substr(1);
  const std::size_t space = words.find(' ');
  if (space != std::string_view::npos) {
    // Several words: the values with the first of them, then each checked
    // for the words after it.
    const auto [first, last] = WordsEqualTo(words.substr(0, space));
    if (first == last) return {};
    const std::span<const std::uint32_t> candidates(values_.data() + valuesStart_[first],
                                                    valuesStart_[last] - valuesStart_[first]);
    return ItemsWhoseKeyHolds(
        candidates.size(), [&](std::size_t i) { return candidates[i]; },
        [&](std::uint32_t item) { return TextOf(column, item); }, typed);
  }
  const auto [first, last] = WordsStartingWith(words);
  const std::span<const std::uint32_t> found(values_.data() + valuesStart_[first],
                                             valuesStart_[last] - valuesStart_[first]);
  if (last - first <= 1) return {found.begin(), found.end()};
  // Several words begin so: a value may hold more than one of them.
  return AscendingValues(found, itemCount_);
}

std::vector<std::uint32_t> ValuesAmongHoldingWords(const FoldedColumn& column,
                                                   std::span<const std::uint32_t> values,
                                                   std::string_view typed) {
  if (typed.size() < 2) return {};
  return ItemsWhoseKeyHolds(
      values.size(), [&](std::size_t i) { return values[i]; },
      [&](std::uint32_t value) { return column.ValueText(value); }, typed);
}

std::vector<std::uint32_t> ScanValuesHoldingWords(const FoldedColumn& column,
                                                  std::string_view typed,
                                                  const WordPairSignatures* signatures) {
  if (typed.size() < 2) return {};
  const text::WordsKeyFilter filter(typed);
  const std::uint64_t pairs = signatures ? WordPairSignatures::BitsOf(typed) : 0;
  const std::size_t chunks = parallel::ChunkCount(column.ValueCount(), 8192);
  std::vector<std::vector<std::uint32_t>> slices(chunks);
  parallel::RunInChunks(
      column.ValueCount(), chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
        std::string key;
        for (std::size_t value = first; value < last; ++value) {
          if (pairs != 0 && !signatures->MayHold(static_cast<std::uint32_t>(value), pairs)) {
            continue;
          }
          const std::string_view text = column.ValueText(value);
          if (filter.MayHold(text) && KeyHolds(text, typed, key)) {
            slices[chunk].push_back(static_cast<std::uint32_t>(value));
          }
        }
      });
  std::vector<std::uint32_t> values;
  for (const auto& slice : slices) values.insert(values.end(), slice.begin(), slice.end());
  return values;
}

}  // namespace store
