// PictureBuffer: one block of the canvas's size, taken as fresh zero pages,
// so a picture smaller than the canvas needs no fill around it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "pc/cleared_block.h"

namespace quadtone {

class PictureBlock {
 public:
  static constexpr std::size_t kSize = 320 * 200;

  // A block of zeros in place of the one held, if any.
  void ReserveCleared() { block_.emplace(kSize); }
  void Release() { block_.reset(); }

  // kSize while a block is held, else 0.
  std::size_t size() const { return block_ ? kSize : 0; }
  std::uint8_t* data() { return block_ ? block_->Bytes().data() : nullptr; }
  const std::uint8_t* data() const { return block_ ? block_->Bytes().data() : nullptr; }
  std::uint8_t* begin() { return data(); }
  std::uint8_t* end() { return data() + size(); }
  const std::uint8_t* begin() const { return data(); }
  const std::uint8_t* end() const { return data() + size(); }
  std::uint8_t& operator[](std::size_t i) { return data()[i]; }
  std::uint8_t operator[](std::size_t i) const { return data()[i]; }

  // The kSize bytes from `first` on, into the block held or a new one.
  template <typename Iterator>
  void assign(Iterator first, Iterator last) {
    if (!block_) {
      ReserveCleared();
    }
    std::copy(first, last, data());
  }

 private:
  std::optional<pc::ClearedBlock> block_;
};

}  // namespace quadtone
