// readHeaderInformation: accepted and rejected pictures from real encoders,
// crafted headers for what no encoder writes, and files that end early.
#include <gtest/gtest.h>

#include "karvel.h"
#include "test_support.h"

namespace karvel_test {
namespace {

constexpr const char* kNotGif = "ERROR : not a GIF file\n";
constexpr const char* kNotSixteenOr256 = "ERROR : this is not a 16 or 256 colour image\n";

// In this table an empty message means accepted, and the status check follows from it. Each 40x24
// picture has 960 pixels and randomPicture gives the first of them one colour each, so a
// 128-colour picture really uses 128 and the encoder has no unused entries to drop.
TEST(GifHeader, ColourCountsOfRealEncoders) {
  struct Case {
    Encoder encoder;
    int colours;
    const char* message;  // nothing when accepted
  };
  const std::vector<Case> cases = {
      {Encoder::kPamtogif, 16, ""},
      {Encoder::kImageMagick, 256, ""},
      {Encoder::kPamtogif, 2, kNotSixteenOr256},
      {Encoder::kImageMagick, 2, kNotSixteenOr256},
      {Encoder::kPamtogif, 32, kNotSixteenOr256},
      {Encoder::kImageMagick, 32, kNotSixteenOr256},
      {Encoder::kPamtogif, 128, kNotSixteenOr256},
  };
  for (const Case& c : cases) {
    if (!haveEncoder(c.encoder)) {
      // GTEST_SKIP returns from the whole test, so the first case whose encoder is missing also
      // ends the cases after it.
      GTEST_SKIP() << encoderName(c.encoder) << " is not installed";
    }
    SCOPED_TRACE(std::string(encoderName(c.encoder)) + " " + std::to_string(c.colours));
    TempDir dir;
    encodeGif(c.encoder, randomPicture(40, 24, c.colours, 3), dir / "pic.gif");
    const Decoded decoded = decodeGif(readFile(dir / "pic.gif"));
    EXPECT_EQ(decoded.transcript, c.message);
    EXPECT_EQ(decoded.status, *c.message == 0 ? 1 : 0);
    if (decoded.status == 1) {
      EXPECT_EQ(karvel::numColours, c.colours);
      // A tile has 8 rows of one byte per bitplane: 4 planes give 32 bytes, 8 planes give 64.
      EXPECT_EQ(karvel::bytesPerChar, c.colours == 16 ? 32u : 64u);
      EXPECT_EQ(karvel::imageWidth, 40);
      EXPECT_EQ(karvel::imageHeight, 24);
    }
  }
}

TEST(GifHeader, Gif89aIsRejected) {
  if (!haveEncoder(Encoder::kImageMagick)) {
    GTEST_SKIP() << "convert is not installed";
  }
  TempDir dir;
  const fs::path ppm = dir / "pic.ppm";
  writePpm(ppm, randomPicture(16, 16, 16, 1));
  ASSERT_EQ(shell("convert " + ppm.string() + " GIF:" + dir / "pic.gif"), 0);
  const Bytes file = readFile(dir / "pic.gif");
  // This pins the precondition. With 16 colours in the picture, the signature is what the
  // rejection below must come from.
  ASSERT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");
  const Decoded decoded = decodeGif(file);
  EXPECT_EQ(decoded.status, 0);
  EXPECT_EQ(decoded.transcript, kNotGif);
}

TEST(GifHeader, ColourTableMatchesTheEncodersPalette) {
  if (!haveEncoder(Encoder::kPamtogif)) {
    GTEST_SKIP() << "pamtogif is not installed";
  }
  TempDir dir;
  // Sixteen pixels for sixteen colours, so every colour occurs exactly once.
  encodeGif(Encoder::kPamtogif, randomPicture(16, 1, 16, 9), dir / "pic.gif");
  const Bytes file = readFile(dir / "pic.gif");
  const Decoded decoded = decodeGif(file);
  ASSERT_EQ(decoded.red.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    // The table starts at byte 13, after the 6-byte signature and the 7-byte screen descriptor,
    // with three bytes an entry. Entry 2 is therefore at bytes 19, 20 and 21.
    EXPECT_EQ(decoded.red[i], file[13 + 3 * i]);
    EXPECT_EQ(decoded.green[i], file[14 + 3 * i]);
    EXPECT_EQ(decoded.blue[i], file[15 + 3 * i]);
  }
}

TEST(GifHeader, MissingGlobalColourTableIsAccepted) {
  // A pamtogif file with its table taken out and bit 7 cleared.
  if (!haveEncoder(Encoder::kPamtogif)) {
    GTEST_SKIP() << "pamtogif is not installed";
  }
  TempDir dir;
  encodeGif(Encoder::kPamtogif, randomPicture(16, 8, 16, 2), dir / "pic.gif");
  Bytes file = readFile(dir / "pic.gif");
  // Bit 7 says that a table follows and the low three bits give its size: 3 means 2^(3+1) = 16
  // entries, or 48 bytes.
  ASSERT_EQ(file[10] & 0x87, 0x83);
  // The size bits stay set, which is why 16 colours are still reported below. The flag and the 48
  // bytes must go together, or the image descriptor would be looked for in the wrong place.
  file[10] &= 0x7F;
  file.erase(file.begin() + 13, file.begin() + 13 + 48);
  const Decoded decoded = decodeGif(file);
  EXPECT_EQ(decoded.status, 1);
  EXPECT_EQ(karvel::numColours, 16);
  EXPECT_EQ(karvel::bytesPerChar, 32u);
  EXPECT_TRUE(decoded.red.empty());
  EXPECT_EQ(karvel::imageWidth, 16);
}

TEST(GifHeader, FilesThatEndEarly) {
  const Bytes full = gifHeader(64, 32, 0x87, 256, 8);
  struct Case {
    std::size_t length;
    const char* message;
  };
  // The flags are byte 10, so a file of 6 to 10 bytes passes the signature check but has no colour
  // count, while 11 bytes are enough to be accepted. The last length cuts the table after 100 of
  // its 256 entries.
  for (const Case& c : {Case{0, kNotGif}, Case{5, kNotGif}, Case{6, kNotSixteenOr256},
                        Case{10, kNotSixteenOr256}, Case{11, ""}, Case{13 + 300, ""}}) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    const Decoded decoded = decodeGif(Bytes(full.begin(), full.begin() + std::ptrdiff_t(c.length)));
    EXPECT_EQ(decoded.transcript, c.message);
    if (*c.message == 0) {
      ASSERT_EQ(decoded.status, 1);
      // The image descriptor lies behind the full table and is never reached, so its fields read
      // as 0 although the header was built with 64, 32 and 8.
      EXPECT_EQ(karvel::imageWidth, 0);
      EXPECT_EQ(karvel::imageHeight, 0);
      EXPECT_EQ(karvel::leftOffset, 0);
      ASSERT_EQ(decoded.red.size(), 256u);
      // The subtraction cannot go below zero: length 11 gives 0 table bytes and length 313 gives
      // 300. Reds 0 to 99 then come from the file and the rest must be 0.
      const std::size_t tableBytes = c.length - std::min<std::size_t>(c.length, 13);
      for (std::size_t i = 0; i < 256; ++i) {
        const std::uint8_t expected = 3 * i < tableBytes ? full[13 + 3 * i] : 0;
        EXPECT_EQ(decoded.red[i], expected) << i;
      }
    }
  }
}

TEST(GifHeader, ImageDescriptorFieldsAreTakenAsTheyAre) {
  // Both sizes fit 16 bits but 300 does not fit one byte (0x2C, 0x01), so a reader that dropped
  // the high byte would fail here.
  Bytes file = gifHeader(300, 200, 0x83, 16, 8);
  file[13 + 48] = 'X';  // the separator is not checked
  const Decoded decoded = decodeGif(file);
  EXPECT_EQ(decoded.status, 1);
  EXPECT_EQ(karvel::leftOffset, 8);
  EXPECT_EQ(karvel::imageWidth, 300);
  EXPECT_EQ(karvel::imageHeight, 200);
}

}  // namespace
}  // namespace karvel_test
