// The three outputs: SNES screen map (.MAP), palette (.COL) and tile set
// (.SET), each asked for by name and written whole or not at all.
#include <algorithm>
#include <vector>

#include "console.h"
#include "diagnostics.h"
#include "karvel.h"
#include "pc/dos_file.h"
#include "snes_map_entry.h"

namespace karvel {

namespace {

using Bytes = std::vector<std::uint8_t>;

enum class Naming { kNamed, kRefused, kInputEnded };

// Asks for an output name and completes it in `filename`: a word beginning
// with '.' takes the GIF name with the extension in place of its own.
Naming nameOutput(std::string_view prompt, std::string_view extension) {
  std::optional<std::string> word = askWord(prompt);
  if (!word) {
    printError("Error: input ended before a " + std::string(extension.substr(1)) +
               " file name was given\n");
    reportError("standard input",
                "ended before a " + std::string(extension.substr(1)) + " file name was given");
    return Naming::kInputEnded;
  }
  if (word->front() == '.') {
    filename = gifFilename;
    setExtension(filename, extension, 1);
  } else {
    filename = *word;
    setExtension(filename, extension, 0);
  }
  if (filename.size() > kMaxNameLength) {
    printError("Error: " + std::string(extension.substr(1)) +
               " file name longer than 255 characters\n");
    reportError(filename, "file name longer than 255 characters");
    return Naming::kRefused;
  }
  if (word->front() == '.') {
    warnOutputNamedFromFolder();
  } else if (extension != ".MAP") {
    warnBareNumberName(*word);
  }
  return Naming::kNamed;
}

// Opens `filename` for writing, as "wb" would, but never over the picture
// itself by whatever name. The outputs are made again from the picture in a
// moment, so they are not flushed to disk one by one.
std::unique_ptr<pc::dos::SafeWriter> openOutput(std::string_view lineEnd) {
  auto dataFilePtr = std::make_unique<pc::dos::SafeWriter>(filename, pc::dos::Durability::kAtomic);
  if (!dataFilePtr->Ok()) {
    printError("Error: cannot open file " + filename + std::string(lineEnd));
    reportError(filename, dataFilePtr->Error());
    return nullptr;
  }
  if (pictureIdentity && dataFilePtr->Identity() == pictureIdentity) {
    printError("Error: cannot open file " + filename + std::string(lineEnd));
    reportError(filename, "is the GIF picture " + gifFilename);
    return nullptr;
  }
  return dataFilePtr;
}

void finishOutput(pc::dos::SafeWriter& dataFile, const Bytes& bytes, std::string_view report,
                  std::string_view lineEnd) {
  dataFile.Write(bytes);
  if (dataFile.Commit()) {
    print(std::string(report) + filename + std::string(lineEnd));
  } else {
    printError("Error: cannot write " + filename + ": " + dataFile.Error() + std::string(lineEnd));
    reportError(filename, "cannot write: " + dataFile.Error());
  }
}

void appendWord(Bytes& bytes, unsigned word) {
  bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

// The palette number typed, clamped to 1..8 (1 when no number can be read),
// less one.
unsigned askPaletteNumber() {
  const std::optional<long> typed = askNumber("Palette (1..8) >");
  const long palette = std::clamp(typed.value_or(1), 1L, 8L);
  warnPaletteAnswer(typed, palette);
  return static_cast<unsigned>(palette - 1);
}

bool writeScreenMap() {
  const Naming naming = nameOutput("\nMAP Filename >", ".MAP");
  if (naming != Naming::kNamed) {
    return naming == Naming::kRefused;
  }
  std::unique_ptr<pc::dos::SafeWriter> dataFilePtr = openOutput("\n\n");
  if (!dataFilePtr) {
    return true;
  }
  const unsigned palette = numColours == 16 ? askPaletteNumber() : 0;
  Bytes bytes;
  for (int i = 0; i < kMapCells; ++i) {
    unsigned entry = optimisedMapData[i] | palette << snes::kPaletteShift;
    if (optimisedFlipData[i][kVFlip] != 0) {
      entry |= snes::kHorizontalFlip;
    }
    if (optimisedFlipData[i][kHFlip] != 0) {
      entry |= snes::kVerticalFlip;
    }
    appendWord(bytes, entry);
  }
  finishOutput(*dataFilePtr, bytes, "Screen tile map written to file ", "\n\n");
  return true;
}

bool writeColourPalette() {
  const Naming naming = nameOutput("COL Filename >", ".COL");
  if (naming != Naming::kNamed) {
    return naming == Naming::kRefused;
  }
  if (!red) {
    printError("Error: cannot write " + filename + ": " + gifFilename +
               " has no global colour table\n\n");
    reportError(filename, "not written: " + gifFilename + " has no global colour table");
    return true;
  }
  std::unique_ptr<pc::dos::SafeWriter> dataFilePtr = openOutput("\n\n");
  if (!dataFilePtr) {
    return true;
  }
  Bytes bytes;
  for (int i = 0; i < numColours; ++i) {
    appendWord(bytes, (red[i] >> 3) | (green[i] >> 3) << 5 | (blue[i] >> 3) << 10);
  }
  finishOutput(*dataFilePtr, bytes, "Colour palette data written to file ", "\n");
  return true;
}

void writeTileSet() {
  if (nameOutput("\nSET Filename >", ".SET") != Naming::kNamed) {
    return;
  }
  std::unique_ptr<pc::dos::SafeWriter> dataFilePtr = openOutput("\n");
  if (!dataFilePtr) {
    return;
  }
  Bytes bytes;
  for (int k = 0; k < kMapCells; ++k) {
    if (mapData[k] == k) {
      const std::uint8_t* tile = &tileData[k * bytesPerChar];
      bytes.insert(bytes.end(), tile, tile + bytesPerChar);
    }
  }
  finishOutput(*dataFilePtr, bytes, "Tile set data written to file ", "\n");
}

}  // namespace

void writeFileData() {
  if (screenRequired == 1 && !writeScreenMap()) {
    return;
  }
  if (coloursRequired == 1 && !writeColourPalette()) {
    return;
  }
  if (tilesRequired == 1) {
    writeTileSet();
  }
}

}  // namespace karvel
