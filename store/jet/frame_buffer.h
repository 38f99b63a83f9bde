// The bytes of the frames the reader is building: a std::string would zero
// the room each text cell is converted into before it is written, which at
// a million rows costs more than a good part of the conversion itself.
// Grows like a vector; what lies past size() is never read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace store::jet {

class FrameBuffer {
 public:
  FrameBuffer() = default;
  explicit FrameBuffer(std::size_t capacity) { Reserve(capacity); }

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  const char* Data() const { return data_.get(); }
  char* Data() { return data_.get(); }
  std::string_view View() const { return {data_.get(), size_}; }
  char& operator[](std::size_t at) { return data_[at]; }

  void Clear() { size_ = 0; }
  void Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = capacity;
  }

  // push_back and append as std::string has them, for the frames' Put
  // functions, which write to either.
  void push_back(char c) {  // NOLINT(readability-identifier-naming)
    if (size_ == capacity_) Reserve(std::max<std::size_t>(64, 2 * capacity_));
    data_[size_++] = c;
  }
  void append(std::string_view bytes) {  // NOLINT(readability-identifier-naming)
    if (bytes.empty()) return;
    std::memcpy(Grow(bytes.size()), bytes.data(), bytes.size());
  }

  // `bytes` more at the end, left as they are: the caller writes them (and
  // gives back what it did not use with shrinkTo).
  char* Grow(std::size_t bytes) {
    if (capacity_ - size_ < bytes) Reserve(std::max(size_ + bytes, 2 * capacity_));
    char* at = data_.get() + size_;
    size_ += bytes;
    return at;
  }
  void ShrinkTo(std::size_t size) { size_ = std::min(size, size_); }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace store::jet
