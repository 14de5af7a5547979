// Colours numbered in the order they first appear, for pictures that store
// no palette.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pc::png::detail {

// A pixel's colour as 0xRRGGBB, or kTransparentKey for a fully transparent
// pixel kept apart from every colour.
inline constexpr std::uint32_t kTransparentKey = 0x01000000;

// Numbers the keys: `indices[i]` becomes the number of `keys[i]`, the keys
// numbered 0, 1, ... in the order they first appear, after `first` when it
// is given. The distinct keys in number order; nothing when there are more
// than `max_colours` (at most 256), `indices` then unfinished.
std::optional<std::vector<std::uint32_t>> NumberByFirstAppearance(
    std::span<const std::uint32_t> keys, std::span<std::uint8_t> indices, int max_colours,
    std::optional<std::uint32_t> first);

std::size_t CountDistinct(std::span<const std::uint32_t> keys);

}  // namespace pc::png::detail
