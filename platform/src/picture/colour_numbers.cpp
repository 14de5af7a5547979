#include "picture/colour_numbers.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace pc::png::detail {

namespace {

// Open addressing over a table four times the largest count of colours.
class NumberTable {
 public:
  static constexpr int kSlotBits = 10;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

  // The key's number, a new one when it is new; nothing when a new number
  // would reach `limit`.
  std::optional<int> Number(std::uint32_t key, int limit) {
    std::size_t slot = (key * 0x9E3779B1u) >> (32 - kSlotBits);
    while (numbers_[slot] >= 0) {
      if (keys_[slot] == key) {
        return numbers_[slot];
      }
      slot = (slot + 1) & (kSlots - 1);
    }
    if (static_cast<int>(order_.size()) >= limit) {
      return std::nullopt;
    }
    keys_[slot] = key;
    numbers_[slot] = static_cast<std::int16_t>(order_.size());
    order_.push_back(key);
    return numbers_[slot];
  }

  std::vector<std::uint32_t> TakeOrder() { return std::move(order_); }

 private:
  std::array<std::uint32_t, kSlots> keys_{};
  std::array<std::int16_t, kSlots> numbers_ = [] {
    std::array<std::int16_t, kSlots> empty;
    empty.fill(-1);
    return empty;
  }();
  std::vector<std::uint32_t> order_;
};

}  // namespace

std::optional<std::vector<std::uint32_t>> NumberByFirstAppearance(
    std::span<const std::uint32_t> keys, std::span<std::uint8_t> indices, int max_colours,
    std::optional<std::uint32_t> first) {
  assert(indices.size() == keys.size() && max_colours <= 256);
  NumberTable table;
  if (first && !table.Number(*first, max_colours)) {
    return std::nullopt;
  }
  // Neighbouring pixels mostly share their colour.
  std::uint32_t last_key = 0;
  int last_number = -1;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != last_key || last_number < 0) {
      const std::optional<int> number = table.Number(keys[i], max_colours);
      if (!number) {
        return std::nullopt;
      }
      last_key = keys[i];
      last_number = *number;
    }
    indices[i] = static_cast<std::uint8_t>(last_number);
  }
  return table.TakeOrder();
}

std::size_t CountDistinct(std::span<const std::uint32_t> keys) {
  std::vector<std::uint32_t> sorted(keys.begin(), keys.end());
  std::sort(sorted.begin(), sorted.end());
  return static_cast<std::size_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
}

}  // namespace pc::png::detail
