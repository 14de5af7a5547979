// A tiny program on the platform for the window test: it logs every key and
// every change of the mouse state it receives, one line each, on standard
// output. "window" runs in graphics mode until the key q; each key d draws a
// green column from (100 + n, 20) to (100 + n, 40), n counting the d keys
// before it. "text" reads one key in text mode. Last it says whether SDL2
// got loaded.
#include <fstream>
#include <string>
#include <string_view>

#include "pc/machine.h"

namespace {

std::string KeyLine(std::string_view key) {
  std::string line = "key";
  for (const char c : key) {
    line += " " + std::to_string(static_cast<unsigned char>(c));
  }
  return line;
}

std::string MouseLine(const pc::MouseRegisters& mouse) {
  return "mouse " + std::to_string(mouse.cx) + " " + std::to_string(mouse.dx) + " " +
         std::to_string(mouse.bx);
}

std::string SdlLine() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find("/libSDL2") != std::string::npos) {
      return "libSDL2 loaded";
    }
  }
  return "libSDL2 not loaded";
}

void DrawMarks(pc::Screen& screen) {
  for (int y = 0; y < 10; ++y) {
    screen.Line(0, y, 9, y, 4);
  }
  screen.PrintText(2, 2, "PROBE", 15);
}

int RunWindow(pc::Machine& machine) {
  machine.SetGraphicsMode();
  DrawMarks(machine.Display());
  pc::MouseRegisters reset;
  machine.MouseCall(reset);
  machine.PrintLine("reset " + std::to_string(reset.ax));
  pc::MouseRegisters last{.ax = 3, .bx = 0xFFFF};
  int columns = 0;
  for (;;) {
    const std::string key = machine.ReadKeyNoWait();
    if (key == "d") {
      machine.Display().Line(100 + columns, 20, 100 + columns, 40, 2);
      ++columns;
    }
    if (!key.empty()) {
      machine.PrintLine(KeyLine(key));
      if (key == "q") {
        machine.PrintLine(SdlLine());
        return 0;
      }
    }
    pc::MouseRegisters mouse{.ax = 3};
    machine.MouseCall(mouse);
    if (mouse.bx != last.bx || mouse.cx != last.cx || mouse.dx != last.dx) {
      machine.PrintLine(MouseLine(mouse));
      last = mouse;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "window";
  pc::Machine machine(pc::MachineOptions{.program = "PROBE",
                                         .window_title = "window probe",
                                         .close_message = "probe window closed",
                                         .close_status = 4});
  if (mode == "text") {
    machine.PrintLine(KeyLine(machine.ReadKey()));
    machine.PrintLine(SdlLine());
    return 0;
  }
  return RunWindow(machine);
}
