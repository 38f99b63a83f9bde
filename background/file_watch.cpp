#include "background/file_watch.h"

#include <sys/stat.h>
#include <sys/statfs.h>

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "background/run_in_background.h"
#include "background/worker_pool.h"

namespace background {
namespace {

// File systems whose folders send no events for changes made by other
// machines (statfs f_type).
constexpr std::array<long, 10> kNetworkFileSystems = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x65735546,  // FUSE (sshfs, rclone, the tests' stalling folder)
    0x73757245,  // Coda
    0x5346414F,  // AFS
    0x01021997,  // 9P
    0x00C36400,  // Ceph
    0x47504653,  // GPFS
};

bool OnANetwork(const std::string& folder) {
  struct statfs info {};
  if (statfs(folder.c_str(), &info) != 0) return true;  // unknown: look at it
  return std::find(kNetworkFileSystems.begin(), kNetworkFileSystems.end(),
                   static_cast<long>(info.f_type)) != kNetworkFileSystems.end();
}

// What a look at the file saw: enough to tell any change, a permission
// granted (ctime) included.
struct Seen {
  bool exists = false;
  bool folderIsLocal = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  mode_t mode = 0;

  bool SameFile(const Seen& other) const {
    const auto same = [](const timespec& a, const timespec& b) {
      return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && same(modified, other.modified) && same(changed, other.changed) &&
           mode == other.mode;
  }
};

Seen Look(const std::string& file, const std::string& folder, bool firstLook) {
  Seen seen;
  if (firstLook) seen.folderIsLocal = !OnANetwork(folder);
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return seen;
  seen.exists = true;
  seen.device = info.st_dev;
  seen.inode = info.st_ino;
  seen.size = info.st_size;
  seen.modified = info.st_mtim;
  seen.changed = info.st_ctim;
  seen.mode = info.st_mode;
  return seen;
}

}  // namespace

// Lives on the watch's thread.
class FileWatch::Watcher : public QObject {
 public:
  Watcher(QString filePath, QObject& receiver, std::function<void()> changed)
      : filePath_(std::move(filePath)),
        folderPath_(QFileInfo(filePath_).absolutePath()),
        receiver_(receiver),
        changed_(std::move(changed)) {}

  // On the watch's thread.
  void Start() {
    connect(&timer_, &QTimer::timeout, this, [this] { LookInTheBackground(); });
    timer_.start(kLookEveryMs);
    LookInTheBackground();  // the first look tells local from network
  }

  void Stop() {
    stopped_->store(true);
    timer_.stop();
    events_.reset();
  }

 private:
  void LookInTheBackground() {
    if (looking_) return;  // one at a time: a stat may hang on a network folder
    looking_ = true;
    const bool first = !last_.has_value();
    auto look = [file = QFile::encodeName(filePath_).toStdString(),
                 folder = QFile::encodeName(folderPath_).toStdString(), first] {
      Seen seen;
      WhileBlocked([&] { seen = Look(file, folder, first); });
      return seen;
    };
    const QFuture<Seen> looked = RunThen(
        std::move(look), *this, [this](const Seen& seen) { Looked(seen); },
        Priority::BelowTheWindow, NoThread::Skip);
    // Skipped (no thread): the continuation never comes; the next tick asks again.
    if (looked.isCanceled()) looking_ = false;
  }

  void Looked(const Seen& seen) {
    looking_ = false;
    if (!last_) {
      if (seen.folderIsLocal) WatchEvents();
      last_ = seen;
      // Whatever changed before the watch began is told as well.
      Tell();
      return;
    }
    if (seen.SameFile(*last_)) return;
    last_ = seen;
    Tell();
  }

  void WatchEvents() {
    events_ = std::make_unique<QFileSystemWatcher>();
    if (!events_->addPath(folderPath_)) {  // no inotify to be had: keep looking
      events_.reset();
      return;
    }
    timer_.stop();
    AddFile();
    connect(events_.get(), &QFileSystemWatcher::directoryChanged, this, [this] { Event(); });
    connect(events_.get(), &QFileSystemWatcher::fileChanged, this, [this] { Event(); });
  }

  // A file replaced or removed is no longer watched by its path.
  void AddFile() {
    if (!events_->files().contains(filePath_) && QFileInfo::exists(filePath_)) {
      events_->addPath(filePath_);
    }
  }

  void Event() {
    if (!events_->directories().contains(folderPath_) && !events_->addPath(folderPath_)) {
      // The folder itself went (moved or removed): looked at again by stat.
      // Not deleted here, inside its own signal.
      events_.release()->deleteLater();
      timer_.start(kLookEveryMs);
      Tell();
      return;
    }
    AddFile();
    Tell();
  }

  void Tell() {
    if (stopped_->load()) return;
    QMetaObject::invokeMethod(
        &receiver_,
        [changed = changed_, stopped = stopped_] {
          if (!stopped->load()) changed();
        },
        Qt::QueuedConnection);
  }

  const QString filePath_;
  const QString folderPath_;
  QObject& receiver_;
  const std::function<void()> changed_;
  const std::shared_ptr<std::atomic<bool>> stopped_ = std::make_shared<std::atomic<bool>>(false);
  QTimer timer_{this};
  std::unique_ptr<QFileSystemWatcher> events_;
  std::optional<Seen> last_;
  bool looking_ = false;
};

FileWatch::FileWatch(QString filePath, QObject& receiver, std::function<void()> changed)
    : watcher_(new Watcher(std::move(filePath), receiver, std::move(changed))) {
  thread_.setObjectName("file watch");
  watcher_->moveToThread(&thread_);
  thread_.start();
  QMetaObject::invokeMethod(
      watcher_, [watcher = watcher_] { watcher->Start(); }, Qt::QueuedConnection);
}

FileWatch::~FileWatch() {
  QMetaObject::invokeMethod(
      watcher_, [watcher = watcher_] { watcher->Stop(); }, Qt::BlockingQueuedConnection);
  thread_.quit();
  thread_.wait();
  delete watcher_;
}

}  // namespace background
