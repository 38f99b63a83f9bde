#include "bench/reread_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "bench/bench_directory.h"
#include "bench/directory_generator.h"
#include "tools/mkdb/mkdb.h"

namespace bench {
namespace {

constexpr std::size_t kWorkColumn = 1;

std::filesystem::path Incoming(const std::filesystem::path& folder) {
  return folder / "incoming.mdb";
}

// The file swapped out last time, kept as a second name so that the swap
// itself never frees a large file (on ext4 that takes a noticeable time,
// which is the benchmark's own and not the window's).
std::filesystem::path Replaced(const std::filesystem::path& folder) {
  return folder / "replaced.mdb";
}

// Writes the file's data to disk now. Renaming a file over another makes
// ext4 start writing the new one's data out (auto_da_alloc), hundreds of
// milliseconds for a large file; done here, outside the measured time.
void FlushToDisk(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  const bool flushed = fd >= 0 && fsync(fd) == 0;
  if (fd >= 0) close(fd);
  if (!flushed) throw std::runtime_error("cannot flush " + file.string());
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
    tools::mkdb::TableData table = GenerateDirectory(rows);
    table.rows.at(0).at(kWorkColumn) = ChangedWork();
    tools::mkdb::writeMdb(table, changed_);
  }
  Prepare(false);
  Swap();
}

void RereadDirectory::Prepare(bool changed) {
  std::filesystem::remove(Replaced(folder_));
  std::filesystem::copy_file(changed ? changed_ : original_, Incoming(folder_),
                             std::filesystem::copy_options::overwrite_existing);
  FlushToDisk(Incoming(folder_));
}

void RereadDirectory::Swap() {
  const std::filesystem::path current = folder_ / "dalvorin.mdb";
  if (std::filesystem::exists(current))
    std::filesystem::create_hard_link(current, Replaced(folder_));
  std::filesystem::rename(Incoming(folder_), current);
}

}  // namespace bench
