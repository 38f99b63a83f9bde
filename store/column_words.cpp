#include "store/column_words.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <numeric>
#include <span>
#include <stdexcept>
#include <utility>

#include "background/give_way.h"
#include "background/pieces.h"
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
    background::GiveWay();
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

// Of the `count` values valueAt(0) .. valueAt(count - 1) (ascending), those
// whose words key holds `typed`, with the signatures and the filter passing
// over most without making their keys. In pieces of `perPiece` values (a
// piece takes about a millisecond), more pieces than there are cores: while
// work below the window holds some of the cores, the others take more
// pieces, where a piece a core would wait for the slowest.
template <typename ValueAt>
std::vector<std::uint32_t> ScanForWords(const FoldedColumn& column, std::size_t count,
                                        const ValueAt& valueAt, std::string_view typed,
                                        const WordPairSignatures* signatures,
                                        std::size_t perPiece) {
  if (typed.size() < 2) return {};
  const text::WordsKeyFilter filter(typed);
  const std::uint64_t pairs = signatures ? WordPairSignatures::BitsOf(typed) : 0;
  const std::size_t chunks = std::clamp<std::size_t>(
      count / perPiece, 1, 4 * static_cast<std::size_t>(background::UsableCores()));
  std::vector<std::vector<std::uint32_t>> slices(chunks);
  parallel::RunInChunks(count, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    std::string key;
    for (std::size_t i = first; i < last; ++i) {
      const std::uint32_t value = valueAt(i);
      if (pairs != 0 && !signatures->MayHold(value, pairs)) continue;
      const std::string_view text = column.ValueText(value);
      if (filter.MayHold(text) && KeyHolds(text, typed, key)) slices[chunk].push_back(value);
    }
  });
  std::vector<std::uint32_t> values;
  for (const auto& slice : slices) values.insert(values.end(), slice.begin(), slice.end());
  return values;
}

}  // namespace

// The distinct words of one piece of the values, numbered as they first
// come, each with how many of the piece's values hold it.
class ColumnWords::Piece {
 public:
  std::string_view Word(std::uint32_t word) const {
    return std::string_view(text_).substr(starts_[word], starts_[word + 1] - starts_[word]);
  }
  std::size_t Count() const { return counts_.size(); }
  std::size_t TextBytes() const { return text_.size(); }
  // Room for the words of values whose texts take `bytes`: never grown
  // (each growth a copy, its old room left to the heap), and never written
  // beyond what the words take, which costs no memory.
  void Reserve(std::size_t bytes) {
    text_.reserve(bytes);
    starts_.reserve(bytes / 2 + 1);
    counts_.reserve(bytes / 2);
  }
  // Once every word is in: the words are not looked up again.
  void ForgetTable() { table_ = TextNumberTable(); }
  // Gives back all the piece holds. (A string moved onto keeps its room, so
  // assigning an empty piece would not.)
  void LetGo() {
    ForgetTable();
    std::string().swap(text_);
    std::vector<std::uint32_t>().swap(starts_);
    std::vector<std::uint32_t>().swap(counts_);
  }
  std::uint32_t ValuesOf(std::uint32_t word) const { return counts_[word]; }
  // The number of a word the piece holds (while it has its table).
  std::uint32_t NumberOf(std::string_view word) const {
    return *table_.Find(word, [this](std::uint32_t known) { return Word(known); }) - 1;
  }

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

 private:
  TextNumberTable table_;
  std::string text_;
  std::vector<std::uint32_t> starts_{0};
  std::vector<std::uint32_t> counts_;
};

// Two passes over the values (or rows), each in pieces on all cores: the
// first gathers each piece's distinct words with how many of its values
// hold each, which are then taken into the column's words one piece at a
// time; the second puts each value under its words. Only the distinct
// words are held meanwhile, never the keys of every value.
ColumnWords::ColumnWords(const FoldedColumn& column, WordsOf of)
    : of_(of), itemCount_(of == WordsOf::Rows ? column.RowCount() : column.ValueCount()) {
  const std::size_t chunks = parallel::ChunkCount(itemCount_);
  std::vector<Piece> pieces(chunks);
  parallel::RunInChunks(
      itemCount_, chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
        std::size_t bytes = 0;
        for (std::size_t item = first; item < last; ++item) {
          if (of == WordsOf::Rows && column.IsNull(item)) continue;
          bytes += TextOf(column, static_cast<std::uint32_t>(item)).size() + 1;
        }
        pieces[chunk].Reserve(bytes);
        ForEachWordOfEachItem(column, of, first, last, [&](std::uint32_t, std::string_view word) {
          pieces[chunk].Add(word);
        });
      });
  std::size_t pieceWords = 0;
  for (const Piece& piece : pieces) pieceWords += piece.Count();
  // Few words, each under many values (given and family names that recur):
  // the pieces keep their words, and each piece's values go in after the
  // pieces' before it, in order. Many words (names all different): the
  // pieces go once taken in, which would otherwise hold every word a
  // second time while the values go in, and each value takes the next
  // place under its word, the places of a word sorted after.
  constexpr std::size_t kValuesPerWordInOrder = 8;
  const bool inOrder = pieceWords * kValuesPerWordInOrder <= itemCount_;
  if (!inOrder) {
    for (Piece& piece : pieces) piece.ForgetTable();
  }
  TextNumberTable table(pieceWords);
  const std::vector<std::vector<std::uint32_t>> ofColumn = TakeInPieces(pieces, table, inOrder);
  table = TextNumberTable();  // before the places are taken, which are as many
  values_.resize(CountUpPlaces());
  SortWordsByText();
  if (inOrder) {
    PlaceInOrder(column, pieces, ofColumn);
  } else {
    PlaceByWord(column);
    SortEachWordsItems();
  }
}

void ColumnWords::SortWordsByText() {
  byText_.resize(WordCount());
  std::iota(byText_.begin(), byText_.end(), 0);
  parallel::ParallelSort(byText_,
                         [&](std::uint32_t a, std::uint32_t b) { return Word(a) < Word(b); });
}

// The pieces' words numbered as the column's, one piece after another;
// valuesStart_ counts each word's values meanwhile, one place on. Each
// piece is let go of once taken in, unless `keep`: then each piece's words'
// numbers as the column's are returned.
std::vector<std::vector<std::uint32_t>> ColumnWords::TakeInPieces(std::vector<Piece>& pieces,
                                                                  TextNumberTable& table,
                                                                  bool keep) {
  std::vector<std::vector<std::uint32_t>> ofColumn(keep ? pieces.size() : 0);
  // Room for every piece's words, as if none were shared: what is not
  // written to costs nothing, and growing (or shrinking) would copy.
  std::size_t bytes = 0;
  std::size_t words = 0;
  for (const Piece& piece : pieces) {
    bytes += piece.TextBytes();
    words += piece.Count();
  }
  text_.reserve(bytes);
  starts_.reserve(words + 1);
  valuesStart_.reserve(words + 1);
  const auto textOf = [this](std::uint32_t word) { return Word(word); };
  for (std::size_t chunk = 0; chunk < pieces.size(); ++chunk) {
    Piece& piece = pieces[chunk];
    for (std::uint32_t local = 0; local < piece.Count(); ++local) {
      background::GiveWay();
      const std::string_view word = piece.Word(local);
      std::uint32_t* slot = table.Find(word, textOf);
      if (*slot == 0) {
        AppendWord(text_, starts_, word);
        valuesStart_.push_back(0);
        *slot = static_cast<std::uint32_t>(WordCount());
        table.Added(textOf);  // may move the slots
        slot = table.Find(word, textOf);
      }
      if (keep) ofColumn[chunk].push_back(*slot - 1);
      std::uint32_t& count = valuesStart_[*slot];
      if (count + std::uint64_t{piece.ValuesOf(local)} >= kMost) {
        throw std::length_error("a column has more words than a lookup can index");
      }
      count += piece.ValuesOf(local);
    }
    if (!keep) piece.LetGo();
  }
  return ofColumn;
}

// Each word's values are laid out in the order of the words' numbers:
// valuesStart_[word + 1], the word's count, becomes where its values start;
// as they go in, it counts up to where they end, which is where the next
// word's start. Returns how many places there are.
std::size_t ColumnWords::CountUpPlaces() {
  std::uint64_t total = 0;
  for (std::size_t word = 0; word < WordCount(); ++word) {
    const std::uint32_t count = valuesStart_[word + 1];
    valuesStart_[word + 1] = static_cast<std::uint32_t>(total);
    total += count;
    if (total >= kMost) throw std::length_error("a column has more words than a lookup can index");
  }
  return total;
}

// Each piece's values go in after the pieces' before it: each piece's first
// place under each of its words, counted up as its values go in.
void ColumnWords::PlaceInOrder(const FoldedColumn& column, const std::vector<Piece>& pieces,
                               const std::vector<std::vector<std::uint32_t>>& ofColumn) {
  std::vector<std::vector<std::uint32_t>> places(pieces.size());
  for (std::size_t chunk = 0; chunk < pieces.size(); ++chunk) {
    places[chunk].resize(pieces[chunk].Count());
    for (std::uint32_t local = 0; local < pieces[chunk].Count(); ++local) {
      std::uint32_t& next = valuesStart_[ofColumn[chunk][local] + 1];
      places[chunk][local] = next;
      next += pieces[chunk].ValuesOf(local);
    }
  }
  parallel::RunInChunks(
      itemCount_, pieces.size(), [&](std::size_t chunk, std::size_t first, std::size_t last) {
        ForEachWordOfEachItem(column, of_, first, last,
                              [&](std::uint32_t item, std::string_view word) {
                                values_[places[chunk][pieces[chunk].NumberOf(word)]++] = item;
                              });
      });
}

// Each value takes the next free place under its word, so that the places
// of a word come in no particular order until SortEachWordsItems. Each word
// is found by a binary search of the words in their order: the table that
// found them, as large as the values' places, is gone before those are
// taken.
void ColumnWords::PlaceByWord(const FoldedColumn& column) {
  parallel::RunInChunks(itemCount_, parallel::ChunkCount(itemCount_),
                        [&](std::size_t, std::size_t first, std::size_t last) {
                          ForEachWordOfEachItem(
                              column, of_, first, last,
                              [&](std::uint32_t item, std::string_view word) {
                                const std::uint32_t number = byText_[PlaceOf(word)] + 1;
                                std::atomic_ref<std::uint32_t> next(valuesStart_[number]);
                                values_[next.fetch_add(1, std::memory_order_relaxed)] = item;
                              });
                        });
}

void ColumnWords::SortEachWordsItems() {
  parallel::RunInChunks(WordCount(), parallel::ChunkCount(WordCount()),
                        [&](std::size_t, std::size_t first, std::size_t last) {
                          for (std::size_t word = first; word < last; ++word) {
                            background::GiveWay();
                            const auto values = ItemsOf(static_cast<std::uint32_t>(word));
                            if (values.size() > 1) std::sort(values.begin(), values.end());
                          }
                        });
}

std::size_t ColumnWords::WordCount() const {
  return starts_.size() - 1;
}

std::span<std::uint32_t> ColumnWords::ItemsOf(std::uint32_t word) {
  return {values_.data() + valuesStart_[word], valuesStart_[word + 1] - valuesStart_[word]};
}

std::span<const std::uint32_t> ColumnWords::ItemsOf(std::uint32_t word) const {
  return {values_.data() + valuesStart_[word], valuesStart_[word + 1] - valuesStart_[word]};
}

std::string_view ColumnWords::Word(std::uint32_t word) const {
  return std::string_view(text_).substr(starts_[word], starts_[word + 1] - starts_[word]);
}

std::size_t ColumnWords::PlaceOf(std::string_view word) const {
  return std::partition_point(byText_.begin(), byText_.end(),
                              [&](std::uint32_t other) { return Word(other) < word; }) -
         byText_.begin();
}

std::pair<std::size_t, std::size_t> ColumnWords::WordsStartingWith(std::string_view start) const {
  const auto first = byText_.begin() + std::ptrdiff_t(PlaceOf(start));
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
    const std::span<const std::uint32_t> candidates = ItemsOf(byText_[first]);
    return ItemsWhoseKeyHolds(
        candidates.size(), [&](std::size_t i) { return candidates[i]; },
        [&](std::uint32_t item) { return TextOf(column, item); }, typed);
  }
  const auto [first, last] = WordsStartingWith(words);
  if (first == last) return {};
  if (last - first == 1) {
    const std::span<const std::uint32_t> found = ItemsOf(byText_[first]);
    return {found.begin(), found.end()};
  }
  // Several words begin so: a value may hold more than one of them.
  std::vector<std::uint32_t> found;
  for (std::size_t place = first; place < last; ++place) {
    const std::span<const std::uint32_t> items = ItemsOf(byText_[place]);
    found.insert(found.end(), items.begin(), items.end());
  }
  return AscendingValues(found, itemCount_);
}

std::vector<std::uint32_t> ScanValuesHoldingWords(const FoldedColumn& column,
                                                  std::string_view typed,
                                                  const WordPairSignatures* signatures) {
  // Most values are passed over by their signatures at a few nanoseconds.
  constexpr std::size_t kValuesPerPiece = 16384;
  return ScanForWords(
      column, column.ValueCount(), [](std::size_t i) { return static_cast<std::uint32_t>(i); },
      typed, signatures, kValuesPerPiece);
}

std::vector<std::uint32_t> ValuesAmongHoldingWords(const FoldedColumn& column,
                                                   std::span<const std::uint32_t> values,
                                                   std::string_view typed,
                                                   const WordPairSignatures* signatures) {
  // Nearly every value held the shorter key, and most hold this one too: each
  // is cut into words, a few hundred nanoseconds.
  constexpr std::size_t kValuesPerPiece = 1024;
  return ScanForWords(
      column, values.size(), [&](std::size_t i) { return values[i]; }, typed, signatures,
      kValuesPerPiece);
}

}  // namespace store
