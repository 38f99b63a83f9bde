// A look at the directory file on a pool thread, and a read of it
// when it has changed, so that the window never waits on the file system
// (a network folder that stops answering blocks even a stat) and goes on
// with the copy it has until a new one has arrived whole.
//
// The pool thread (background/run_in_background.h) shares this object with
// its owner: an owner that goes away (the program ending
// mid-read) neither waits for the reader nor leaves the thread writing into
// freed memory.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "store/directory_snapshot.h"
#include "store/store_error.h"

namespace store {

class BackgroundReread {
 public:
  // What the owner knows: the stamp of the copy in use, and that of a file
  // whose read failed (not to be read again until it changes).
  struct Known {
    reading::FileStamp inUse;
    std::optional<reading::FileStamp> failed;
    bool failing = false;  // the owner reports the failed read as its problem
  };

  // Starts the look, and the read when the file's stamp is neither known
  // one (its index built for `keys`). `finished` (when `receiver` is set)
  // runs on the receiver's thread once the look is over, told whether there
  // is news for the owner: a read done, or the copy in use back in place
  // while `failing`.
  static std::shared_ptr<BackgroundReread> Start(reading::ReadRequest request, KeyColumns keys,
                                                 Known known, QObject* receiver,
                                                 std::function<void(bool news)> finished);

  bool IsFinished() const;
  // Once finished: whether the file was read, and its stamp as looked at.
  bool WasRead() const;
  reading::FileStamp Stamp() const;
  // Once finished: the new copy, or else why it could not be read.
  std::shared_ptr<const DirectorySnapshot> TakeSnapshot();
  std::optional<StoreError> Failure() const;

 private:
  // True when there is news for the owner.
  bool Run(const reading::ReadRequest& request, const KeyColumns& keys, const Known& known);
  void Finish(bool read);

  mutable std::mutex mutex_;
  bool finished_ = false;
  bool read_ = false;
  reading::FileStamp stamp_;
  std::shared_ptr<const DirectorySnapshot> snapshot_;
  std::optional<StoreError> failure_;
};

}  // namespace store
