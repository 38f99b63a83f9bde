// A fresh, empty folder of a test's own, under the system's temporary
// folder ($TMPDIR, else /tmp), removed with all it holds when the fixture
// goes. Every test that needs files of its own makes them here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class TemporaryFolder {
 public:
  // Throws std::system_error, naming the folder, when it cannot be made.
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  TemporaryFolder(TemporaryFolder&&) = delete;
  TemporaryFolder& operator=(TemporaryFolder&&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // `name` inside it.
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
  // The names of what it holds, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
