#include "bench/reread_directory.h"

#include "bench/bench_directory.h"
#include "bench/directory_generator.h"
#include "tools/mkdb/mkdb.h"

namespace bench {
namespace {

constexpr std::size_t kWorkColumn = 1;

std::filesystem::path Incoming(const std::filesystem::path& folder) {
  return folder / "incoming.mdb";
}

}  // namespace

std::string RereadDirectory::OriginalWork() {
  return *GenerateDirectory(1).rows.at(0).at(kWorkColumn);
}

RereadDirectory::RereadDirectory(std::size_t rows)
    : folder_(DataRoot() /
              ("reread-v" + std::to_string(kGeneratorVersion) + "-" + std::to_string(rows))),
      original_(DirectoryFile(rows)),
      changed_(folder_ / "changed.mdb") {
  std::filesystem::create_directories(folder_);
  if (!std::filesystem::exists(changed_)) {
    mkdb::TableData table = GenerateDirectory(rows);
    table.rows.at(0).at(kWorkColumn) = ChangedWork();
    mkdb::writeMdb(table, changed_);
  }
  Prepare(false);
  Swap();
}

void RereadDirectory::Prepare(bool changed) {
  std::filesystem::copy_file(changed ? changed_ : original_, Incoming(folder_),
                             std::filesystem::copy_options::overwrite_existing);
}

void RereadDirectory::Swap() {
  std::filesystem::rename(Incoming(folder_), folder_ / "dalvorin.mdb");
}

}  // namespace bench
