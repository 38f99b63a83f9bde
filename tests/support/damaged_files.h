// Directory files made wrong on purpose, shared by the tests that show what
// the window does with each: bytes written or changed in place, a file cut
// short at a page boundary, a catalog or a usage map spoilt.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace testsupport {

inline constexpr std::size_t kJet4Page = 4096;

void WriteBytes(const std::string& path, std::string_view bytes);
std::string ReadBytes(const std::string& path);
// Changes bytes of a written file in place.
void Patch(const std::string& path, const std::function<void(std::string&)>& change);

// A directory of `rows` made-up people (Name, Work, Place, Email, Mobile),
// big enough at 3,000 that cutting it in half leaves the catalog pointing
// at pages that are gone.
std::string ManyPeopleCsv(int rows);
// Cuts the file to half its pages.
void CutInHalfAtAPage(const std::string& path);

// The catalog's rows (MSysObjects, page 3) with every byte inverted.
void FlipCatalogRows(std::string& bytes);
// The row that holds tel's map of its own pages given no bytes at all.
void ZeroLengthUsageMap(std::string& bytes);

}  // namespace testsupport
