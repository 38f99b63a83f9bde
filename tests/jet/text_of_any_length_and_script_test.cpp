// Jet 4 text converts to UTF-8 in steps of several units at a time, the
// last few of a value taken apart: a value of any length, in any mix of
// scripts, must come out as it would one character at a time, and a cut at
// the size limit must fall between characters.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "store/jet/text_decoding.h"

namespace {

// One UTF-16 unit at a time, pairing surrogates, U+FFFD for a lone one.
std::string OneAtATime(const std::vector<char16_t>& units) {
  std::string out;
  const auto put = [&out](char32_t c) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | c >> 6);
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | c >> 12);
      out += char(0x80 | (c >> 6 & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | c >> 18);
      out += char(0x80 | (c >> 12 & 0x3F));
      out += char(0x80 | (c >> 6 & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  };
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    const bool high = u >= 0xD800 && u <= 0xDBFF;
    const bool low = u >= 0xDC00 && u <= 0xDFFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      put(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      put(high || low ? 0xFFFD : u);
    }
  }
  return out;
}

// Exactly as long as the stored value, so that reading past it is caught
// by the sanitizers.
std::vector<std::uint8_t> Stored(const std::vector<char16_t>& units) {
  std::vector<std::uint8_t> bytes;
  for (char16_t u : units) {
    bytes.push_back(std::uint8_t(u & 0xFF));
    bytes.push_back(std::uint8_t(u >> 8));
  }
  return bytes;
}

struct Script {
  const char* name;
  std::vector<char16_t> units;
};

const std::vector<Script> kScripts = {
    {"ASCII", {u'a', u'Z', u'0', u' ', u'@', 0x7F, 0x01}},
    {"Arabic", {0x0627, 0x0644, 0x0645, 0x064A, 0x0660, 0x06F9}},
    {"Latin accents", {0x00E9, 0x00FC, 0x0080, 0x07FF}},
    {"CJK", {0x6F22, 0x5B57, 0x0800, 0xFFFD, 0xFFFF}},
    {"emoji halves", {0xD83D, 0xDE00, 0xDBFF, 0xDFFF}},
};

TEST(TextOfAnyLengthAndScript, ComesOutAsOneCharacterAtATimeWould) {
  std::mt19937 random(13);
  // Every mix of the scripts, as a bit set.
  for (unsigned mix = 1; mix < (1u << kScripts.size()); ++mix) {
    std::vector<char16_t> pool;
    for (std::size_t s = 0; s < kScripts.size(); ++s) {
      if (mix >> s & 1) pool.insert(pool.end(), kScripts[s].units.begin(), kScripts[s].units.end());
    }
    for (std::size_t length = 0; length <= 40; ++length) {
      std::vector<char16_t> units(length);
      for (char16_t& u : units) u = pool[random() % pool.size()];
      const std::string expected = OneAtATime(units);
      const std::vector<std::uint8_t> stored = Stored(units);
      std::string out = "head";
      store::jet::AppendUcs2Text(stored, out, 1 << 16);
      ASSERT_EQ(out, "head" + expected) << "mix " << mix << ", " << length << " units";
      // Cut at every size: the longest prefix of whole characters.
      for (std::size_t limit = 0; limit < expected.size(); limit += 3) {
        std::string cut;
        store::jet::AppendUcs2Text(stored, cut, limit);
        ASSERT_LE(cut.size(), limit);
        ASSERT_EQ(cut, expected.substr(0, cut.size())) << "mix " << mix << ", limit " << limit;
        const bool atCharacter =
            cut.size() == expected.size() || (std::uint8_t(expected[cut.size()]) & 0xC0) != 0x80;
        ASSERT_TRUE(atCharacter) << "mix " << mix << ", limit " << limit;
        // Nothing more whole would have fitted.
        std::size_t next = cut.size() + 1;
        while (next < expected.size() && (std::uint8_t(expected[next]) & 0xC0) == 0x80) ++next;
        ASSERT_GT(next, limit) << "mix " << mix << ", limit " << limit;
      }
    }
  }
}

}  // namespace
