// karvel-preview MAP SET COL OUT.png: the picture an SNES would show.
#include <iostream>
#include <string_view>

#include "command_line.h"
#include "pc/dos_file.h"
#include "pc/png_writer.h"
#include "snes_preview.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: karvel-preview MAP SET COL OUT.png\n"
    "Rebuilds the 256x256 picture an SNES shows from KARVEL's screen map,\n"
    "tile set and colour palette, and saves it as a PNG.\n"
    "Exit status: 0 saved, 1 a file cannot be read or written or does not fit\n"
    "the others, 2 wrong arguments. See karvel-preview(1).\n";

}  // namespace

int main(int argc, char** argv) {
  pc::dos::IgnoreFileSizeSignal();
  if (karvel::answerHelpOrVersion(argc, argv, kUsage, "karvel-preview")) {
    return 0;
  }
  if (argc != 5) {
    std::cerr << "usage: karvel-preview MAP SET COL OUT.png\n";
    return 2;
  }
  // No KARVEL output is longer than a full tile set.
  constexpr std::size_t kLargestInput = 65536;
  std::vector<std::uint8_t> files[3];
  std::string error;
  for (int i = 0; i < 3; ++i) {
    std::optional<std::vector<std::uint8_t>> bytes =
        pc::dos::ReadAll(argv[1 + i], kLargestInput, &error);
    if (!bytes) {
      std::cerr << "karvel-preview: " << argv[1 + i] << ": cannot read: " << error << "\n";
      return 1;
    }
    files[i] = std::move(*bytes);
  }
  const auto rgb = snes_preview::rebuildPicture(files[0], files[1], files[2], error);
  if (!rgb) {
    std::cerr << "karvel-preview: " << error << "\n";
    return 1;
  }
  const std::vector<std::uint8_t> png =
      pc::EncodePngRgb(snes_preview::kSide, snes_preview::kSide, *rgb, &error);
  if (png.empty() || !pc::dos::WriteAll(argv[4], png, &error)) {
    std::cerr << "karvel-preview: " << argv[4] << ": cannot write: " << error << "\n";
    return 1;
  }
  return 0;
}
