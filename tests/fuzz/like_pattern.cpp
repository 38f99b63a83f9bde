// Fuzz harness: the LIKE matcher of lookups. Any pattern against any values
// must compile or fail with BadPattern, and match without crashing and in
// time close to linear, however many "%" the pattern holds (run the fuzzer
// with -timeout to catch a blow-up).
//
// Input: the pattern, then the values, each part ended by a 0 byte; a value
// that is the single byte 1 is NULL. Bytes that are not UTF-8 are made
// UTF-8 first, as the reader's frames only ever carry UTF-8.
//
// Three ways of answering must agree: the pattern on each value, the
// column-wide search that lookups run (with and without the sorted index),
// and, for patterns without brackets, a plain dynamic-programming matcher.
#include "store/like_pattern.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/directory_table.h"
#include "store/find_matches.h"
#include "store/folded_column.h"
#include "store/store_error.h"
#include "text/case_fold.h"

namespace {

using Value = std::optional<std::string>;

std::string AsUtf8(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toStdString();
}

void Split(std::string_view input, std::string& pattern, std::vector<Value>& values) {
  std::size_t end = input.find('\0');
  pattern = AsUtf8(input.substr(0, end));
  while (end != std::string_view::npos) {
    input.remove_prefix(end + 1);
    end = input.find('\0');
    const std::string_view value = input.substr(0, end);
    if (value == "\x01") {
      values.emplace_back(std::nullopt);
    } else {
      values.emplace_back(AsUtf8(value));
    }
  }
}

// The reference: "%" any run, "_" any one character, anything else itself,
// letters compared folded. Quadratic, so only run on small inputs.
bool ReferenceMatch(const std::u32string& pattern, const std::u32string& value) {
  // reachable[j]: the pattern so far can match the first j characters.
  std::vector<char> reachable(value.size() + 1, 0);
  reachable[0] = 1;
  for (char32_t p : pattern) {
    std::vector<char> next(value.size() + 1, 0);
    for (std::size_t j = 0; j <= value.size(); ++j) {
      if (!reachable[j]) continue;
      if (p == U'%') {
        for (std::size_t k = j; k <= value.size(); ++k) next[k] = 1;
        break;
      }
      if (j < value.size() && (p == U'_' || p == value[j])) next[j + 1] = 1;
    }
    reachable.swap(next);
  }
  return reachable[value.size()] != 0;
}

std::u32string FoldedCodePoints(const std::string& utf8, bool keepWildcards) {
  std::u32string out;
  for (char32_t c : QString::fromStdString(utf8).toUcs4()) {
    out.push_back(keepWildcards && (c == U'%' || c == U'_') ? c : text::FoldCodePoint(c));
  }
  return out;
}

std::vector<std::uint32_t> MatchingRows(const store::LikePattern& like,
                                        const std::vector<Value>& values) {
  std::vector<std::uint32_t> rows;
  for (std::size_t row = 0; row < values.size(); ++row) {
    const Value& value = values[row];
    if (!value) continue;  // a NULL matches no pattern
    const bool folded = like.MatchesFolded(text::FoldedUtf8(*value));
    if (folded != like.Matches(QString::fromStdString(*value))) std::abort();
    if (folded) rows.push_back(std::uint32_t(row));
  }
  return rows;
}

void CheckColumnSearch(const store::LikePattern& like, const std::vector<Value>& values,
                       const std::vector<std::uint32_t>& expected) {
  store::DirectoryTable table({{"Name", store::ColumnKind::Text}});
  for (const Value& value : values) {
    table.AppendRow({value ? std::optional<std::string_view>(*value) : std::nullopt});
  }
  for (bool sorted : {false, true}) {
    const store::FoldedColumn column(table, 0, sorted);
    if (store::FindMatches(column, like) != expected) std::abort();
  }
}

void CheckReference(const std::string& pattern, const std::vector<Value>& values,
                    const std::vector<std::uint32_t>& matched) {
  if (pattern.find('[') != std::string::npos) return;  // brackets: not modelled here
  const std::u32string folded = FoldedCodePoints(pattern, true);
  std::size_t next = 0;
  for (std::size_t row = 0; row < values.size(); ++row) {
    if (!values[row]) continue;
    const std::u32string value = FoldedCodePoints(*values[row], false);
    if (folded.size() * value.size() > 200'000) return;  // too dear for the reference
    const bool expected = ReferenceMatch(folded, value);
    const bool got = next < matched.size() && matched[next] == row;
    if (got) ++next;
    if (expected != got) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string pattern;
  std::vector<Value> values;
  Split(std::string_view(reinterpret_cast<const char*>(data), size), pattern, values);
  std::optional<store::LikePattern> like;
  try {
    like.emplace(QString::fromStdString(pattern));
  } catch (const store::StoreError& e) {
    if (e.Cause() != store::StoreErrorCause::BadPattern || e.Detail().empty()) std::abort();
    return 0;
  }
  const std::vector<std::uint32_t> matched = MatchingRows(*like, values);
  CheckColumnSearch(*like, values, matched);
  CheckReference(pattern, values, matched);
  return 0;
}
