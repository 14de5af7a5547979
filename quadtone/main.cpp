// QUADTONE: PCX pictures to Game Boy tiles and tile maps.
#include <iostream>
#include <string>
#include <vector>

#include "io_failure.h"
#include "pc/machine.h"
#include "pc_adapter.h"
#include "run_sequence.h"

int main(int argc, char** argv) {
  pc::Machine machine(pc::MachineOptions{
      .program = "QUADTONE",
      .window_title = "QUADTONE",
      .close_message = "QUADTONE: window closed, nothing was written",
      .close_status = 1,
  });
  const auto pc = quadtone::MakeMachineAdapter(machine);
  try {
    return quadtone::RunQuadtone(std::vector<std::string>(argv + 1, argv + argc), *pc);
  } catch (const quadtone::IoFailure& failure) {
    std::cerr << "QUADTONE: " << failure.what() << '\n';
    return 1;
  }
}
