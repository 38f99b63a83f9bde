#include "window/toolkit/collation_order.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "background/sorting_room.h"
#include "parallel/order_by_key.h"
#include "parallel/parallel_work.h"
#include "text/sort_heads.h"

namespace window::toolkit {

using parallel::ParallelSort;

namespace {

struct CloseCollator {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CloseCollator>;

// Set up as QCollator sets up ICU for QLocale(Arabic, SaudiArabia) and
// Qt::CaseInsensitive: normalisation on, secondary strength (letter case
// ignored, accents not), punctuation not ignored, digits one by one.
Collator ArabicCaseInsensitive() {
  UErrorCode status = U_ZERO_ERROR;
  Collator collator(ucol_open("ar_SA", &status));
  ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
  ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
  ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
  ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
  if (U_FAILURE(status))
    throw std::runtime_error(std::string("ICU collator: ") + u_errorName(status));
  return collator;
}

// The sort key of `text` in `key` (NUL included); returns its size.
std::size_t SortKeyOf(const UCollator* collator, std::string_view text, std::vector<UChar>& utf16,
                      std::vector<std::uint8_t>& key) {
  // The texts are well-formed UTF-8, so ICU's conversion reads them as
  // QString would; a UTF-16 text is never longer in units than in bytes.
  if (utf16.size() < text.size() + 1) utf16.resize(text.size() + 1);
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(utf16.data(), std::int32_t(utf16.size()), &length, text.data(),
                       std::int32_t(text.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status))
    throw std::runtime_error(std::string("ICU conversion: ") + u_errorName(status));
  std::int32_t size =
      ucol_getSortKey(collator, utf16.data(), length, key.data(), int32_t(key.size()));
  if (size > static_cast<std::int32_t>(key.size())) {
    key.resize(std::size_t(size));
    size = ucol_getSortKey(collator, utf16.data(), length, key.data(), size);
  }
  return std::size_t(size);
}

// Telephone numbers as they are usually written: a text of spaces, "+" and
// ASCII digits alone. The collation orders such texts as their bytes are
// ordered (space before "+" before the digits, a text before the longer ones
// it begins, no two of them equal), so a list of them needs no sort keys.
bool InByteOrder(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '+' || (c >= '0' && c <= '9'); });
}

std::vector<std::uint32_t> ByteOrder(std::size_t count, const TextOf& textOf) {
  std::size_t shared = count == 0 ? 0 : textOf(0).size();
  for (std::uint32_t i = 1; i < count && shared > 0; ++i) {
    const std::string_view first = textOf(0).substr(0, shared);
    const std::string_view text = textOf(i);
    shared = std::size_t(std::mismatch(first.begin(), first.end(), text.begin(), text.end()).first -
                         first.begin());
  }
  const background::SortingRoom room(count, count * sizeof(text::NumberedHead));
  std::vector<text::NumberedHead> rows(count);
  for (std::uint32_t i = 0; i < count; ++i) rows[i] = {text::HeadAfter(textOf(i), shared), i};
  ParallelSort(rows, [&textOf](const text::NumberedHead& a, const text::NumberedHead& b) {
    if (a.Head() != b.Head()) return a.Head() < b.Head();
    return textOf(a.number) < textOf(b.number);
  });
  std::vector<std::uint32_t> order(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) order[i] = rows[i].number;
  return order;
}

// The sort key of `text` in `key`, without its NUL; any thread.
void MakeCollationKey(std::string_view text, std::string& key) {
  // A collator may serve one thread at a time.
  thread_local const Collator collator = ArabicCaseInsensitive();
  thread_local std::vector<UChar> utf16(64);
  thread_local std::vector<std::uint8_t> bytes(256, 0);
  const std::size_t size = SortKeyOf(collator.get(), text, utf16, bytes);
  key.assign(reinterpret_cast<const char*>(bytes.data()), size - 1);
}

}  // namespace

std::string CollationKey(std::string_view text) {
  std::string key;
  MakeCollationKey(text, key);
  return key;
}

Collated CollationOrder(std::size_t count, const TextOf& textOf) {
  bool inByteOrder = true;
  for (std::uint32_t i = 0; i < count && inByteOrder; ++i) inByteOrder = InByteOrder(textOf(i));
  if (inByteOrder) return {ByteOrder(count, textOf), true};
  // A million keys at once would take several times the texts' size: the
  // sort holds a head of each and makes the whole keys again for ties.
  return {parallel::OrderByKey(
              count,
              [&textOf](std::uint32_t i, std::string& key) { MakeCollationKey(textOf(i), key); }),
          false};
}

}  // namespace window::toolkit
