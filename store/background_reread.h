// A read of the changed directory file on a thread of its own, so that the
// window goes on with the copy it has until the new one has arrived whole.
//
// The thread is detached and shares this object with its owner: an owner
// that goes away (the program ending mid-read) neither waits for the reader
// nor leaves the thread writing into freed memory.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "store/directory_snapshot.h"
#include "store/store_error.h"

namespace store {

class BackgroundReread {
 public:
  // Starts the read. `finished` runs on the reading thread once the result
  // is in (unless Abandon came first); it should only post a call to the
  // owner's thread. Throws std::system_error when no thread can be started.
  // `stamp` is the file's stamp that made the read necessary.
  static std::shared_ptr<BackgroundReread> Start(ReadRequest request, FileStamp stamp,
                                                 std::function<void()> finished);

  bool IsFinished() const;
  // Once finished: the new copy, or else why it could not be read.
  std::shared_ptr<const DirectorySnapshot> TakeSnapshot();
  std::optional<StoreError> Failure() const;

  // The owner is going away: `finished` will not run from now on.
  void Abandon();

 private:
  void Run(const ReadRequest& request, const FileStamp& stamp);

  mutable std::mutex mutex_;
  bool finished_ = false;
  bool abandoned_ = false;
  std::shared_ptr<const DirectorySnapshot> snapshot_;
  std::optional<StoreError> failure_;
  std::function<void()> notify_;
};

}  // namespace store
