#include "store/directory_snapshot.h"

#include <system_error>
#include <thread>
#include <utility>

#include "memory/freed_memory.h"
#include "store/background_work.h"

namespace store {
namespace {

std::shared_future<std::shared_ptr<const SearchIndex>> IndexNow(const DirectoryTable& table) {
  std::promise<std::shared_ptr<const SearchIndex>> promise;
  promise.set_value(std::make_shared<const SearchIndex>(table));
  return promise.get_future().share();
}

// The thread holds the table itself, so a snapshot dropped before its index
// is done neither waits for it nor pulls the table from under it.
std::shared_future<std::shared_ptr<const SearchIndex>> IndexAlongside(
    const std::shared_ptr<const DirectoryTable>& table) {
  std::promise<std::shared_ptr<const SearchIndex>> promise;
  auto future = promise.get_future().share();
  auto build = [shared = table, work = BackgroundWorkScope()](
                   std::promise<std::shared_ptr<const SearchIndex>> p) mutable {
    // Declared first, so let go of last: the program's end waits for it.
    const BackgroundWorkScope held = std::move(work);
    const std::shared_ptr<const DirectoryTable> own = std::move(shared);
    try {
      p.set_value(std::make_shared<const SearchIndex>(*own));
    } catch (...) {
      p.set_exception(std::current_exception());
    }
  };
  try {
    std::thread(std::move(build), std::move(promise)).detach();
  } catch (const std::system_error&) {
    // No thread to be had; the promise went with the failed start, so build here.
    return IndexNow(*table);
  }
  return future;
}

}  // namespace

DirectorySnapshot::DirectorySnapshot(std::string filePath, reading::FileStamp stamp,
                                     std::shared_ptr<const DirectoryTable> table,
                                     std::shared_future<std::shared_ptr<const SearchIndex>> index)
    : filePath_(std::move(filePath)),
      stamp_(stamp),
      table_(std::move(table)),
      index_(std::move(index)) {}

std::shared_ptr<const DirectorySnapshot> DirectorySnapshot::Load(
    const reading::ReadRequest& request, IndexBuild build,
    std::optional<reading::FileStamp> stamp) {
  if (!stamp) stamp = reading::StampOf(request.filePath);
  memory::ReturnLargeBlocksWhenFreed();
  std::shared_ptr<const DirectoryTable> shared =
      std::make_shared<const DirectoryTable>(reading::ReadDirectoryFile(request));
  auto index = build == IndexBuild::Now ? IndexNow(*shared) : IndexAlongside(shared);
  return std::make_shared<const DirectorySnapshot>(request.filePath, *stamp, std::move(shared),
                                                   std::move(index));
}

const SearchIndex& DirectorySnapshot::Index() const {
  try {
    return *index_.get();
  } catch (const std::exception& e) {
    throw StoreError(StoreErrorCause::Unreadable, filePath_,
                     std::string("the directory could not be made ready for lookups: ") + e.what());
  }
}

void ReleaseSnapshot(std::shared_ptr<const DirectorySnapshot>& snapshot) {
  if (!snapshot || snapshot.use_count() > 1) {
    snapshot.reset();
    return;
  }
  try {
    std::thread([last = std::move(snapshot)]() mutable { last.reset(); }).detach();
  } catch (const std::system_error&) {
    snapshot.reset();
  }
}

}  // namespace store
