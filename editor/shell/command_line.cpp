#include "shell/command_line.h"

#include <charconv>
#include <cstdio>

namespace mozaiq {

const std::string_view kUsageText =
    "Usage: mozaiq [--tiles FILE] [--map FILE] [--map-size WxH] [--recover] [CELLS]\n"
    "Edits 256 tiles of 8x8 pixels in four shades and a tile map built from them,\n"
    "in a 320x200 window driven by the mouse and single keys. CELLS is the size\n"
    "of the map memory in cells (default 16384, at most 64738).\n"
    "\n"
    "Keys: f file menu, m map menu, = and - next and previous tile, arrows shift\n"
    "the tile, R X Y rotate and mirror it, c x v copy, cut and paste it,\n"
    "4 6 8 2 5 scroll the map, Ctrl+Z undo, Ctrl+Y redo, Esc ends the editor.\n"
    "See mozaiq(1) for all keys.\n"
    "\n"
    "Work not saved when the editor ends is kept under $XDG_STATE_HOME/mozaiq/\n"
    "(default ~/.local/state/mozaiq/); --recover opens the newest kept session.\n"
    "\n"
    "MOZAIQ_INPUT=FILE runs without a window, every key and mouse event read\n"
    "from FILE. Exit status: 0 after Esc, 1 when no window can be opened, a file\n"
    "or a map size is refused, or unsaved work could not be kept, 2 malformed\n"
    "input script, 3 input script used up.\n"
    "\n"
    "  --tiles FILE    load a tile binary file, as \"1\" in the file menu does\n"
    "  --map FILE      load a map binary file, as \"5\" in the file menu does\n"
    "  --map-size WxH  the map's width and height in cells, before the map loads\n"
    "  --recover       start with the newest kept session\n"
    "  -h, --help      show this text\n"
    "  --version       show the version\n";

namespace {

std::optional<std::int32_t> PositiveNumber(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
    return std::nullopt;
  }
  return value;
}

std::optional<MapDims> MapSizeFrom(std::string_view text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) {
    return std::nullopt;
  }
  const auto width = PositiveNumber(text.substr(0, x));
  const auto height = PositiveNumber(text.substr(x + 1));
  if (!width || !height) {
    return std::nullopt;
  }
  return MapDims{*width, *height};
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(std::span<char* const> arguments, std::string* where,
                                            std::string* error) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view word = arguments[i];
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 == arguments.size()) {
        *where = word;
        *error = "needs a value";
        return std::nullopt;
      }
      return std::string(arguments[++i]);
    };
    if (word == "-h" || word == "--help") {
      line.help = true;
    } else if (word == "--version") {
      line.version = true;
    } else if (word == "--recover") {
      line.recover = true;
    } else if (word == "--tiles" || word == "--map" || word == "--map-size") {
      const auto text = value();
      if (!text) {
        return std::nullopt;
      }
      if (word == "--tiles") {
        line.tile_file = *text;
      } else if (word == "--map") {
        line.map_file = *text;
      } else {
        line.map_size = MapSizeFrom(*text);
        line.map_size_text = *text;
        if (!line.map_size) {
          *where = *text;
          *error = "not a map size: give WIDTHxHEIGHT, both above 0 (--map-size 20x18)";
          return std::nullopt;
        }
      }
    } else {
      line.map_memory_text += (line.map_memory_text.empty() ? "" : " ") + std::string(word);
    }
  }
  return line;
}

bool AnswerHelpOrVersion(const CommandLine& command_line) {
  if (command_line.help) {
    std::fwrite(kUsageText.data(), 1, kUsageText.size(), stdout);
    return true;
  }
  if (command_line.version) {
    std::printf("mozaiq %.*s\n", static_cast<int>(kVersion.size()), kVersion.data());
    return true;
  }
  return false;
}

}  // namespace mozaiq
