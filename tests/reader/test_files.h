// Directory files for the reading tests, written by our own writer into a
// fresh temporary folder per test (tests/support/temporary_folder.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "store/reading/read_directory.h"
#include "tests/support/temporary_folder.h"
#include "tools/mkdb/mkdb.h"

namespace readertest {

// Writes `csv` (first line the column names, "Age:long" types a column)
// as the table `tel` of a new file.
std::string WriteDirectory(const testsupport::TemporaryFolder& folder, std::string_view name,
                           std::string_view csv, const tools::mkdb::WriteOptions& options = {});

// `rows` made-up people in five text columns, with Arabic names.
std::string PeopleCsv(std::size_t rows);

store::reading::ReadRequest RequestFor(const std::string& file,
                                       const std::string& reader = MARVELAN_READER);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, std::string_view bytes);

}  // namespace readertest
