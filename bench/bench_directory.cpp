#include "bench/bench_directory.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/directory_generator.h"
#include "tools/mkdb/mkdb.h"

namespace bench {

std::filesystem::path DataRoot() {
  if (const char* root = std::getenv("MARVELAN_BENCH_DATA"); root && *root) return root;
  return MARVELAN_BENCH_DATA_DIR;
}

std::filesystem::path BuiltProgram(const char* name) {
  return std::filesystem::path(MARVELAN_BUILT_PROGRAMS_DIR) / name;
}

std::filesystem::path DirectoryFolder(std::size_t rows, RowShape shape) {
  // The generator's version and the shape are part of the name, so a
  // changed generator never reuses an old file.
  const std::string prefix = shape == RowShape::Short      ? "short-directory-v"
                             : shape == RowShape::Distinct ? "distinct-directory-v"
                                                           : "directory-v";
  const std::string folderName =
      prefix + std::to_string(kGeneratorVersion) + "-" + std::to_string(rows);
  return DataRoot() / folderName;
}

std::filesystem::path DirectoryFile(std::size_t rows, RowShape shape) {
  const std::filesystem::path folder = DirectoryFolder(rows, shape);
  std::filesystem::path file = folder / "dalvorin.mdb";
  if (std::filesystem::exists(file)) return file;
  std::filesystem::create_directories(folder);
  std::fprintf(stderr, "generating %zu rows into %s\n", rows, file.c_str());
  // writeMdb renames a finished temporary file into place, so two programs
  // making the same file at once cannot leave a half-written one.
  tools::mkdb::writeMdb(GenerateDirectory(rows, kDirectorySeed, shape), file);
  return file;
}

}  // namespace bench
