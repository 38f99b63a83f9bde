// What a folder holds, to show that something wrote nothing there: every
// path under it with its size and modification time, symlinks not followed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace testsupport {

using FolderListing =
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>>;

FolderListing ListFolder(const std::filesystem::path& folder);

}  // namespace testsupport
