/*
 * Writes errors and hints to stderr, flushing consoleOut first so that earlier output appears
 * before them. The hints hold convert commands for the user to run, naming the picture as it is
 * found on disk. Nothing here sets errorReported or stops the run; that is left to the caller.
 */
#include "diagnostics.h"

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

void hintLargePicture() {
  // One side over the limit is enough for the hint, as with 300x100.
  if (imageWidth <= kPictureSize && imageHeight <= kPictureSize) {
    return;
  }
  reportHint(gifFilename + ": " + std::to_string(imageWidth) + "x" + std::to_string(imageHeight) +
             " pixels; only the top-left 256x256 are converted (to scale it down: convert " +
             pictureOnDisk() + " -sample 256x256 GIF87:out.gif)");
}

}  // namespace karvel
