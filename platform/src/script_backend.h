// The headless PC of scripted runs: the screen in memory, every key and mouse
// event from the input script.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "backend.h"
#include "script.h"

namespace pc::detail {

// Plays a script at the program's input points. At an input point with no
// key waiting the next line is applied; `wait N` makes this and the next N-1
// input points see nothing; a blocking read applies lines until it has a key.
class ScriptPlayer {
 public:
  // `text` is a whole script that CheckScript passed; the player keeps it
  // and reads its lines as they are needed. `on_end` runs at an input point
  // after the last line; in a run it ends the program. When it returns, the
  // input point finds no key.
  ScriptPlayer(std::string text, Screen& screen, std::function<void()> on_end);
  ScriptPlayer(const ScriptPlayer&) = delete;  // the reader points into text_
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  std::string ReadKeyNoWait();
  std::string ReadKey();
  bool KeyPressed();

  const MouseState& Mouse() const { return mouse_; }

 private:
  void ApplyNext();
  void Apply(const ScriptEvent& event);
  void Save(const ScriptEvent& event);

  std::string text_;
  ScriptReader reader_;
  long waiting_ = 0;  // input points still to pass without an event
  std::optional<std::string> key_;
  MouseState mouse_;
  Screen& screen_;
  std::function<void()> on_end_;
};

class ScriptBackend final : public Backend {
 public:
  explicit ScriptBackend(std::string text);

  bool Scripted() const override { return true; }
  void EnterGraphicsMode() override { graphics_mode_ = true; }
  void EnterTextMode() override { graphics_mode_ = false; }
  std::string ReadKeyNoWait() override { return player_.ReadKeyNoWait(); }
  std::string ReadKey() override { return player_.ReadKey(); }
  bool KeyPressed() override { return player_.KeyPressed(); }
  MouseState Mouse() override { return player_.Mouse(); }
  void WaitForRetrace() override { ++frames_; }
  std::uint64_t Milliseconds() const override { return frames_ * 1000 / 70; }

 private:
  ScriptPlayer player_;
  std::uint64_t frames_ = 0;
};

}  // namespace pc::detail
