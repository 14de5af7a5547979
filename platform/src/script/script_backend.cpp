#include "script/script_backend.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace pc::detail {

ScriptPlayer::ScriptPlayer(ScriptSource source, std::function<void()> on_end,
                           std::function<void(const ScriptEvent&)> on_save)
    : reader_(std::move(source)), on_end_(std::move(on_end)), on_save_(std::move(on_save)) {}

std::string ScriptPlayer::ReadKeyNoWait() {
  if (!key_) {
    ApplyNext();
  }
  std::string key = key_.value_or(std::string());
  key_.reset();
  return key;
}

bool ScriptPlayer::KeyPressed() {
  if (!key_) {
    ApplyNext();
  }
  return key_.has_value();
}

// A blocking read passes over waits: it applies lines until it has a key.
std::string ScriptPlayer::ReadKey() {
  waiting_ = 0;
  while (!key_) {
    const std::optional<ScriptEvent> event = reader_.Next();
    if (!event) {
      on_end_();
      return std::string();
    }
    if (event->kind != ScriptEvent::Kind::Wait) {
      Apply(*event);
    }
  }
  return std::exchange(key_, std::nullopt).value();
}

void ScriptPlayer::ApplyNext() {
  while (waiting_ == 0) {
    const std::optional<ScriptEvent> event = reader_.Next();
    if (!event) {
      on_end_();
      return;
    }
    Apply(*event);
    if (event->kind != ScriptEvent::Kind::Wait) {
      return;
    }
  }
  --waiting_;
}

void ScriptPlayer::Apply(const ScriptEvent& event) {
  switch (event.kind) {
    case ScriptEvent::Kind::Key:
      key_ = event.text;
      break;
    case ScriptEvent::Kind::Mouse:
      mouse_.x = event.x;
      mouse_.y = event.y;
      break;
    case ScriptEvent::Kind::Button:
      (event.button == ScriptEvent::Button::Left ? mouse_.left : mouse_.right) = event.down;
      break;
    case ScriptEvent::Kind::Wait:
      waiting_ = event.count;
      break;
    case ScriptEvent::Kind::Shot:
    case ScriptEvent::Kind::Dump:
      on_save_(event);
      break;
  }
}

ScriptSource FileSource(pc::dos::InputFile& file) {
  return [&file](std::span<char> out) {
    return file.Read(std::span(reinterpret_cast<std::uint8_t*>(out.data()), out.size()));
  };
}

namespace {

[[noreturn]] void StopScript(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(2);
}

}  // namespace

void StopUnreadableScript(std::string_view name, std::string_view reason) {
  StopScript("cannot read input script " + std::string(name) + ": " + std::string(reason));
}

void StopMalformedScript(std::string_view name, const ScriptError& error) {
  StopScript(std::string(name) + ":" + std::to_string(error.line) + ": " + error.message);
}

// No window ever shows the screen, so it records no changes.
ScriptBackend::ScriptBackend(std::string name, pc::dos::InputFile file)
    : Backend(ChangeRecord::kNone),
      name_(std::move(name)),
      file_(std::move(file)),
      player_(
          FileSource(file_), [this] { End(); }, [this](const ScriptEvent& event) { Save(event); }) {
}

// The script used up: "input script ended", status 3. A script that changed
// after it was checked, or could not be read, stops as a failed check does.
void ScriptBackend::End() {
  if (file_.Failed()) {
    StopUnreadableScript(name_, std::strerror(EIO));
  }
  if (player_.Error()) {
    StopMalformedScript(name_, *player_.Error());
  }
  std::fflush(stdout);
  std::fputs("input script ended\n", stderr);
  std::exit(3);
}

void ScriptBackend::Save(const ScriptEvent& event) {
  std::string error;
  const bool saved = event.kind == ScriptEvent::Kind::Shot ? screen_.SavePng(event.text, &error)
                                                           : screen_.SaveDump(event.text, &error);
  if (!saved) {
    std::fprintf(stderr, "cannot write %s: %s\n", event.text.c_str(), error.c_str());
    std::exit(1);
  }
}

}  // namespace pc::detail
