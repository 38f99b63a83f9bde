// The output file, written page by page into a temporary file beside the
// target and renamed over it only when complete, so a failed write never
// leaves a file (or half of one) behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace tools::mkdb {

class PageFile {
 public:
  PageFile(const std::filesystem::path& target, std::size_t pageSize);
  ~PageFile();  // removes the temporary file unless committed
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  // Stores a page at its place. Pages written in ascending order are
  // gathered and written in large runs; others go out directly.
  void write(std::uint32_t pageNumber, std::span<const std::uint8_t> page);
  // Every page after page 0 goes through `coding` (an encryption) before it
  // is written.
  using PageCoding = std::function<void(std::uint32_t page, std::span<std::uint8_t> bytes)>;
  void encodePagesWith(PageCoding coding) { coding_ = std::move(coding); }
  // Flushes, closes and renames the file over the target.
  void commit();

 private:
  void flush();
  [[noreturn]] void fail(const char* what) const;

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::size_t pageSize_;
  int fd_ = -1;
  std::vector<std::uint8_t> buffer_;  // a run of pages from runStart_ on
  std::uint32_t runStart_ = 0;
  bool committed_ = false;
  PageCoding coding_;
};

}  // namespace tools::mkdb
