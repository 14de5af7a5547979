#include "diagnostics.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "karvel.h"
#include "pc/dos_file.h"

namespace karvel {

namespace {

// The picture as a command names it: the file found whatever the case typed.
std::string pictureOnDisk() {
  const std::optional<std::filesystem::path> found = pc::dos::Find(gifFilename);
  return found ? found->string() : gifFilename;
}

// Two commands that give a picture a colour table of exactly `size`
// entries: its own colours first, then distinct dark blues.
std::string padCommand(unsigned size, std::string_view last_blue) {
  const std::string n = std::to_string(size);
  const std::string picture = pictureOnDisk();
  // The gradient alone has n entries, so the joined row is long enough however few colours the
  // picture has. The crop then keeps the first n: 5 own colours with n = 16 leave room for 11 from
  // the gradient.
  return "convert " + picture + " -set colorspace sRGB -unique-colors \\( -size " + n +
         "x1 gradient:'#000000'-'" + std::string(last_blue) + "' \\) +append -crop " + n +
         "x1+0+0 +repage pal.png && convert " + picture +
         " -set colorspace sRGB +dither -remap pal.png GIF87:out.gif";
}

}  // namespace

void reportError(std::string_view name, std::string_view reason) {
  consoleOut->flush();
  // A string_view need not end in a zero byte, hence the explicit lengths.
  std::fprintf(stderr, "karvel: %.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
               static_cast<int>(reason.size()), reason.data());
}

void reportHint(std::string_view text) {
  consoleOut->flush();
  std::fprintf(stderr, "karvel: hint: %.*s\n", static_cast<int>(text.size()), text.data());
}

void reportWarning(std::string_view name, std::string_view reason) {
  reportError(name, reason);
}

void reportNotGif87a(const unsigned char* signature) {
  // The signature needs six readable bytes but no terminator.
  const std::string found(reinterpret_cast<const char*>(signature), 6);
  if (found == "GIF89a") {
    reportError(gifFilename, "GIF89a picture; only GIF87a is read");
    reportHint("make a GIF87a: convert " + pictureOnDisk() + " GIF87:out.gif");
  } else {
    reportError(gifFilename, "not a GIF87a picture (it does not begin with \"GIF87a\")");
  }
}

void reportColourCount(unsigned colours) {
  reportError(gifFilename,
              std::to_string(colours) + " colours in its table; only 16 or 256 are read");
  // 5 colours are padded to 16, while 20 no longer fit there and go to 256.
  if (colours < 16) {
    reportHint("pad the colour table to 16 entries: " + padCommand(16, "#00000f"));
  } else {
    reportHint("pad the colour table to 256 entries: " + padCommand(256, "#0000ff"));
  }
}

void hintLargePicture(std::string_view output) {
  if (imageWidth <= kPictureSize && imageHeight <= kPictureSize) {
    return;
  }
  reportHint(gifFilename + ": " + std::to_string(imageWidth) + "x" + std::to_string(imageHeight) +
             " pixels; only the top-left 256x256 are converted (to scale it down: convert " +
             pictureOnDisk() + " -sample 256x256 " + std::string(output) + ")");
}

void reportPngTooLarge(int width, int height, int largest) {
  const std::string side = std::to_string(largest);
  reportError(gifFilename, std::to_string(width) + "x" + std::to_string(height) +
                               " pixels; at most " + side + "x" + side + " are read");
  reportHint("scale it down: convert " + pictureOnDisk() + " -sample 256x256 out.png");
}

void reportPngColours(int colours) {
  reportError(gifFilename,
              std::to_string(colours) + " colours in its top-left 256x256; at most 256 are read");
  reportHint("reduce them: convert " + pictureOnDisk() +
             " +dither -colors 256 PNG8:out.png (-colors 16 for a 16-colour picture)");
}

void warnIfDataEndedEarly() {
  const int rows = std::min<int>(imageHeight, kPictureSize);
  if (displayLine >= rows && !displayLineShort && std::feof(pictureFilePtr) == 0) {
    return;
  }
  reportWarning(gifFilename,
                "the picture data ends early; the pixels it does not give are "
                "converted as colour 0");
}

void warnPaletteAnswer(std::optional<long> typed, long used) {
  if (!typed) {
    reportWarning(filename,
                  "no palette number 1 to 8 was read, palette 1 is used (a word that is not "
                  "a number answers the next question)");
  } else if (*typed != used) {
    reportWarning(filename, "palette " + std::to_string(*typed) + " is not 1 to 8; palette " +
                                std::to_string(used) + " is used");
  }
}

void warnOutputNamedFromFolder() {
  const std::size_t dot = gifFilename.find('.');
  const std::size_t folderEnd = gifFilename.find_last_of("/\\");
  if (folderEnd == std::string::npos || dot > folderEnd) {
    return;
  }
  const std::size_t nameStart = filename.find_last_of("/\\");
  const bool hidden = filename[nameStart == std::string::npos ? 0 : nameStart + 1] == '.';
  reportWarning(filename, std::string(hidden ? "a hidden file: " : "") + "named from " +
                              gifFilename +
                              " up to its first '.', which is in a folder name (answer "
                              "with the name to write instead of '.')");
}

void warnBareNumberName(std::string_view answer) {
  if (numColours != 256 || answer.empty() ||
      answer.find_first_not_of("0123456789") != std::string_view::npos) {
    return;
  }
  reportWarning(filename, "named by the answer " + std::string(answer) +
                              ", which looks like a palette number; a 256-colour picture is "
                              "not asked for one");
}

}  // namespace karvel
