// The run sequence: options, buffers, the GIF name, then the stages in order.
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "command_line.h"
#include "console.h"
#include "decoder.h"
#include "diagnostics.h"
#include "karvel.h"
#include "pc/dos_file.h"
#include "pc/png_picture.h"

namespace karvel {

std::int16_t screenRequired = 1;
std::int16_t coloursRequired = 1;
std::int16_t tilesRequired = 1;
std::int16_t flipOptimise = 1;

std::string gifFilename;
std::string filename;
std::FILE* pictureFilePtr = nullptr;
std::optional<pc::dos::FileIdentity> pictureIdentity;

Buffer displayImage;
Buffer tileData;
Buffer h_flippedData;
Buffer v_flippedData;
Buffer hv_flippedData;

std::uint16_t numColours = 0;
std::uint32_t bytesPerChar = 0;
Buffer red;
Buffer green;
Buffer blue;

std::uint16_t leftOffset = 0;
std::uint16_t topOffset = 0;
std::uint16_t imageWidth = 0;
std::uint16_t imageHeight = 0;
std::int16_t displayLine = 0;
bool displayLineShort = false;

std::array<std::int16_t, kMapCells> mapData{};
std::array<std::array<std::uint8_t, 2>, kMapCells> optimisedFlipData{};
std::array<std::uint16_t, kMapCells> optimisedMapData{};

std::deque<std::string> commandLineAnswers;
std::istream* consoleIn = &std::cin;
std::ostream* consoleOut = &std::cout;
bool errorReported = false;

void BlockRelease::operator()(std::uint8_t* block) const {
  if (mappedSize != 0) {
    munmap(block, mappedSize);
  } else {
    std::free(block);
  }
}

Buffer reserveBlock(std::size_t size) {
  return Buffer(static_cast<std::uint8_t*>(std::malloc(size)));
}

Buffer reserveClearedBlock(std::size_t size) {
  void* const block =
      mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) {
    return nullptr;
  }
  return Buffer(static_cast<std::uint8_t*>(block), BlockRelease{size});
}

namespace {

// Only the first two characters count, so "-screen" acts as "-s". Short words are fine: an empty
// one fails on its terminator before word[1] is read.
bool startsWith(const char* word, const char* option) {
  return word[0] == option[0] && word[1] == option[1];
}

// A name without a '.' is NAME.GIF, or NAME.PNG when only that exists.
void completePictureName(std::string& name) {
  const std::string typed = name;
  setExtension(name, ".GIF", 0);
  if (name != typed && !pc::dos::Exists(name) && pc::dos::Exists(typed + ".PNG")) {
    name = typed + ".PNG";
  }
}

// Asks for the GIF file and completes its name; false when there is none.
bool askGifFilename() {
  std::optional<std::string> word = askWord("GIF filename >");
  if (!word) {
    printError("Error: input ended before a GIF file name was given\n");
    reportError("standard input", "ended before a GIF file name was given");
    return false;
  }
  gifFilename = *word;
  completePictureName(gifFilename);
  if (gifFilename.size() > kMaxNameLength) {
    printError("Error: GIF file name longer than 255 characters\n");
    reportError(gifFilename, "file name longer than 255 characters");
    return false;
  }
  return true;
}

void convertPicture() {
  if (!askGifFilename()) {
    return;
  }
  pc::dos::InputFile picture(gifFilename);
  if (!picture.IsOpen()) {
    printError("ERROR : cannot open .GIF file\n");
    reportError(gifFilename, picture.Error());
    return;
  }
  pictureIdentity = picture.Identity();
  if (pc::png::StartsWithSignature(picture)) {
    if (readPngPicture(picture) == 0) {
      return;
    }
  } else {
    pictureFilePtr = picture.Get();
    if (readHeaderInformation() == 0) {
      pictureFilePtr = nullptr;
      return;
    }
    // The decoder's status is not looked at: whatever reached displayImage
    // is converted, a damaged or cut-off picture included.
    decoder(imageWidth);
    warnIfDataEndedEarly();
    pictureFilePtr = nullptr;
  }
  picture = pc::dos::InputFile();
  generateSNESData();
  optimiseMap();
  writeFileData();
}

}  // namespace

void resetState() {
  screenRequired = coloursRequired = tilesRequired = flipOptimise = 1;
  gifFilename.clear();
  filename.clear();
  pictureFilePtr = nullptr;
  pictureIdentity.reset();
  releaseBuffers();
  numColours = 0;
  bytesPerChar = 0;
  leftOffset = topOffset = imageWidth = imageHeight = 0;
  displayLine = 0;
  displayLineShort = false;
  mapData.fill(0);
  optimisedFlipData.fill({0, 0});
  optimisedMapData.fill(0);
  commandLineAnswers.clear();
  errorReported = false;
}

void scanOptions(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    const char* word = argv[i];
    if (startsWith(word, "-s")) {
      screenRequired = 0;
    } else if (startsWith(word, "-c")) {
      coloursRequired = 0;
    } else if (startsWith(word, "-t")) {
      tilesRequired = 0;
    } else if (startsWith(word, "-f")) {
      flipOptimise = 0;
    } else if (i > 0 && word[0] != '-' && word[0] != '\0') {
      commandLineAnswers.emplace_back(word);
    }
  }
}

bool reserveBuffers() {
  displayImage = reserveClearedBlock(kBufferSize);
  if (!displayImage) {
    printError("Error: allocating displayImage memory\n");
    reportError("displayImage", "cannot allocate 65536 bytes");
    return false;
  }
  tileData = reserveBlock(kBufferSize);
  h_flippedData = reserveBlock(kBufferSize);
  v_flippedData = reserveBlock(kBufferSize);
  hv_flippedData = reserveBlock(kBufferSize);
  if (!tileData || !h_flippedData || !v_flippedData || !hv_flippedData) {
    printError("Error: allocating tileData memory\n");
    reportError("tileData", "cannot allocate 4 blocks of 65536 bytes");
    return false;
  }
  return true;
}

void releaseBuffers() {
  red.reset();
  green.reset();
  blue.reset();
  tileData.reset();
  h_flippedData.reset();
  v_flippedData.reset();
  hv_flippedData.reset();
  displayImage.reset();
}

void setExtension(std::string& name, std::string_view extension, std::int16_t replace) {
  // The search finds the first dot: with `replace` set and ".MAP", "a.b.gif" becomes "a.MAP".
  const std::size_t dot = name.find('.');
  if (dot != std::string::npos && replace == 0) {
    return;
  }
  // Without a dot, find gives npos, which min turns into the length, so nothing is erased and the
  // extension is simply added.
  name.erase(std::min(dot, name.size()));
  name += extension;
}

int main(int argc, char** argv) {
  resetState();
  scanOptions(argc, argv);
  if (screenRequired == 0 && coloursRequired == 0 && tilesRequired == 0) {
    return 0;
  }
  if (reserveBuffers()) {
    print("\nKARVEL    Version " + std::string(kVersion) + "   23/11/93\n\n");
    convertPicture();
  }
  releaseBuffers();
  consoleOut->flush();
  return errorReported ? 1 : 0;
}

}  // namespace karvel
