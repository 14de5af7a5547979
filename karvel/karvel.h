// Module MAIN of KARVEL: the state every stage reads and writes, and the
// stages of one run, in the order main calls them.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pc/dos_file.h"

namespace karvel {

inline constexpr std::size_t kBufferSize = 65536;  // 1024 tiles of 64 bytes
inline constexpr int kPictureSize = 256;           // pixels a side
inline constexpr int kMapSide = 32;                // tiles a side
inline constexpr int kMapCells = kMapSide * kMapSide;
inline constexpr std::size_t kMaxNameLength = 255;

// Gives a block back: to the system when it was mapped from it, else to the
// heap.
struct BlockRelease {
  std::size_t mappedSize = 0;  // 0 for a block from the heap
  void operator()(std::uint8_t* block) const;
};
using Buffer = std::unique_ptr<std::uint8_t[], BlockRelease>;

// Settings: 1 = on, cleared by "-s", "-c", "-t", "-f".
extern std::int16_t screenRequired;
extern std::int16_t coloursRequired;
extern std::int16_t tilesRequired;
extern std::int16_t flipOptimise;

extern std::string gifFilename;  // the GIF file as opened
extern std::string filename;     // the output file being written
extern std::FILE* pictureFilePtr;
// The picture's file, so that no output replaces it by whatever name.
extern std::optional<pc::dos::FileIdentity> pictureIdentity;

extern Buffer displayImage;  // 256 rows of 256 colour indices
extern Buffer tileData;
extern Buffer h_flippedData;   // every tile mirrored top-to-bottom
extern Buffer v_flippedData;   // every tile mirrored left-to-right
extern Buffer hv_flippedData;  // every tile mirrored both ways

extern std::uint16_t numColours;    // 16 or 256
extern std::uint32_t bytesPerChar;  // 32 or 64
extern Buffer red;                  // the global colour table, when the file has one
extern Buffer green;
extern Buffer blue;

extern std::uint16_t leftOffset;
extern std::uint16_t topOffset;
extern std::uint16_t imageWidth;
extern std::uint16_t imageHeight;
extern std::int16_t displayLine;  // next row of displayImage to fill
// A row reached displayImage with fewer pixels than it converts.
extern bool displayLineShort;

// The two mirror flags of a map cell, by their index in optimisedFlipData. As
// in h_flippedData and v_flippedData, h is mirrored about the horizontal axis
// (top to bottom) and v about the vertical axis (left to right).
inline constexpr std::size_t kHFlip = 0;
inline constexpr std::size_t kVFlip = 1;

// Map cell i: the tile that draws it, its two mirror flags and its tile
// number in the tile set file.
extern std::array<std::int16_t, kMapCells> mapData;
extern std::array<std::array<std::uint8_t, 2>, kMapCells> optimisedFlipData;
extern std::array<std::uint16_t, kMapCells> optimisedMapData;

// Prompts and messages go to consoleOut, answers come from
// commandLineAnswers (the words of the command line that are not options)
// and then from consoleIn.
extern std::deque<std::string> commandLineAnswers;
extern std::istream* consoleIn;
extern std::ostream* consoleOut;
extern bool errorReported;  // an error message was printed in this run

// The whole run; returns the exit status (0 when every requested output was
// written, 1 after an error message).
int main(int argc, char** argv);

void setExtension(std::string& name, std::string_view extension, std::int16_t replace);

// Clears all state to what a fresh program start has.
void resetState();
// Clears the settings of the options among the words and keeps the other
// words after the program's name as answers.
void scanOptions(int argc, char** argv);
// `size` bytes, not cleared; nothing when there is no memory for them.
Buffer reserveBlock(std::size_t size);
// `size` bytes of zero: fresh pages, which the system hands out cleared.
Buffer reserveClearedBlock(std::size_t size);
bool reserveBuffers();
void releaseBuffers();

// The byte reader and the row output, which the decoder calls, are declared
// in decoder.h.
std::int16_t readHeaderInformation();
// `red`, `green` and `blue` of numColours entries each, or the message of a
// failed reservation and false.
bool reserveColourTable();
std::uint16_t get_word();
// The same state from a PNG picture, read whole by the time it returns: 1
// when accepted, 0 when refused (after saying why on standard error).
std::int16_t readPngPicture(pc::dos::InputFile& picture);

std::uint8_t getBitPlane(int tileColumn, int tileRow, int pixelRow, int plane);
// A tile of bytesPerChar bytes mirrored in place: h top to bottom, v left
// to right.
void hFlipCharacter(std::uint8_t* tile);
void vFlipCharacter(std::uint8_t* tile);
void generateSNESData();

// How tile b can be drawn with tile a: not at all, as it is, or mirrored. As
// in h_flippedData and v_flippedData, HFlip is mirrored top to bottom (the
// SNES's vertical flip) and VFlip left to right (its horizontal flip).
enum class MatchKind : std::uint8_t { None, Exact, HFlip, VFlip, HVFlip };
MatchKind sameCharacters(int a, int b);
// The two mirror flags of a match, indexed by kHFlip and kVFlip.
std::array<std::uint8_t, 2> flipFlags(MatchKind match);
void optimiseMap();

void writeFileData();

}  // namespace karvel
