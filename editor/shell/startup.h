// From launch to the first pass of the main loop.
#pragma once

#include <cstdint>
#include <string_view>

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

inline constexpr std::int32_t kDefaultMapMemory = 16384;
inline constexpr std::int32_t kMaxMapMemory = 64738;

// The map memory size a command line asks for; 0 when it asks for none
// (no leading number, or one not above 0).
double RequestedMapMemory(std::string_view command_line);
// The map memory size start-up takes from a command line.
std::int32_t MapMemoryFor(std::string_view command_line);

// The text screen, the map memory, the mouse, then the editing screen.
void StartUp(EditorState& state, PcAdapter& pc, std::string_view command_line);

}  // namespace mozaiq
