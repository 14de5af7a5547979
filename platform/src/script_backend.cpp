#include "script_backend.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace pc::detail {

ScriptPlayer::ScriptPlayer(std::string text, Screen& screen, std::function<void()> on_end)
    : text_(std::move(text)), reader_(text_), screen_(screen), on_end_(std::move(on_end)) {}

std::string ScriptPlayer::ReadKeyNoWait() {
  if (!key_) {
    // A held key blocks further lines, so KeyPressed followed by a read sees the same key, and no
    // line is applied in between.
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
  // Also drops what is left of a wait already begun.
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
  // `wait 3` sets waiting_ to 3 and this call lowers it to 2; two more calls bring it to 0, and
  // the fourth takes the next line. `wait 0` stays in the loop and moves straight on.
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
      Save(event);
      break;
  }
}

void ScriptPlayer::Save(const ScriptEvent& event) {
  std::string error;
  const bool saved = event.kind == ScriptEvent::Kind::Shot ? screen_.SavePng(event.text, &error)
                                                           : screen_.SaveDump(event.text, &error);
  if (!saved) {
    std::fprintf(stderr, "cannot write %s: %s\n", event.text.c_str(), error.c_str());
    std::exit(1);
  }
}

ScriptBackend::ScriptBackend(std::string text)
    : player_(std::move(text), screen_, [] {
        std::fflush(stdout);
        std::fputs("input script ended\n", stderr);
        std::exit(3);
      }) {}

}  // namespace pc::detail
