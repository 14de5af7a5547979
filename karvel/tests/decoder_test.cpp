// The LZW decoder and out_line: real encoders' files against their own
// decode, crafted streams for the corner cases, and damaged data.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "test_support.h"

namespace karvel_test {
namespace {

// Checks how LZW picture data becomes a 256x256 array of colour indices, with rows 256 apart
// whatever the picture's width. Pictures come from three sources: outside encoders, whose own
// decode is the reference; encodeGif, where the indices are known beforehand; and streams written
// code by code, which decodeStream wraps in a 16-colour GIF. The resulting bytes go through
// decodeGif, and the checks read the image, the two status values or the consumed length from its
// Decoded result. Pixels outside the picture, or never decoded, are expected to be 0, so several
// tests simply count zeros.
struct EncodedCase {
  const char* name;
  Encoder encoder;
  int width;
  int height;
  int colours;
  std::string options;
  // First column that must hold picture data. With 8, columns 0 to 7 stay 0 and column 8 is
  // compared with column 8 of the reference, not with its column 0.
  int left = 0;
  bool interlaced = false;
};

// Image row that file row i holds in an interlaced GIF.
std::vector<int> interlaceOrder(int height) {
  std::vector<int> order;
  // The four GIF passes as first row and step. For height 10 they give 0, 8, then 4, then 2, 6,
  // then 1, 3, 5, 7, 9, so each row comes up exactly once.
  for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
    for (int y = start; y < height; y += step) {
      order.push_back(y);
    }
  }
  return order;
}

class EncodedPicture : public RealEncoderTest<EncodedCase> {};

TEST_P(EncodedPicture, MatchesTheEncodersOwnDecodeOverTheCoveredArea) {
  const EncodedCase& c = GetParam();
  const fs::path gif = dir / "pic.gif";
  encodeGif(c.encoder, randomPicture(c.width, c.height, c.colours, 11), gif, c.options);
  const Picture reference = decodeGif(c.encoder, gif);
  ASSERT_EQ(reference.width, c.width);
  ASSERT_EQ(reference.height, c.height);

  const Bytes file = readFile(gif);
  const Decoded decoded = decodeGif(file);
  ASSERT_EQ(decoded.status, 1) << decoded.transcript;
  ASSERT_EQ(decoded.red.size(), std::size_t(c.colours));

  // Maps a row of the decoded array to the picture row it should show. The decoder is expected to
  // keep rows in file order: with height 61 the first pass fills rows 0 to 7, so decoded row 8 is
  // compared with picture row 4.
  std::vector<int> rows(c.height);
  if (c.interlaced) {
    rows = interlaceOrder(c.height);
  } else {
    std::iota(rows.begin(), rows.end(), 0);
  }
  int mismatches = 0;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const std::uint8_t index = decoded.image[y * 256 + x];
      const bool covered = y < c.height && x < c.width && x >= c.left;
      if (!covered) {
        mismatches += index != 0;
        continue;
      }
      const std::uint8_t* expected = reference.at(x, rows[y]);
      // The reference holds RGB values, so the index is looked up in the decoded colour table
      // first. The order of colours in that table therefore does not matter.
      mismatches += decoded.red[index] != expected[0] || decoded.green[index] != expected[1] ||
                    decoded.blue[index] != expected[2];
    }
  }
  EXPECT_EQ(mismatches, 0);
  // Only 256 rows fit, so for a 300-row picture the data of the last 44 rows should stay unread.
  // The 256 bytes are a margin well below what those rows take up.
  if (c.height > 256) {
    EXPECT_LT(decoded.consumed, long(file.size()) - 256) << "decoding went on past row 255";
  }
}

INSTANTIATE_TEST_SUITE_P(
    RealEncoders, EncodedPicture,
    ::testing::Values(
        EncodedCase{"pamtogif_256x256_16", Encoder::kPamtogif, 256, 256, 16, ""},
        EncodedCase{"convert_256x256_256", Encoder::kImageMagick, 256, 256, 256, ""},
        EncodedCase{"pamtogif_320x240_256", Encoder::kPamtogif, 320, 240, 256, ""},
        EncodedCase{"convert_320x240_16", Encoder::kImageMagick, 320, 240, 16, ""},
        EncodedCase{"pamtogif_300x300_16", Encoder::kPamtogif, 300, 300, 16, ""},
        EncodedCase{"convert_300x300_256", Encoder::kImageMagick, 300, 300, 256, ""},
        EncodedCase{"pamtogif_100x50_256", Encoder::kPamtogif, 100, 50, 256, ""},
        EncodedCase{"convert_100x50_16", Encoder::kImageMagick, 100, 50, 16, ""},
        EncodedCase{"convert_left_8", Encoder::kImageMagick, 100, 50, 16, "-page 108x50+8+0", 8},
        EncodedCase{"pamtogif_interlaced", Encoder::kPamtogif, 64, 61, 16, "-interlace", 0, true},
        EncodedCase{"convert_interlaced", Encoder::kImageMagick, 100, 50, 256, "-interlace GIF", 0,
                    true}),
    [](const auto& test) { return std::string(test.param.name); });

// Our own encoder with sub-blocks of every size from 1 byte and rows from
// 1 pixel: codes cross sub-block ends, and strings longer than a row cross
// row ends.
TEST(OwnEncoder, EveryRowWidthAndSubBlockSizeDecodesExactly) {
  enum class Kind { kNoise, kRuns, kOneColour };
  struct Case {
    const char* name;
    Kind kind;
    int width;
    int height;
    int colours;
  };
  const std::vector<Case> cases = {
      {"noise_1x300", Kind::kNoise, 1, 300, 256},
      {"runs_1x300", Kind::kRuns, 1, 300, 16},
      {"runs_3x200", Kind::kRuns, 3, 200, 256},
      {"one_colour_7x90", Kind::kOneColour, 7, 90, 16},
      {"noise_9x40", Kind::kNoise, 9, 40, 16},
      {"runs_100x120", Kind::kRuns, 100, 120, 256},
      {"noise_256x256", Kind::kNoise, 256, 256, 256},
      {"one_colour_300x280", Kind::kOneColour, 300, 280, 256},
      {"runs_257x10", Kind::kRuns, 257, 10, 16},
  };
  for (const Case& c : cases) {
    Bytes indices(std::size_t(c.width) * std::size_t(c.height));
    // The fixed seed, set again for each case, gives the same noise on every run.
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < indices.size(); ++i) {
      state = state * 1103515245u + 12345u;
      // Noise takes the upper half of the state because the low bits of such a generator repeat
      // after a few steps. Runs change colour every 37 pixels, with an extra step at each multiple
      // of 1000: pixel 1000 gets 27 + 1 = 28, which is index 12 with 16 colours.
      const unsigned value = c.kind == Kind::kNoise  ? state >> 16
                             : c.kind == Kind::kRuns ? unsigned(i / 37 + i / 1000)
                                                     : 5u;
      indices[i] = std::uint8_t(value % unsigned(c.colours));
    }
    // 255 is the longest sub-block a length byte can state. With 1-byte sub-blocks a 9-bit code
    // has to cross at least one sub-block end.
    for (std::size_t blockSize : {1, 2, 7, 8, 9, 254, 255}) {
      SCOPED_TRACE(std::string(c.name) + ", sub-blocks of " + std::to_string(blockSize));
      const Decoded decoded =
          decodeGif(encodeGif(c.width, c.height, c.colours, indices, blockSize));
      ASSERT_EQ(decoded.status, 1) << decoded.transcript;
      int mismatches = 0;
      for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
          const bool covered = y < c.height && x < c.width;
          // The source rows are c.width apart and the decoded ones 256. For width 300, row 1
          // starts at 300 in indices but at 256 in the image, and columns 256 to 299 are not
          // compared.
          const std::uint8_t expected =
              covered ? indices[std::size_t(y) * std::size_t(c.width) + std::size_t(x)] : 0;
          mismatches += decoded.image[y * 256 + x] != expected;
        }
      }
      EXPECT_EQ(mismatches, 0);
    }
  }
}

// A 256-colour noise picture by pamtogif, cut short at several points.
TEST(DamagedData, TruncatedFilesKeepWhatWasDecoded) {
  if (!haveEncoder(Encoder::kPamtogif)) {
    GTEST_SKIP() << "pamtogif is not installed";
  }
  TempDir dir;
  const fs::path gif = dir / "pic.gif";
  encodeGif(Encoder::kPamtogif, randomPicture(256, 256, 256, 5), gif);
  const Bytes file = readFile(gif);
  const Decoded full = decodeGif(file);
  ASSERT_EQ(full.status, 1);
  // 13 bytes of header and screen descriptor, 256 colours of 3 bytes and a 10-byte image
  // descriptor make 791, the offset of the minimum code size byte. This holds only while no
  // extension block stands in between.
  const std::size_t dataStart = 13 + 768 + 10;
  for (std::size_t length : {dataStart, dataStart + 1, dataStart + 2, dataStart + 100,
                             file.size() / 2, file.size() - 2}) {
    SCOPED_TRACE("cut at " + std::to_string(length));
    const Decoded cut = decodeGif(Bytes(file.begin(), file.begin() + std::ptrdiff_t(length)));
    ASSERT_EQ(cut.status, 1);
    int exactRows = 0;
    // Counts the leading rows that equal the full decode. The first row that differs ends the
    // count, even if part of it is right.
    while (exactRows < 256 && std::equal(cut.image.begin() + exactRows * 256,
                                         cut.image.begin() + exactRows * 256 + 256,
                                         full.image.begin() + exactRows * 256)) {
      ++exactRows;
    }
    // Past the cut the missing bytes read as 0: one code of mixed bits, then
    // codes 0 that give pixels 0.
    int strayPixels = 0;
    for (std::size_t i = std::size_t(exactRows) * 256; i < cut.image.size(); ++i) {
      // A wrong pixel that is 0 counts as merely not decoded. Only wrong pixels with another value
      // are strays, and the limit below leaves room for the string of one mixed code.
      strayPixels += cut.image[i] != full.image[i] && cut.image[i] != 0;
    }
    EXPECT_LE(strayPixels, 64);
    // Noise costs about the same number of bytes in every row, so half the file should give nearly
    // half of the 256 rows; 100 leaves a margin.
    if (length == file.size() / 2) {
      EXPECT_GE(exactRows, 100);
    }
    // A GIF normally ends with a zero-length sub-block and the ';' trailer, so this cut leaves the
    // codes themselves whole.
    if (length == file.size() - 2) {
      EXPECT_GE(exactRows, 255);
    }
  }
}

// Crafted streams: root size, codes with their widths, the picture size.
struct Stream {
  int rootSize;
  // Each pair is a code and its width in bits. Nothing works the width out, so a test must widen
  // its codes at the point where the decoder starts to read wider ones.
  std::vector<std::pair<unsigned, int>> codes;
  int width = 4;
  int height = 4;
  bool terminated = true;  // a zero-length sub-block after the data
};

// The colour table has 16 entries whatever the root size, so a stream can carry a code size that
// does not match it or is not valid at all.
Decoded decodeStream(const Stream& stream, const Bytes& after = {';'}) {
  Bytes gif = gifHeader(stream.width, stream.height, 0x83, 16);
  gif.push_back(std::uint8_t(stream.rootSize));
  Bytes data = subBlocks(packCodes(stream.codes));
  // The last byte is the zero-length sub-block; without it, the bytes of after follow the data
  // directly.
  if (!stream.terminated) {
    data.pop_back();
  }
  gif.insert(gif.end(), data.begin(), data.end());
  gif.insert(gif.end(), after.begin(), after.end());
  return decodeGif(gif);
}

Bytes firstPixels(const Decoded& decoded, int width, int count) {
  Bytes pixels;
  for (int i = 0; i < count; ++i) {
    // Steps through rows of the given width, which must not be 0, in an array with rows of 256:
    // with width 4, pixel 5 is read at 256 + 1.
    pixels.push_back(decoded.image[(i / width) * 256 + i % width]);
  }
  return pixels;
}

TEST(CraftedStream, CornerCasesOfTheCodeTable) {
  // Root size 2: clear 4, end 5, first slot 6; codes of 3 bits until slot 8.
  struct Case {
    const char* name;
    Stream stream;
    Bytes pixels;
  };
  // Without a clear code, the first code already fills slot 6, with prefix 0. Code 2 then fills
  // slot 7, codes widen to 4 bits, and code 6 gives 0, 1. Code 7 sent while slot 6 is still free
  // acts like the next free code: the previous string plus its first pixel, here 1, 1. Straight
  // after a clear, the same code 7 gives a single 0. A final 0 in the expected pixels is one that
  // the stream must leave untouched.
  const std::vector<Case> cases = {
      {"no clear code first", {2, {{1, 3}, {2, 3}, {6, 4}, {5, 4}}}, {1, 2, 0, 1, 0}},
      {"clear codes in a row", {2, {{4, 3}, {4, 3}, {4, 3}, {1, 3}, {5, 3}}}, {1, 0}},
      {"code beyond next_slot", {2, {{4, 3}, {1, 3}, {7, 3}, {5, 3}}}, {1, 1, 1, 0}},
      {"first code after clear too big", {2, {{4, 3}, {7, 3}, {1, 3}, {5, 3}}}, {0, 1, 0}},
      {"end code right after clear", {2, {{4, 3}, {5, 3}, {1, 3}}}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded decoded = decodeStream(c.stream);
    EXPECT_EQ(firstPixels(decoded, 4, int(c.pixels.size())), c.pixels);
  }
}

TEST(CraftedStream, FullTableGoesOnWithTwelveBitCodes) {
  Stream stream{8, {}, 256, 20};
  int width = 9;
  int nextSlot = 258;
  int limit = 512;
  Bytes expected;
  stream.codes.emplace_back(256, width);
  for (int i = 0; i < 4500; ++i) {
    const unsigned pixel = unsigned(i * 7 % 256);
    stream.codes.emplace_back(pixel, width);
    expected.push_back(std::uint8_t(pixel));
    // The first code after a clear has no predecessor and adds no slot. From then on each code
    // adds one: slot 511 is taken at i = 254, so code 255 is the first of 10 bits. The table is
    // full at i = 3838, and the 661 codes after that stay at 12 bits.
    if (i > 0 && nextSlot < limit) {
      ++nextSlot;
    }
    if (nextSlot >= limit && width < 12) {
      limit *= 2;
      ++width;
    }
  }
  stream.codes.emplace_back(257, width);
  const Decoded decoded = decodeStream(stream);
  EXPECT_EQ(firstPixels(decoded, 256, 4500), expected);
}

TEST(CraftedStream, PictureSizeEndsDecoding) {
  // Height 0 still stores one row; width 0 stores nothing.
  const Stream literals{2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {1, 4}, {2, 4}, {5, 4}}, 2, 0};
  const Decoded heightZero = decodeStream(literals);
  EXPECT_EQ(firstPixels(heightZero, 256, 2), (Bytes{1, 2}));
  // Pixel 3 would open row 1, so it must not appear anywhere.
  EXPECT_EQ(std::count(heightZero.image.begin(), heightZero.image.end(), 0), 65536 - 2);
  EXPECT_EQ(heightZero.decoderStatus, -1);

  Stream noWidth = literals;
  noWidth.width = 0;
  noWidth.height = 5;
  const Decoded widthZero = decodeStream(noWidth);
  EXPECT_EQ(std::count(widthZero.image.begin(), widthZero.image.end(), 0), 65536);
}

TEST(CraftedStream, MinimumCodeSizeOutOfRange) {
  // 1 and 10 are refused, while other tests here decode with 2 and 8; 255 is the most the byte can
  // hold.
  for (int rootSize : {0, 1, 10, 255}) {
    const Decoded decoded = decodeStream({rootSize, {{1, 3}, {1, 3}}});
    EXPECT_EQ(decoded.decoderStatus, -20) << rootSize;
    EXPECT_EQ(std::count(decoded.image.begin(), decoded.image.end(), 0), 65536);
  }
}

TEST(DamagedData, ADecodeDoesNotDependOnThePictureBeforeIt) {
  // Root size 8: clear 256, end 257, first slot 258, 9-bit codes. Code 300
  // comes long before slot 300 exists and becomes the prefix of slot 259,
  // so code 259 reads slot 300, which this decode never filled.
  const Stream damaged{8, {{256, 9}, {0, 9}, {300, 9}, {258, 9}, {259, 9}, {257, 9}}, 16, 1};
  const Decoded fresh = decodeStream(damaged);
  // Fills slots 258 .. 357 with strings of pixel 7.
  Stream before{8, {{256, 9}}, 256, 256};
  // 100 codes keep the table below slot 512, so 9 bits stay right throughout, and they go far
  // enough to fill slot 300.
  for (int i = 0; i < 100; ++i) {
    before.codes.emplace_back(7, 9);
  }
  before.codes.emplace_back(257, 9);
  // The result is dropped on purpose: only what this decode may leave behind in the decoder
  // matters. It has to run between the two decodes of the damaged stream.
  decodeStream(before);
  const Decoded after = decodeStream(damaged);
  EXPECT_EQ(firstPixels(after, 16, 16), firstPixels(fresh, 16, 16));
  EXPECT_EQ(after.decoderStatus, fresh.decoderStatus);
}

TEST(DamagedData, ChainThatWouldOverflowThePixelStackStopsDecoding) {
  // Code 7 arrives before it is defined, then slot 7 is defined with prefix
  // 7: a chain without end once code 7 is sent again.
  const Stream cycle{2, {{4, 3}, {1, 3}, {7, 3}, {1, 3}, {7, 4}, {1, 4}, {5, 4}}, 2, 10};
  const Decoded decoded = decodeStream(cycle);
  // Code 1 gives one pixel, the undefined 7 gives 1, 1, and the next 1 gives the fourth while it
  // defines slot 7. The second 7 must add nothing, nor may the code 1 after it.
  EXPECT_EQ(firstPixels(decoded, 2, 4), (Bytes{1, 1, 1, 1}));
  EXPECT_EQ(std::count(decoded.image.begin(), decoded.image.end(), 0), 65536 - 4);
}

TEST(DamagedData, ZeroLengthSubBlockBeforeTheEndCodeStopsDecoding) {
  // The terminator comes before any end code; the bytes after it would give
  // more pixels if they were taken as data.
  const Stream early{2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}}, 2, 10};
  const Decoded decoded = decodeStream(early, {3, 0x49, 0x92, 0x24, 0});
  EXPECT_EQ(firstPixels(decoded, 2, 4), (Bytes{1, 2, 3, 0}));
  EXPECT_EQ(std::count(decoded.image.begin(), decoded.image.end(), 0), 65536 - 3);
}

TEST(DamagedData, NothingButClearCodesUpToTheEndOfTheFile) {
  Stream clears{2, {}, 4, 4, false};
  // 600 codes of 3 bits are 225 bytes with neither an end code nor a terminator, so the decoder
  // has to finish on its own when the file runs out.
  for (int i = 0; i < 600; ++i) {
    clears.codes.emplace_back(4, 3);
  }
  const Decoded decoded = decodeStream(clears, {});
  EXPECT_EQ(decoded.status, 1);
  EXPECT_EQ(std::count(decoded.image.begin(), decoded.image.end(), 0), 65536);
}

}  // namespace
}  // namespace karvel_test
