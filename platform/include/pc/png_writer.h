// Encodes 8-bit RGB pictures as PNG through libpng.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pc {

// The PNG of a width x height RGB picture, rows top to bottom; empty with
// `error` set when libpng fails.
std::vector<std::uint8_t> EncodePngRgb(int width, int height, std::span<const std::uint8_t> rgb,
                                       std::string* error);

}  // namespace pc
