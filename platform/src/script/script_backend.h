// The headless PC of scripted runs: the screen in memory, every key and mouse
// event from the input script.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "backend.h"
#include "pc/dos_file.h"
#include "script/script.h"

namespace pc::detail {

// Plays a script at the program's input points. At an input point with no
// key waiting the next line is applied; `wait N` makes this and the next N-1
// input points see nothing; a blocking read applies lines until it has a key.
class ScriptPlayer {
 public:
  // `source` gives a script that CheckScript passed; its lines are read as
  // they are needed. `on_end` runs at an input point after the last line (or
  // a malformed one, which Error() then describes); in a run it ends the
  // program. When it returns, the input point finds no key. `on_save` runs
  // for a `shot` or `dump` line.
  ScriptPlayer(ScriptSource source, std::function<void()> on_end,
               std::function<void(const ScriptEvent&)> on_save);

  std::string ReadKeyNoWait();
  std::string ReadKey();
  bool KeyPressed();

  const MouseState& Mouse() const { return mouse_; }
  const std::optional<ScriptError>& Error() const { return reader_.Error(); }

 private:
  void ApplyNext();
  void Apply(const ScriptEvent& event);

  ScriptReader reader_;
  long waiting_ = 0;  // input points still to pass without an event
  std::optional<std::string> key_;
  MouseState mouse_;
  std::function<void()> on_end_;
  std::function<void(const ScriptEvent&)> on_save_;
};

// A source over an open file; a read error ends it early, which the
// file's Failed() then tells.
ScriptSource FileSource(pc::dos::InputFile& file);

// Ends the run with status 2 for the script `name`: one that cannot be read
// ("cannot read input script NAME: reason"), or its malformed line
// ("NAME:LINE: reason").
[[noreturn]] void StopUnreadableScript(std::string_view name, std::string_view reason);
[[noreturn]] void StopMalformedScript(std::string_view name, const ScriptError& error);

class ScriptBackend final : public Backend {
 public:
  // Plays the script `name`, open in `file` at its start, which CheckScript
  // passed.
  ScriptBackend(std::string name, pc::dos::InputFile file);

  bool Scripted() const override { return true; }
  void EnterGraphicsMode() override { graphics_mode_ = true; }
  void EnterTextMode() override { graphics_mode_ = false; }
  void CheckDisplay() override {}
  std::string ReadKeyNoWait() override { return player_.ReadKeyNoWait(); }
  std::string ReadKey() override { return player_.ReadKey(); }
  bool KeyPressed() override { return player_.KeyPressed(); }
  MouseState Mouse() override { return player_.Mouse(); }
  void WaitForRetrace() override { ++frames_; }
  std::uint64_t Milliseconds() const override { return frames_ * 1000 / 70; }
  void NextChangeAt(std::uint64_t) override {}

 private:
  [[noreturn]] void End();
  void Save(const ScriptEvent& event);

  std::string name_;
  pc::dos::InputFile file_;
  ScriptPlayer player_;
  std::uint64_t frames_ = 0;
};

}  // namespace pc::detail
