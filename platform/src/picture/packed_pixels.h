// Rows of 1, 2 or 4 bits a pixel spread to one byte a pixel.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc::png::detail {

// The first `count` pixels of `packed`, `bits` a pixel from the high bits
// of each byte, into `out`.
void UnpackRow(const std::uint8_t* packed, int bits, std::size_t count, std::uint8_t* out);

}  // namespace pc::png::detail
