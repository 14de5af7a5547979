// Text mode of the interactive PC: keys from the terminal, no screen shown
// and no mouse.
#pragma once

#include "mode_backend.h"
#include "text/terminal.h"

namespace pc::detail {

class TerminalBackend final : public ModeBackend {
 public:
  bool KeyReady() override { return terminal_.KeyReady(); }
  std::string TakeKey() override { return terminal_.TakeKey(); }
  std::string ReadKey() override;
  void WaitForInput(Clock::time_point deadline) override;
  MouseState Mouse() override { return {}; }
  void WaitForRetrace(Clock::time_point boundary) override;

 private:
  Terminal terminal_;
};

}  // namespace pc::detail
