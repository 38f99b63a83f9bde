// Synthetic directories for the benchmarks: a table `tel` of any number of
// rows, made the same way every time from a fixed seed.
//
// Names and organisations are 10 to 40 characters of Arabic, Latin or both;
// about a hundred organisations are shared by everybody; mobile numbers are
// unique ("+966 5d ddd dddd").
//
// Short rows weigh the per-entry work of the lists more: about 80 bytes of
// text a row, a name of a given and a family name (so many repeat), a short
// job, one of a hundred short organisations, a short e-mail address and a
// unique ten-digit mobile number ("05dddddddd").
//
// Distinct short rows are short rows in which nothing recurs but the jobs
// and the hundred organisations: each name is a given name and a family
// name made for its row alone, each e-mail address and number its row's.
// The lookup index then holds a million names and a million words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/mkdb/mkdb.h"

namespace bench {

inline constexpr std::uint64_t kDirectorySeed = 0x4d617276656c616eull;  // "Marvelan"
inline constexpr std::size_t kOrganisationCount = 100;

// Bump when the rows made for a given seed change, so cached files are remade.
inline constexpr int kGeneratorVersion = 1;

enum class RowShape { Benchmark, Short, Distinct };

// The name a shape goes by in file names and benchmark names ("", "Short",
// "Distinct").
const char* ShapeName(RowShape shape);

// The table `tel` with the columns Name, Work, Place, Email, Mobile.
tools::mkdb::TableData GenerateDirectory(std::size_t rows, std::uint64_t seed = kDirectorySeed,
                                         RowShape shape = RowShape::Benchmark);

// The mobile number of row `row`; a different number for every row below
// 100,000,000.
std::string MobileNumberOf(std::size_t row);
// The same for short rows: ten digits, no blanks.
std::string ShortMobileNumberOf(std::size_t row);

// Characters (code points) in a UTF-8 text.
std::size_t CodePointCount(const std::string& utf8);

}  // namespace bench
