// Module MAIN of KARVEL: the state every stage reads and writes, and the
// stages of one run, in the order main calls them.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace karvel {

inline constexpr std::size_t kBufferSize = 65536;  // 1024 tiles of 64 bytes
inline constexpr int kPictureSize = 256;           // pixels a side
inline constexpr int kMapSide = 32;                // tiles a side
inline constexpr int kMapCells = kMapSide * kMapSide;
inline constexpr std::size_t kMaxNameLength = 255;

using Buffer = std::unique_ptr<std::uint8_t[]>;

// Settings: 1 = on, cleared by "-s", "-c", "-t", "-f".
extern std::int16_t screenRequired;
extern std::int16_t coloursRequired;
extern std::int16_t tilesRequired;
extern std::int16_t flipOptimise;

extern std::string gifFilename;  // the GIF file as opened
extern std::string filename;     // the output file being written
extern std::FILE* pictureFilePtr;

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

// Prompts and messages go to consoleOut, answers come from consoleIn.
extern std::istream* consoleIn;
extern std::ostream* consoleOut;
extern bool errorReported;  // an error message was printed in this run

// The whole run; returns the exit status (0 when every requested output was
// written, 1 after an error message).
int main(int argc, char** argv);

void setExtension(std::string& name, std::string_view extension, std::int16_t replace);

// Clears all state to what a fresh program start has.
void resetState();
void scanOptions(int argc, char** argv);
// `size` bytes, not cleared; nothing when there is no memory for them.
Buffer reserveBlock(std::size_t size);
bool reserveBuffers();
void releaseBuffers();

// The byte reader and the row output, which the decoder calls, are declared
// in decoder.h.
std::int16_t readHeaderInformation();
std::uint16_t get_word();

std::uint8_t getBitPlane(int tileColumn, int tileRow, int pixelRow, int plane);
// A tile of bytesPerChar bytes mirrored in place: h top to bottom, v left
// to right.
void hFlipCharacter(std::uint8_t* tile);
void vFlipCharacter(std::uint8_t* tile);
void generateSNESData();

// 1 when tile b can be drawn with tile a, with hFlip and vFlip set to how it
// is mirrored; 0, the flags untouched, when it cannot.
std::int16_t sameCharacters(int a, int b, std::uint8_t& hFlip, std::uint8_t& vFlip);
void optimiseMap();

void writeFileData();

}  // namespace karvel
