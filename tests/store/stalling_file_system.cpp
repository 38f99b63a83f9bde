// Serves a real folder through FUSE from a thread of this process, so that a test can make its
// files stop answering. The callbacks find their object through the private data given to
// fuse_new. Those that take a path go through Backed, which waits out a stall before naming the
// real file; Read waits by itself, since it works on an open descriptor. The constructor mounts
// first and starts the loop thread last.
#define FUSE_USE_VERSION 31
#include "tests/store/stalling_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace store::testing {
namespace {

StallingFileSystem& Self() {
  return *static_cast<StallingFileSystem*>(fuse_get_context()->private_data);
}

// The backing file for a path inside the mount, after any stall.
std::string Backed(const char* path) {
  StallingFileSystem& self = Self();
  self.WaitWhileStalled();
  // The leading slash is dropped because joining with an absolute path would discard the backing
  // folder: "/a.txt" becomes a.txt inside it.
  return (self.Backing() / (path + 1)).string();  // path begins with "/"
}

int GetAttributes(const char* path, struct stat* attributes, struct fuse_file_info*) {
  return ::lstat(Backed(path).c_str(), attributes) == 0 ? 0 : -errno;
}

int ReadFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, struct fuse_file_info*,
               enum fuse_readdir_flags) {
  DIR* folder = ::opendir(Backed(path).c_str());
  if (folder == nullptr) return -errno;
  while (const dirent* entry = ::readdir(folder)) {
    fill(buffer, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  }
  ::closedir(folder);
  return 0;
}

int Open(const char* path, struct fuse_file_info* file) {
  if ((file->flags & O_ACCMODE) != O_RDONLY) return -EACCES;  // the program only reads
  const int fd = ::open(Backed(path).c_str(), O_RDONLY);
  if (fd < 0) return -errno;
  file->fh = static_cast<std::uint64_t>(fd);
  // Reads bypass the kernel's page cache, so they come to Read and can be held there.
  file->direct_io = 1;
  return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, struct fuse_file_info* file) {
  Self().WaitWhileStalled();
  const ssize_t got = ::pread(static_cast<int>(file->fh), buffer, size, offset);
  return got < 0 ? -errno : static_cast<int>(got);
}

int Release(const char*, struct fuse_file_info* file) {
  ::close(static_cast<int>(file->fh));
  return 0;
}

struct fuse_operations Operations() {
  struct fuse_operations operations {};
  operations.getattr = GetAttributes;
  operations.readdir = ReadFolder;
  operations.open = Open;
  operations.read = Read;
  operations.release = Release;
  return operations;
}

}  // namespace

StallingFileSystem::StallingFileSystem(std::filesystem::path backing,
                                       std::filesystem::path mountPoint)
    : backing_(std::move(backing)), mountPoint_(std::move(mountPoint)) {
  if (::access("/dev/fuse", R_OK | W_OK) != 0) {
    whyNot_ = std::string("/dev/fuse cannot be used: ") + std::strerror(errno);
    return;
  }
  // Every call reaches the callbacks: no cached attributes or pages would
  // answer for a stalled server.
  std::vector<const char*> argv{"stalling", "-o",
                                "attr_timeout=0,entry_timeout=0,negative_timeout=0"};
  struct fuse_args args =
      FUSE_ARGS_INIT(static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
  const struct fuse_operations operations = Operations();
  fuse_ = fuse_new(&args, &operations, sizeof operations, this);
  fuse_opt_free_args(&args);
  if (fuse_ == nullptr) {
    whyNot_ = "fuse_new failed";
    return;
  }
  if (fuse_mount(fuse_, mountPoint_.c_str()) != 0) {
    whyNot_ = "the FUSE file system could not be mounted at " + mountPoint_.string();
    fuse_destroy(fuse_);
    fuse_ = nullptr;
    return;
  }
  // fuse_loop serves one request at a time: while one waits in a stall, the others queue behind it
  // and are not yet counted in StalledCalls.
  loop_ = std::thread([this] { fuse_loop(fuse_); });
}

StallingFileSystem::~StallingFileSystem() {
  if (fuse_ == nullptr) return;
  // A callback still waiting is let go first, so that the loop thread can leave. The unmount then
  // ends its wait for requests, and the handle is destroyed after the join, when the thread no
  // longer uses it.
  Answer();
  fuse_exit(fuse_);
  fuse_unmount(fuse_);
  loop_.join();
  fuse_destroy(fuse_);
}

// The limit runs for each call separately; a call that reaches it goes on to the real file
// although the stall still holds.
void StallingFileSystem::WaitWhileStalled() {
  if (!stalled_) return;
  ++stalledCalls_;
  const auto until = std::chrono::steady_clock::now() + kLongestStall;
  while (stalled_ && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace store::testing
