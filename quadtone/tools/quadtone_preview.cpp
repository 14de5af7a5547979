// Draws the final four-shade screen from a binary tile file and map file:
// the tile grid at the top-left corner in the greys 0, 25, 40 and 55 of
// shades 0 to 3, black elsewhere, saved as a 320x200 PNG.
// Usage: quadtone-preview TILES MAP COLUMNS ROWS OUT.png
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "command_line.h"
#include "pc/dos_file.h"
#include "pc/screen.h"
#include "shades.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: quadtone-preview TILES MAP COLUMNS ROWS OUT.png\n"
    "Draws the four-shade screen from QUADTONE's binary tile file and map file of\n"
    "COLUMNS x ROWS cells: the tile grid at the top-left corner of a 320x200 PNG.\n"
    "Exit status: 0 saved, 1 a file cannot be read or written or the map does not\n"
    "hold COLUMNS x ROWS cells, 2 wrong arguments. See quadtone-preview(1).\n";

// A grid dimension of 1 to `most` cells.
std::optional<int> Cells(std::string_view text, int most) {
  int value = 0;
  // from_chars skips no spaces and stops at the first character that is not a digit, so comparing
  // end with the end of the text rejects "40x". "-3" parses but fails the lower bound, and a
  // number too big for int sets error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > most) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  pc::dos::IgnoreFileSizeSignal();
  if (quadtone::AnswerHelpOrVersion(argc, argv, kHelp, "quadtone-preview")) {
    return 0;
  }
  const std::optional<int> column_count = argc == 6 ? Cells(argv[3], 40) : std::nullopt;
  const std::optional<int> row_count = argc == 6 ? Cells(argv[4], 25) : std::nullopt;
  if (!column_count || !row_count) {
    std::fprintf(stderr,
                 "usage: quadtone-preview TILES MAP COLUMNS ROWS OUT.png "
                 "(COLUMNS 1 to 40, ROWS 1 to 25)\n");
    return 2;
  }
  // Far more than any tile file or map QUADTONE writes.
  constexpr std::size_t kLargestInput = 65536;
  std::string error;
  const auto tiles = pc::dos::ReadAll(argv[1], kLargestInput, &error);
  if (!tiles) {
    std::fprintf(stderr, "quadtone-preview: %s: cannot read: %s\n", argv[1], error.c_str());
    return 1;
  }
  const auto map = pc::dos::ReadAll(argv[2], kLargestInput, &error);
  if (!map) {
    std::fprintf(stderr, "quadtone-preview: %s: cannot read: %s\n", argv[2], error.c_str());
    return 1;
  }
  const int columns = *column_count, rows = *row_count;
  if (map->size() != static_cast<std::size_t>(columns) * rows) {
    std::fprintf(stderr, "quadtone-preview: %s: does not hold %dx%d cells\n", argv[2], columns,
                 rows);
    return 1;
  }
  pc::Screen screen;
  for (int shade = 0; shade < 4; ++shade) {
    const std::uint8_t grey = quadtone::kShadeGreys[shade];
    screen.SetPaletteEntry(shade, {grey, grey, grey});
  }
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const std::size_t tile = (*map)[row * columns + column] * std::size_t{16};
      for (int y = 0; y < 8 && tile + 2 * y + 1 < tiles->size(); ++y) {
        const std::uint8_t low = (*tiles)[tile + 2 * y], high = (*tiles)[tile + 2 * y + 1];
        for (int x = 0; x < 8; ++x) {
          const int colour = (high >> (7 - x) & 1) * 2 + (low >> (7 - x) & 1);
          screen.SetPixel(8 * column + x, 8 * row + y, static_cast<std::uint8_t>(3 - colour));
        }
      }
    }
  }
  if (!screen.SavePng(argv[5], &error)) {
    std::fprintf(stderr, "quadtone-preview: %s: cannot write: %s\n", argv[5], error.c_str());
    return 1;
  }
  return 0;
}
