/*
 * Loads the directory file into an immutable table and pairs it with a search index, built either
 * before Load returns or on another thread. Index() is where the two ways meet: it waits for the
 * index if need be and reports a failed build. ReleaseSnapshot keeps the cost of freeing a large
 * copy off the calling thread.
 */
#include "store/directory_snapshot.h"

#include <utility>

#include "background/run_in_background.h"
#include "memory/freed_memory.h"
#include "store/background_work.h"

namespace store {
namespace {

// The thread holds the table itself, so a snapshot dropped before its index
// is done neither waits for it nor pulls the table from under it.
QFuture<std::shared_ptr<const SearchIndex>> IndexAlongside(
    const std::shared_ptr<const DirectoryTable>& table, const KeyColumns& keys) {
  // The scope is made on the calling thread, so a program end that begins before the new thread
  // gets to run already counts it.
  return background::Run([shared = table, keys, work = BackgroundWorkScope()]() mutable {
    // Declared first, so let go of last: the program's end waits for it.
    const BackgroundWorkScope held = std::move(work);
    const std::shared_ptr<const DirectoryTable> own = std::move(shared);
    return std::make_shared<const SearchIndex>(*own, keys);
  });
}

}  // namespace

DirectorySnapshot::DirectorySnapshot(std::string filePath, reading::FileStamp stamp,
                                     std::shared_ptr<const DirectoryTable> table,
                                     QFuture<std::shared_ptr<const SearchIndex>> index)
    : filePath_(std::move(filePath)),
      stamp_(stamp),
      table_(std::move(table)),
      index_(std::move(index)) {}

std::shared_ptr<const DirectorySnapshot> DirectorySnapshot::Load(
    const reading::ReadRequest& request, const KeyColumns& keys, IndexBuild build,
    std::optional<reading::FileStamp> stamp) {
  // Stamped before the read: a file that changes during it is left with the older stamp, so the
  // next look sees a difference and reads again.
  if (!stamp) stamp = reading::StampOf(request.filePath);
  memory::ReturnLargeBlocksWhenFreed();
  std::shared_ptr<const DirectoryTable> shared =
      std::make_shared<const DirectoryTable>(reading::ReadDirectoryFile(request));
  auto index = build == IndexBuild::Now
                   ? QtFuture::makeReadyFuture(std::make_shared<const SearchIndex>(*shared, keys))
                   : IndexAlongside(shared, keys);
  return std::make_shared<const DirectorySnapshot>(request.filePath, *stamp, std::move(shared),
                                                   std::move(index));
}

const SearchIndex& DirectorySnapshot::Index() const {
  try {
    // The reference stays valid after this call because index_ keeps its own hold on the index.
    return *index_.result();
  } catch (const std::exception& e) {
    throw StoreError(StoreErrorCause::Unreadable, filePath_,
                     std::string("the directory could not be made ready for lookups: ") + e.what());
  }
}

void ReleaseSnapshot(std::shared_ptr<const DirectorySnapshot>& snapshot) {
  // With other holders left, letting go here only lowers the count.
  if (!snapshot || snapshot.use_count() > 1) {
    snapshot.reset();
    return;
  }
  background::Run([last = std::move(snapshot)]() mutable { last.reset(); });
}

}  // namespace store
