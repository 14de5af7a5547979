// The screen as a window frame: 0x00RRGGBB pixels.
#pragma once

#include <cstdint>

#include "pc/screen.h"

namespace pc::detail {

// The screen with its palette applied, `pitch` bytes a row.
void ExpandToXrgb(const Screen& screen, std::uint32_t* out, int pitch);

}  // namespace pc::detail
