// Tells when a file may have changed, without the asking thread ever
// touching the file system: a folder on a local file system is watched
// through QFileSystemWatcher (inotify) on a thread of the watch's own; a
// folder on a network (NFS, SMB, FUSE and the like), which sends no events
// for changes made elsewhere and may stop answering, is looked at every few
// seconds with a stat on a pool thread, one at a time.
//
// "May have changed": a change is never missed, but an event may come for
// nothing; whoever is told compares the file with what it knows.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <functional>

namespace background {

class FileWatch {
 public:
  // How often a network folder is looked at.
  static constexpr int kLookEveryMs = 2000;

  // Watches `filePath` (it need not exist) and its folder; `changed` runs
  // on `receiver`'s thread after each change seen. May be made on any
  // thread; `receiver` must outlive this object.
  FileWatch(QString filePath, QObject& receiver, std::function<void()> changed);
  // Stops the watch: `changed` is not called once this returns.
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

 private:
  class Watcher;
  QThread thread_;
  Watcher* watcher_;
};

}  // namespace background
