#include "pc/png_picture.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "pc_test/file_fixtures.h"
#include "pc_test/png_file.h"

namespace pc::png {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::PngContent;

class PngPictureTest : public ::testing::Test {
 protected:
  // The result, with the indices read in `indices`.
  ReadResult ReadBytes(const Bytes& png, const Limits& limits) {
    const std::string name = folder / "picture.png";
    EXPECT_TRUE(test::WriteBytes(name, png));
    dos::InputFile file(name);
    EXPECT_TRUE(file.IsOpen());
    indices.assign(static_cast<std::size_t>(limits.crop_width) * limits.crop_height, 0);
    return Read(file, limits, indices);
  }

  Bytes indices;

  test::TempFolder folder{"png-picture-test"};
};

constexpr Limits kLimits{.max_width = 4096,
                         .max_height = 4096,
                         .crop_width = 256,
                         .crop_height = 256,
                         .max_colours = 256,
                         .transparency = Transparency::kFirstEntryBlack};

// Colour number c of pixel (x, y): 7 colours (fewer for few bits) in a
// pattern whose first appearances are not in number order.
int ColourNumber(int x, int y, int colours) {
  return (x * 3 + y * 5 + x * y) % colours;
}

Rgb ColourOfNumber(int c) {
  return {static_cast<std::uint8_t>(200 - c * 37), static_cast<std::uint8_t>(c * 91 % 256),
          static_cast<std::uint8_t>(255 - c * 13)};
}

struct FormatCase {
  int colour_type, bit_depth;
};

// Samples for colour number c: 16-bit samples carry noise in their low byte,
// which the reader drops; grey of fewer bits is c itself, scaled up to 8.
std::vector<std::uint16_t> SamplesOf(const FormatCase& format, int c, int noise) {
  const Rgb rgb = ColourOfNumber(c);
  const bool wide = format.bit_depth == 16;
  auto sample = [&](std::uint8_t value) {
    return static_cast<std::uint16_t>(wide ? value << 8 | noise : value);
  };
  switch (format.colour_type) {
    case PNG_COLOR_TYPE_PALETTE:
      return {static_cast<std::uint16_t>(c)};
    case PNG_COLOR_TYPE_GRAY:
      return {format.bit_depth >= 8 ? sample(rgb.red) : static_cast<std::uint16_t>(c)};
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return {sample(rgb.red), sample(255)};
    case PNG_COLOR_TYPE_RGB:
      return {sample(rgb.red), sample(rgb.green), sample(rgb.blue)};
    default:
      return {sample(rgb.red), sample(rgb.green), sample(rgb.blue), sample(255)};
  }
}

Rgb ExpectedColour(const FormatCase& format, int c) {
  const Rgb rgb = ColourOfNumber(c);
  if (format.colour_type != PNG_COLOR_TYPE_GRAY &&
      format.colour_type != PNG_COLOR_TYPE_GRAY_ALPHA) {
    return rgb;
  }
  if (format.bit_depth < 8) {
    const auto grey = static_cast<std::uint8_t>(c * 255 / ((1 << format.bit_depth) - 1));
    return {grey, grey, grey};
  }
  return {rgb.red, rgb.red, rgb.red};
}

// Every colour type and depth, interlaced or not, gives the same indices as
// far as its colours go: a palette picture its own, any other picture its
// colours numbered in the order they first appear.
TEST_F(PngPictureTest, EveryColourTypeAndDepthGivesItsIndicesAndColours) {
  const FormatCase formats[] = {
      {PNG_COLOR_TYPE_PALETTE, 1},     {PNG_COLOR_TYPE_PALETTE, 2},
      {PNG_COLOR_TYPE_PALETTE, 4},     {PNG_COLOR_TYPE_PALETTE, 8},
      {PNG_COLOR_TYPE_GRAY, 1},        {PNG_COLOR_TYPE_GRAY, 2},
      {PNG_COLOR_TYPE_GRAY, 4},        {PNG_COLOR_TYPE_GRAY, 8},
      {PNG_COLOR_TYPE_GRAY, 16},       {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {PNG_COLOR_TYPE_GRAY_ALPHA, 16}, {PNG_COLOR_TYPE_RGB, 8},
      {PNG_COLOR_TYPE_RGB, 16},        {PNG_COLOR_TYPE_RGB_ALPHA, 8},
      {PNG_COLOR_TYPE_RGB_ALPHA, 16},
  };
  constexpr int kWidth = 19, kHeight = 13;
  for (const FormatCase& format : formats) {
    for (const bool interlaced : {false, true}) {
      SCOPED_TRACE(testing::Message() << "type " << format.colour_type << ", " << format.bit_depth
                                      << " bits" << (interlaced ? ", interlaced" : ""));
      const int colours = std::min(7, 1 << format.bit_depth);
      PngContent content{kWidth, kHeight, format.colour_type, format.bit_depth, interlaced, {},
                         {},     {}};
      if (format.colour_type == PNG_COLOR_TYPE_PALETTE) {
        for (int c = 0; c < colours; ++c) {
          const Rgb rgb = ColourOfNumber(c);
          content.palette.push_back({rgb.red, rgb.green, rgb.blue});
        }
      }
      std::map<int, int> first_seen;  // colour number -> index by first appearance
      std::vector<Rgb> expected_palette;
      Bytes expected(256 * 256, 0);
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const int c = ColourNumber(x, y, colours);
          const auto samples = SamplesOf(format, c, (x * 7 + y) % 256);
          content.samples.insert(content.samples.end(), samples.begin(), samples.end());
          if (!first_seen.contains(c)) {
            first_seen[c] = static_cast<int>(first_seen.size());
            expected_palette.push_back(ExpectedColour(format, c));
          }
          expected[y * 256 + x] = static_cast<std::uint8_t>(
              format.colour_type == PNG_COLOR_TYPE_PALETTE ? c : first_seen[c]);
        }
      }
      if (format.colour_type == PNG_COLOR_TYPE_PALETTE) {
        expected_palette.clear();
        for (int c = 0; c < colours; ++c) {
          expected_palette.push_back(ColourOfNumber(c));
        }
      }
      const ReadResult result = ReadBytes(test::MakePng(content), kLimits);
      ASSERT_EQ(result.refusal, Refusal::kNone) << result.reason;
      EXPECT_EQ(result.picture.width, kWidth);
      EXPECT_EQ(result.picture.height, kHeight);
      EXPECT_EQ(result.picture.stored_palette, format.colour_type == PNG_COLOR_TYPE_PALETTE);
      EXPECT_EQ(result.picture.palette, expected_palette);
      EXPECT_EQ(indices, expected);
    }
  }
}

// The part read is the top-left crop; a picture smaller than it leaves the
// rest 0.
// The crop, 37 pixels wide to end inside a byte of packed pixels, at every
// depth of a palette picture.
TEST_F(PngPictureTest, OnlyTheTopLeftCropIsKept) {
  for (const int bit_depth : {1, 2, 4, 8}) {
    for (const bool interlaced : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << bit_depth << " bits" << (interlaced ? ", interlaced" : ""));
      const int colours = 1 << bit_depth;
      PngContent content{300, 270, PNG_COLOR_TYPE_PALETTE, bit_depth, interlaced, {}, {}, {}};
      for (int c = 0; c < colours; ++c) {
        content.palette.push_back({static_cast<png_byte>(c), 0, 0});
      }
      for (int y = 0; y < content.height; ++y) {
        for (int x = 0; x < content.width; ++x) {
          content.samples.push_back(static_cast<std::uint16_t>((x + 3 * y) % colours));
        }
      }
      const Limits small{.max_width = 300, .max_height = 300, .crop_width = 37, .crop_height = 20};
      const ReadResult result = ReadBytes(test::MakePng(content), small);
      ASSERT_EQ(result.refusal, Refusal::kNone) << result.reason;
      ASSERT_EQ(indices.size(), 37u * 20u);
      for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 37; ++x) {
          EXPECT_EQ(indices[y * 37 + x], (x + 3 * y) % colours) << x << "," << y;
        }
      }
    }
  }
}

// Rows below the crop are never read: a file cut short below them reads
// whole, unless interlaced (whose passes each run through every row).
TEST_F(PngPictureTest, AFileCutBelowTheCropIsReadUnlessInterlaced) {
  for (const bool interlaced : {false, true}) {
    // Noise, which libpng writes in many IDAT chunks.
    PngContent content{64, 400, PNG_COLOR_TYPE_GRAY, 8, interlaced, {}, {}, {}};
    std::mt19937 random(5);
    for (int i = 0; i < 64 * 400; ++i) {
      content.samples.push_back(static_cast<std::uint16_t>(random() % 256));
    }
    Bytes png = test::MakePng(content);
    png.resize(png.size() / 2);
    const Limits limits{.max_width = 64, .max_height = 400, .crop_width = 64, .crop_height = 16};
    const ReadResult result = ReadBytes(png, limits);
    EXPECT_EQ(result.refusal, interlaced ? Refusal::kCutShort : Refusal::kNone) << result.reason;
  }
}

TEST_F(PngPictureTest, TransparentPixelsAreOneColourAsThePolicySays) {
  // Opaque white, transparent red, opaque black, transparent green, half
  // transparent blue.
  PngContent rgba{5, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {}};
  rgba.samples = {255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 128};
  // 16-bit RGB whose tRNS colour differs from the second pixel in its low
  // bytes only: that pixel stays opaque.
  PngContent rgb16{
      3, 1, PNG_COLOR_TYPE_RGB, 16, false, {}, {}, png_color_16{0, 0x1234, 0x5678, 0x9ABC, 0}};
  rgb16.samples = {0xFFFF, 0xFFFF, 0xFFFF, 0x1200, 0x5600, 0x9A00, 0x1234, 0x5678, 0x9ABC};
  PngContent grey4{3, 1, PNG_COLOR_TYPE_GRAY, 4, true, {}, {}, png_color_16{0, 0, 0, 0, 5}};
  grey4.samples = {15, 5, 0};
  struct Case {
    const char* name;
    const PngContent& content;
    Transparency transparency;
    std::vector<Rgb> palette;
    Bytes indices;
  };
  const Rgb white{255, 255, 255}, black{0, 0, 0};
  const Case cases[] = {
      {"rgba, first black",
       rgba,
       Transparency::kFirstEntryBlack,
       {black, white, black, {0, 0, 255}},
       {1, 0, 2, 0, 3}},
      {"rgba, white", rgba, Transparency::kWhite, {white, black, {0, 0, 255}}, {0, 0, 1, 0, 2}},
      {"rgb16 tRNS, first black",
       rgb16,
       Transparency::kFirstEntryBlack,
       {black, white, {0x12, 0x56, 0x9A}},
       {1, 2, 0}},
      {"grey4 tRNS, white", grey4, Transparency::kWhite, {white, black}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Limits limits = kLimits;
    limits.crop_width = 5;
    limits.crop_height = 1;
    limits.transparency = c.transparency;
    const ReadResult result = ReadBytes(test::MakePng(c.content), limits);
    ASSERT_EQ(result.refusal, Refusal::kNone) << result.reason;
    EXPECT_EQ(result.picture.palette, c.palette);
    Bytes expected = c.indices;
    expected.resize(5, 0);
    EXPECT_EQ(indices, expected);
  }
}

TEST_F(PngPictureTest, RefusedPicturesSayWhy) {
  const Bytes png = test::ManyColoursPng(40, 10);
  // The IDAT chunk's CRC, checked once its data is read.
  const Bytes crc = test::WithImageDataCrcBroken(png);
  Bytes zlib = png;
  zlib[test::FirstImageData(png) + 3] ^= 0x40;
  const Bytes cut = test::CutInImageData(png, 20);
  Bytes no_palette = png;
  no_palette[25] = PNG_COLOR_TYPE_PALETTE;  // the colour type in IHDR, CRC not mended
  // A palette entry after the signature and IHDR, CRC not mended: PLTE is
  // read an entry at a time.
  Bytes palette_crc =
      test::MakePng({2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1}, {{1, 2, 3}, {4, 5, 6}}, {}});
  palette_crc[8 + 25 + 8 + 4] ^= 1;
  struct Case {
    const char* name;
    Bytes file;
    Limits limits;
    Refusal refusal;
    std::string reason;
  };
  Limits narrow = kLimits;
  narrow.max_width = 39;
  Limits sixteen = kLimits;
  sixteen.max_colours = 16;
  const Case cases[] = {
      {"too large", png, narrow, Refusal::kTooLarge, ""},
      {"too many colours", png, sixteen, Refusal::kTooManyColours, ""},
      {"crc", crc, kLimits, Refusal::kDamaged, "damaged PNG picture (IDAT: CRC error)"},
      {"bad compressed data", zlib, kLimits, Refusal::kDamaged, "damaged PNG picture (IDAT: "},
      {"cut short", cut, kLimits, Refusal::kCutShort, "PNG picture cut short"},
      {"header crc", no_palette, kLimits, Refusal::kDamaged,
       "damaged PNG picture (IHDR: CRC error)"},
      {"palette crc", palette_crc, kLimits, Refusal::kDamaged,
       "damaged PNG picture (PLTE: CRC error)"},
      {"signature only", Bytes(png.begin(), png.begin() + 8), kLimits, Refusal::kCutShort,
       "PNG picture cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult result = ReadBytes(c.file, c.limits);
    EXPECT_EQ(result.refusal, c.refusal);
    // zlib's own words follow for bad compressed data.
    EXPECT_TRUE(result.reason.starts_with(c.reason)) << result.reason;
  }
  const ReadResult counted = ReadBytes(png, sixteen);
  EXPECT_EQ(counted.picture.colours_found, 400);
  const ReadResult sized = ReadBytes(png, narrow);
  EXPECT_EQ(sized.picture.width, 40);
  EXPECT_EQ(sized.picture.height, 10);
}

// 60000x60000 in a few hundred KB: refused by its size before a row is
// inflated, or, where the limits take it, read only down to the crop.
TEST_F(PngPictureTest, ADecompressionBombIsRefusedOrReadOnlyToTheCrop) {
  const Bytes bomb = test::DecompressionBomb(60000, 60000);
  EXPECT_LT(bomb.size(), 1u << 20);
  const ReadResult refused = ReadBytes(bomb, kLimits);
  EXPECT_EQ(refused.refusal, Refusal::kTooLarge);
  EXPECT_EQ(refused.picture.width, 60000);
  Limits roomy = kLimits;
  roomy.max_width = roomy.max_height = 65535;
  const ReadResult read = ReadBytes(bomb, roomy);
  ASSERT_EQ(read.refusal, Refusal::kNone) << read.reason;
  EXPECT_EQ(read.picture.palette, (std::vector<Rgb>{{0, 0, 0}}));
}

TEST(PngSignature, IsRecognisedWhateverFollows) {
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0};
  EXPECT_TRUE(HasSignature(signature));
  EXPECT_FALSE(HasSignature(std::span(signature).first(7)));
  Bytes dos_line_ends = signature;
  dos_line_ends[7] = '\r';
  EXPECT_FALSE(HasSignature(dos_line_ends));
}

}  // namespace
}  // namespace pc::png
