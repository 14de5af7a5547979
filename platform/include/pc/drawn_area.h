// The pixels of the 320x200 screen that drawing touched, one bit each: what a
// window must send again.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

class DrawnArea {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;
  static constexpr int kWordsPerRow = kWidth / 64;
  using Row = std::array<std::uint64_t, kWordsPerRow>;  // bit x % 64 of word x / 64

  bool Any() const { return top_ <= bottom_; }
  // The first and the last row that hold a drawn pixel.
  int Top() const { return top_; }
  int Bottom() const { return bottom_; }
  const Row& RowAt(int y) const { return rows_[y]; }
  bool Has(int x, int y) const { return (rows_[y][x / 64] >> (x % 64) & 1) != 0; }

  // The inclusive rectangle, which lies on the screen.
  void Add(int left, int top, int right, int bottom);
  void AddAll() { Add(0, 0, kWidth - 1, kHeight - 1); }
  // A pixel on the screen.
  void AddPixel(int x, int y) {
    rows_[y][x / 64] |= std::uint64_t{1} << (x % 64);
    top_ = y < top_ ? y : top_;
    bottom_ = y > bottom_ ? y : bottom_;
  }
  // Nothing drawn.
  void Clear();

  bool operator==(const DrawnArea&) const = default;

 private:
  std::array<Row, kHeight> rows_{};
  int top_ = kHeight;
  int bottom_ = -1;
};

}  // namespace pc
