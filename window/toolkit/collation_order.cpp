#include "window/toolkit/collation_order.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "parallel/parallel_work.h"
#include "text/sort_heads.h"

namespace window::toolkit {

using parallel::ChunkCount;
using parallel::ParallelSort;
using parallel::RunInChunks;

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

// A text's sort key, found by its first sixteen bytes in most comparisons
// without touching the rest.
struct Keyed {
  std::uint64_t head;
  std::uint64_t next;
  const std::uint8_t* key;  // the whole key, NUL-terminated
  std::uint32_t id;
};

std::string_view KeyText(const Keyed& keyed) {
  return std::string_view(reinterpret_cast<const char*>(keyed.key));
}

bool Before(const Keyed& a, const Keyed& b) {
  if (a.head != b.head) return a.head < b.head;
  if (a.next != b.next) return a.next < b.next;
  const int order =
      std::strcmp(reinterpret_cast<const char*>(a.key), reinterpret_cast<const char*>(b.key));
  return order != 0 ? order < 0 : a.id < b.id;
}

// Sort keys one after another in blocks that never move: a growing single
// block would, while it is copied to a larger one, need twice its size.
class KeyArena {
 public:
  const std::uint8_t* Append(const std::uint8_t* key, std::size_t size) {
    if (blocks_.empty() || used_ + size > blockSize_) {
      blockSize_ = std::max(kBlockSize, size);
      blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(blockSize_));
      used_ = 0;
    }
    std::uint8_t* place = blocks_.back().get() + used_;
    std::memcpy(place, key, size);
    used_ += size;
    return place;
  }

 private:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
  std::size_t blockSize_ = 0;
  std::size_t used_ = 0;
};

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

// Sort keys of texts [first, last), kept in `arena`; `keyed` gets them.
void ComputeKeys(const std::vector<std::string_view>& texts, std::size_t first, std::size_t last,
                 KeyArena& arena, std::vector<Keyed>& keyed) {
  const Collator collator = ArabicCaseInsensitive();
  std::vector<std::uint8_t> key(256, 0);
  std::vector<UChar> utf16(64);
  for (std::size_t i = first; i < last; ++i) {
    const std::size_t size = SortKeyOf(collator.get(), texts[i], utf16, key);
    // The key ends in its NUL.
    keyed[i] = Keyed{0, 0, arena.Append(key.data(), size), static_cast<std::uint32_t>(i)};
  }
}

// Telephone numbers as they are usually written: a text of spaces, "+" and
// ASCII digits alone. The collation orders such texts as their bytes are
// ordered (space before "+" before the digits, a text before the longer ones
// it begins, no two of them equal), so a list of them needs no sort keys.
bool InByteOrder(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '+' || (c >= '0' && c <= '9'); });
}

struct Plain {
  std::uint64_t head;
  std::uint32_t id;
};

std::vector<std::uint32_t> ByteOrder(const std::vector<std::string_view>& texts) {
  const std::size_t shared = text::SharedPrefixLength(texts);
  std::vector<Plain> rows(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    rows[i] = Plain{text::HeadAfter(texts[i], shared), static_cast<std::uint32_t>(i)};
  }
  ParallelSort(rows, [&texts](const Plain& a, const Plain& b) {
    if (a.head != b.head) return a.head < b.head;
    return texts[a.id] < texts[b.id];
  });
  std::vector<std::uint32_t> order(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) order[i] = rows[i].id;
  return order;
}

}  // namespace

std::string CollationKey(std::string_view text) {
  // A collator may serve one thread at a time.
  thread_local const Collator collator = ArabicCaseInsensitive();
  std::vector<UChar> utf16(64);
  std::vector<std::uint8_t> key(256, 0);
  const std::size_t size = SortKeyOf(collator.get(), text, utf16, key);
  return std::string(reinterpret_cast<const char*>(key.data()), size - 1);  // without its NUL
}

std::vector<std::uint32_t> CollationOrder(const std::vector<std::string_view>& texts) {
  if (std::all_of(texts.begin(), texts.end(), InByteOrder)) return ByteOrder(texts);
  const std::size_t chunks = ChunkCount(texts.size());
  std::vector<KeyArena> arenas(chunks);
  std::vector<Keyed> keyed(texts.size());
  RunInChunks(texts.size(), chunks, [&](std::size_t chunk, std::size_t first, std::size_t last) {
    ComputeKeys(texts, first, last, arenas[chunk], keyed);
  });
  std::size_t shared = keyed.empty() ? 0 : KeyText(keyed.front()).size();
  for (const Keyed& k : keyed) {
    const std::string_view first = KeyText(keyed.front()).substr(0, shared);
    const std::string_view key = KeyText(k);
    shared = std::size_t(std::mismatch(first.begin(), first.end(), key.begin(), key.end()).first -
                         first.begin());
  }
  RunInChunks(keyed.size(), chunks, [&](std::size_t, std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
      keyed[i].head = text::HeadAfter(KeyText(keyed[i]), shared);
      keyed[i].next = text::HeadAfter(KeyText(keyed[i]), shared + 8);
    }
  });
  ParallelSort(keyed, Before);
  std::vector<std::uint32_t> order(keyed.size());
  for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].id;
  return order;
}

}  // namespace window::toolkit
