/*
 * Creates a uniquely named folder on construction, lists its direct entries, and deletes it on
 * destruction.
 */
#include "tests/support/temporary_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace testsupport {

TemporaryFolder::TemporaryFolder() {
  const char* const tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset; otherwise the pattern would point into the root directory.
  std::string pattern =
      (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/marvelan-test-XXXXXX";
  // mkdtemp overwrites the X's in place, so pattern holds the real name only after it succeeds.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(),
                            "cannot make a temporary folder " + pattern);
  }
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // A failed removal lands here instead of throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TemporaryFolder::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testsupport
