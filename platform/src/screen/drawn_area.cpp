#include "pc/drawn_area.h"

#include <algorithm>

namespace pc {

void DrawnArea::Add(int left, int top, int right, int bottom) {
  Row span{};
  for (int word = left / 64; word <= right / 64; ++word) {
    const int first = std::max(left, word * 64) - word * 64;
    const int last = std::min(right, word * 64 + 63) - word * 64;
    span[word] = (~std::uint64_t{0} >> (63 - (last - first))) << first;
  }
  for (int y = top; y <= bottom; ++y) {
    for (int word = 0; word < kWordsPerRow; ++word) {
      rows_[y][word] |= span[word];
    }
  }
  top_ = std::min(top_, top);
  bottom_ = std::max(bottom_, bottom);
}

void DrawnArea::Clear() {
  for (int y = top_; y <= bottom_; ++y) {
    rows_[y] = Row{};
  }
  top_ = kHeight;
  bottom_ = -1;
}

}  // namespace pc
