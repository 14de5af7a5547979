// The interactive PC: the terminal in text mode, a window in graphics mode.
#pragma once

#include <memory>

#include "backend.h"
#include "pc/machine.h"

namespace pc::detail {

std::unique_ptr<Backend> MakeInteractiveBackend(const MachineOptions& options);

}  // namespace pc::detail
