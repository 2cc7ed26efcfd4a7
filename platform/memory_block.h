// A block of memory from the system, all zero at first, given back to it when the block goes.
// Hosts hand them out (Host::zeroed_block) for large tables that want whole pages of their own.
// Any thread.
#pragma once
#include <cstddef>
#include <utility>

namespace platform {

class MemoryBlock {
 public:
  using GiveBack = void (*)(void* data, std::size_t bytes);

  MemoryBlock() = default;
  MemoryBlock(void* data, std::size_t bytes, GiveBack give_back) noexcept
      : data_(data), bytes_(bytes), give_back_(give_back) {}
  MemoryBlock(MemoryBlock&& other) noexcept { *this = std::move(other); }
  MemoryBlock& operator=(MemoryBlock&& other) noexcept {
    if (this != &other) {
      release();
      data_ = std::exchange(other.data_, nullptr);
      bytes_ = std::exchange(other.bytes_, 0);
      give_back_ = std::exchange(other.give_back_, nullptr);
    }
    return *this;
  }
  ~MemoryBlock() { release(); }

  std::byte* data() const { return static_cast<std::byte*>(data_); }
  std::size_t size() const { return bytes_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  void release() {
    if (data_ != nullptr && give_back_ != nullptr) give_back_(data_, bytes_);
    data_ = nullptr;
    bytes_ = 0;
  }

  void* data_ = nullptr;
  std::size_t bytes_ = 0;
  GiveBack give_back_ = nullptr;
};

}  // namespace platform
