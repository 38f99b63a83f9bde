// A directory folder whose dalvorin.mdb can be swapped for a changed copy
// while a window has it open: the original rows, or the same rows with the
// first row's Work changed.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace bench {

class RereadDirectory {
 public:
  // Makes (or reuses) the folder and puts the original file in place.
  explicit RereadDirectory(std::size_t rows);

  const std::filesystem::path& Folder() const { return folder_; }

  // The first row's Work in the original and in the changed file.
  static std::string OriginalWork();
  static const char* ChangedWork() { return "Work changed while the window was open"; }

  // Copies the changed (or original) file next to dalvorin.mdb; Swap then
  // renames it over dalvorin.mdb at once, the way a finished save lands.
  void Prepare(bool changed);
  void Swap();

 private:
  std::filesystem::path folder_;
  std::filesystem::path original_;
  std::filesystem::path changed_;
};

}  // namespace bench
