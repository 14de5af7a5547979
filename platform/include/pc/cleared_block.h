// A block of bytes that starts all zero: fresh pages from the system, which
// need no fill. A copy is a block of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace pc {

class ClearedBlock {
 public:
  // Throws std::bad_alloc when the system gives no pages.
  explicit ClearedBlock(std::size_t size);
  ClearedBlock(const ClearedBlock& other);
  ClearedBlock& operator=(const ClearedBlock& other);
  ClearedBlock(ClearedBlock&&) noexcept = default;
  ClearedBlock& operator=(ClearedBlock&&) noexcept = default;
  ~ClearedBlock() = default;

  std::span<std::uint8_t> Bytes() { return {bytes_.get(), bytes_.get_deleter().size}; }
  std::span<const std::uint8_t> Bytes() const { return {bytes_.get(), bytes_.get_deleter().size}; }

 private:
  struct Unmap {
    std::size_t size = 0;
    void operator()(std::uint8_t* bytes) const;
  };

  std::unique_ptr<std::uint8_t[], Unmap> bytes_;
};

}  // namespace pc
