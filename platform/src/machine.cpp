// The Machine the programs talk to: console output here, everything else in
// the backend chosen at start-up.
#include "pc/machine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend.h"
#include "interactive_backend.h"
#include "pc/dos_file.h"
#include "script/script_backend.h"
#include "stop_signals.h"
#include "text/console.h"

namespace pc {

namespace {

constexpr std::uint16_t kMousePresent = 0xFFFF;
constexpr std::uint16_t kMouseButtons = 2;

// Built on first use and shared by all Machine objects, so text output has a single state.
detail::Console& TheConsole() {
  static detail::Console console;
  return console;
}

// The script is read twice, a piece at a time: checked whole, then played
// from its start. A pipe is first copied to a temporary file.
std::unique_ptr<Backend> ScriptBackendFor(const char* name) {
  dos::InputFile file(name);
  if (!file.IsOpen() || !file.MakeRewindable()) {
    detail::StopUnreadableScript(name, file.Error());
  }
  const std::optional<detail::ScriptError> bad = detail::CheckScript(detail::FileSource(file));
  // A read error is looked at before the check's result, because a script cut short by a failed
  // read could be reported as malformed when the real trouble is the file.
  if (file.Failed()) {
    detail::StopUnreadableScript(name, std::strerror(EIO));
  }
  // The check has moved the file position, and playing must begin at the first byte.
  if (!file.Seek(0, SEEK_SET)) {
    detail::StopUnreadableScript(name, std::strerror(errno));
  }
  if (bad) {
    detail::StopMalformedScript(name, *bad);
  }
  // The backend takes over the open file, so the script is played from the same file that was
  // checked.
  return std::make_unique<detail::ScriptBackend>(name, std::move(file));
}

}  // namespace

Machine::Machine(const MachineOptions& options) : before_stop_(options.before_stop) {
  if (before_stop_) {
    detail::HoldStopSignals();
  }
  const std::string variable = options.program + "_INPUT";
  const char* script = std::getenv(variable.c_str());
  if (script != nullptr && *script != '\0') {
    backend_ = ScriptBackendFor(script);
  } else {
    backend_ = detail::MakeInteractiveBackend(options);
  }
}

Machine::~Machine() {
  TheConsole().Flush();
}

bool Machine::Scripted() const {
  return backend_->Scripted();
}
bool Machine::ConsoleIsTerminal() const {
  return TheConsole().IsTerminal();
}

void Machine::ClearText() {
  TheConsole().Clear();
}
void Machine::Print(std::string_view text) {
  TheConsole().Print(text);
}

void Machine::PrintLine(std::string_view text) {
  TheConsole().Print(text);
  TheConsole().Print("\n");
}

void Machine::SetTextCursor(int row, int column) {
  TheConsole().SetCursor(row, column);
}

void Machine::SetCursorShape(int start_line, int end_line) {
  TheConsole().SetCursorShape(start_line, end_line);
}

void Machine::SetGraphicsMode() {
  // Pending text goes out before the mode changes. The screen is cleared and given the default
  // palette before the backend enters graphics mode, because the interactive backend presents the
  // whole screen on entry and would otherwise show the old picture.
  TheConsole().Flush();
  Display().Clear();
  Display().LoadPalette(DefaultVgaPalette());
  backend_->EnterGraphicsMode();
}

void Machine::CheckDisplay() {
  TheConsole().Flush();
  backend_->CheckDisplay();
}

void Machine::SetTextMode() {
  backend_->EnterTextMode();
}
bool Machine::InGraphicsMode() const {
  return backend_->InGraphicsMode();
}
Screen& Machine::Display() {
  return backend_->Display();
}

void Machine::SetWindowTitle(std::string_view title) {
  backend_->SetWindowTitle(std::string(title));
}

void Machine::StopIfSignalled() {
  if (!before_stop_) {
    return;
  }
  const int signal_number = detail::HeldStopSignal();
  if (signal_number != 0) {
    TheConsole().Flush();
    before_stop_();
    detail::EndByStopSignal(signal_number);
  }
}

std::string Machine::ReadKeyNoWait() {
  StopIfSignalled();
  TheConsole().Flush();
  return backend_->ReadKeyNoWait();
}

std::string Machine::ReadKey() {
  StopIfSignalled();
  TheConsole().Flush();
  return backend_->ReadKey();
}

bool Machine::KeyPressed() {
  StopIfSignalled();
  TheConsole().Flush();
  return backend_->KeyPressed();
}

// The value in ax picks the function: 0 reports a mouse with two buttons, 3 reads its state. Any
// other value leaves the registers as they were.
void Machine::MouseCall(MouseRegisters& registers) {
  switch (registers.ax) {
    case 0:
      registers.ax = kMousePresent;
      registers.bx = kMouseButtons;
      break;
    case 3: {
      const MouseState mouse = backend_->Mouse();
      // Bit 0 is the left button and bit 1 the right, so both held together give 3.
      registers.bx = static_cast<std::uint16_t>((mouse.left ? 1 : 0) | (mouse.right ? 2 : 0));
      registers.cx = static_cast<std::uint16_t>(mouse.x);
      registers.dx = static_cast<std::uint16_t>(mouse.y);
      break;
    }
    default:
      break;
  }
}

void Machine::WaitForRetrace() {
  StopIfSignalled();
  TheConsole().Flush();
  backend_->WaitForRetrace();
}

std::uint64_t Machine::Milliseconds() const {
  return backend_->Milliseconds();
}

void Machine::NextChangeAt(std::uint64_t milliseconds) {
  backend_->NextChangeAt(milliseconds);
}

}  // namespace pc
