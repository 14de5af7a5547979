// Any bytes as an input script: the check, then the play at input points of
// every kind until the script is used up. The play must meet the same
// malformed line as the check, and a message must stay short, printable text.
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz_check.h"
#include "script/script.h"
#include "script/script_backend.h"

namespace {

using pc::test::FuzzRequire;

void RequireShortPrintableMessage(const pc::detail::ScriptError& error) {
  FuzzRequire(error.line >= 1, "a malformed line has a line number");
  FuzzRequire(error.message.size() <= 300, "a message quotes a short part of the line");
  for (const char c : error.message) {
    FuzzRequire(c >= 0x20 && c < 0x7F, "a message is printable ASCII");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pc::detail;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<ScriptError> checked = CheckScript(text);
  if (checked) {
    RequireShortPrintableMessage(*checked);
  }
  bool ended = false;
  ScriptPlayer player(
      TextSource(text), [&ended] { ended = true; },
      [](const ScriptEvent& event) { FuzzRequire(!event.text.empty(), "a save names a file"); });
  // A blocking read every third input point passes over any wait.
  for (long point = 0; !ended; ++point) {
    switch (point % 3) {
      case 0:
        player.ReadKeyNoWait();
        break;
      case 1:
        player.KeyPressed();
        break;
      default:
        FuzzRequire(!player.ReadKey().empty() || ended, "a blocking read gives a key");
        break;
    }
    const auto& mouse = player.Mouse();
    FuzzRequire(mouse.x >= 0 && mouse.x < 320 && mouse.y >= 0 && mouse.y < 200,
                "the pointer stays on the screen");
  }
  const std::optional<ScriptError>& played = player.Error();
  FuzzRequire(played.has_value() == checked.has_value(), "play and check agree");
  if (played) {
    FuzzRequire(played->line == checked->line && played->message == checked->message,
                "play stops at the line the check found");
  }
  return 0;
}
