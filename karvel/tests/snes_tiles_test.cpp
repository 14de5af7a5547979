// generateSNESData: the SNES bitplane layout and the mirrored copies.
#include <gtest/gtest.h>

#include <algorithm>

#include "karvel.h"
#include "test_support.h"

namespace karvel_test {
namespace {

void setPixel(int x, int y, std::uint8_t index) {
  // Rows are 256 apart whatever the picture's width, so x and y must both stay within 0 to 255.
  karvel::displayImage[y * 256 + x] = index;
}

// Tile bytes that are not 0, as (tile, byte, value).
std::vector<std::tuple<int, int, int>> setBytes() {
  std::vector<std::tuple<int, int, int>> bytes;
  // The scan covers all 1024 tiles in rising order, so a stray byte anywhere makes the comparison
  // fail and the expected lists must be sorted.
  for (int i = 0; i < 1024 * int(karvel::bytesPerChar); ++i) {
    if (karvel::tileData[i] != 0) {
      bytes.emplace_back(i / karvel::bytesPerChar, i % karvel::bytesPerChar, karvel::tileData[i]);
    }
  }
  return bytes;
}

TEST(SnesTiles, PlanesOfOnePixel) {
  using Bytes3 = std::vector<std::tuple<int, int, int>>;
  startPicture(16);
  // The leftmost pixel is the top bit of a row byte, 0x80. Planes go in pairs of 16 bytes, so
  // plane 0 of row 0 is byte 0 and plane 2 is byte 16.
  setPixel(0, 0, 5);  // planes 0 and 2
  karvel::generateSNESData();
  EXPECT_EQ(setBytes(), (Bytes3{{0, 0, 0x80}, {0, 16, 0x80}}));

  startPicture(256);
  // Plane 7 is the second of pair 3: 16 * 3 + 2 * 3 + 1 = 55. The rightmost pixel is bit 0.
  setPixel(7, 3, 128);  // plane 7, row 3
  karvel::generateSNESData();
  EXPECT_EQ(setBytes(), (Bytes3{{0, 55, 0x01}}));

  startPicture(16);
  // Tile row 2, column 1 is 2 * 32 + 1 = 65. The low bits 3 set planes 0 and 1, at bytes 2 and 3
  // of pixel row 1.
  setPixel(9, 17, 0xF3);  // only the low 4 bits; tile row 2, column 1, pixel row 1
  karvel::generateSNESData();
  EXPECT_EQ(setBytes(), (Bytes3{{65, 2, 0x40}, {65, 3, 0x40}}));
  EXPECT_EQ(karvel::getBitPlane(1, 2, 1, 0), 0x40);
}

TEST(SnesTiles, MirroredCopiesAndMapStartState) {
  for (int colours : {16, 256}) {
    SCOPED_TRACE(colours);
    startPicture(colours);
    for (int i = 0; i < 65536; ++i) {
      // The unsigned product wraps, which gives a scattered picture that is the same on every run.
      karvel::displayImage[i] = std::uint8_t(i * 2654435761u >> 13);
    }
    // Values that are wrong on purpose, so that the checks at the end show generateSNESData
    // setting both arrays itself.
    karvel::mapData.fill(7);
    karvel::optimisedFlipData.fill({1, 1});
    karvel::generateSNESData();
    const std::uint32_t size = karvel::bytesPerChar;
    for (int n = 0; n < 1024; n += 97) {
      const std::uint8_t* tile = &karvel::tileData[n * size];
      // These are copies because the flip functions below work in place on them.
      Bytes h(&karvel::h_flippedData[n * size], &karvel::h_flippedData[n * size] + size);
      Bytes v(&karvel::v_flippedData[n * size], &karvel::v_flippedData[n * size] + size);
      Bytes hv(&karvel::hv_flippedData[n * size], &karvel::hv_flippedData[n * size] + size);
      for (int plane = 0; plane < (colours == 16 ? 4 : 8); ++plane) {
        for (int y = 0; y < 8; ++y) {
          const int at = 16 * (plane / 2) + 2 * y + plane % 2;
          const int mirrored = 16 * (plane / 2) + 2 * (7 - y) + plane % 2;
          std::uint8_t reversed = 0;
          for (int k = 0; k < 8; ++k) {
            reversed |= std::uint8_t(((tile[at] >> k) & 1) << (7 - k));
          }
          // The h copy has its rows in reverse order, top to bottom, and the v copy has the bits
          // of each row reversed, left to right. The hv copy has both.
          EXPECT_EQ(h[mirrored], tile[at]);
          EXPECT_EQ(v[at], reversed);
          EXPECT_EQ(hv[mirrored], reversed);
        }
      }
      // A flip done twice cancels out, so flipping each copy again must give the original tile.
      karvel::hFlipCharacter(h.data());
      karvel::vFlipCharacter(v.data());
      EXPECT_TRUE(std::equal(h.begin(), h.end(), tile)) << "tile " << n;
      EXPECT_TRUE(std::equal(v.begin(), v.end(), tile)) << "tile " << n;
    }
    for (int i = 0; i < 1024; ++i) {
      // Before any tiles are merged, every cell draws the tile of its own number, unflipped.
      ASSERT_EQ(karvel::mapData[i], i);
      ASSERT_EQ(karvel::optimisedFlipData[i], (std::array<std::uint8_t, 2>{0, 0}));
    }
  }
}

}  // namespace
}  // namespace karvel_test
