// Numbers as the editor prints them in graphics mode.
#pragma once

#include <cstdint>
#include <string>

namespace mozaiq {

// The decimal digits of the value without its sign, padded with leading
// zeros to width; only the last width digits of a longer number are kept.
std::string PaddedNumber(std::int64_t value, int width);

}  // namespace mozaiq
