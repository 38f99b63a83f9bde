/*
 * Walks the tree into a map ordered by path, so two listings can be compared with ==.
 */
#include "tests/support/folder_listing.h"

#include <system_error>

namespace testsupport {

FolderListing ListFolder(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  FolderListing listing;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
    // Taken without following the link, so a dangling or looping one is still listed, with size 0.
    const fs::file_status status = entry.symlink_status();
    // A symlink's time is its target's, which may not exist.
    listing[entry.path().string()] = {
        fs::is_regular_file(status) ? entry.file_size() : 0,
        fs::is_symlink(status) ? fs::file_time_type() : entry.last_write_time()};
  }
  return listing;
}

}  // namespace testsupport
