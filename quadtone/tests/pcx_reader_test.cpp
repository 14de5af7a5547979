#include "pcx_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fake_pc.h"
#include "io_failure.h"
#include "picture_reader.h"
#include "test_files.h"

namespace quadtone {
namespace {

using testing::FakePc;
using testing::MakePcx;
using testing::PcxHeader;
using testing::SizedHeader;
using testing::TempDir;

struct HeaderCase {
  // Printed when the case fails, as the loop would otherwise not tell which row it was on.
  const char* name;
  // Initialisers give xmin, ymin, xmax, ymax, bits per pixel and planes.
  PcxHeader header;
  std::size_t data_bytes;
  ReadStatus expected;
};

// Size is judged before depth: 400x300 in 4 bits is TooBig, and only a picture that fits can be
// NotEightBit.
TEST(PcxReaderTest, HeaderChecksInOrder) {
  // Corners are inclusive, so width is xmax - xmin + 1. The range 100 to 419 is 320 wide and
  // passes although 419 lies past the screen, while 10 to 9 is 0 wide and gives BadSize.
  const HeaderCase cases[] = {
      {"largest", SizedHeader(320, 200), 10, ReadStatus::ReadOk},
      {"one pixel", SizedHeader(1, 1), 1, ReadStatus::ReadOk},
      {"no data", SizedHeader(8, 8), 0, ReadStatus::ReadOk},
      {"321 wide", SizedHeader(321, 1), 10, ReadStatus::TooBig},
      {"201 high", SizedHeader(1, 201), 10, ReadStatus::TooBig},
      {"oversized 4-bit", {0, 0, 399, 299, 4, 1}, 10, ReadStatus::TooBig},
      {"4-bit", {0, 0, 319, 199, 4, 1}, 10, ReadStatus::NotEightBit},
      {"24-bit", {0, 0, 99, 99, 8, 3}, 10, ReadStatus::NotEightBit},
      {"1-bit", {0, 0, 99, 99, 1, 1}, 10, ReadStatus::NotEightBit},
      {"offset origin", {100, 50, 419, 249, 8, 1}, 10, ReadStatus::ReadOk},
      {"xmax below xmin", {10, 0, 8, 7, 8, 1}, 10, ReadStatus::BadSize},
      {"zero width", {10, 0, 9, 7, 8, 1}, 10, ReadStatus::BadSize},
      {"ymax below ymin", {0, 5, 7, 0, 8, 1}, 10, ReadStatus::BadSize},
  };
  for (const HeaderCase& c : cases) {
    // Ten bytes for 320x200, or none for 8x8, still give ReadOk: the check does not compare the
    // amount of data with the picture size.
    const auto file = MakePcx(c.header, std::vector<std::uint8_t>(c.data_bytes, 1));
    EXPECT_EQ(CheckPcxFile(file), c.expected) << c.name;
  }
}

TEST(PcxReaderTest, FilesTooShortForHeaderOrPaletteAreRefused) {
  // With no data the file is the 128-byte header plus the 769-byte palette block, 897 bytes in
  // all, the least that is accepted.
  auto file = MakePcx(SizedHeader(8, 8), {});
  file.pop_back();  // one palette byte short of 897
  EXPECT_EQ(CheckPcxFile(file), ReadStatus::TooShort);
  // Sixty bytes cut into the header itself, so its fields must not be judged at all.
  file.resize(60);
  EXPECT_EQ(CheckPcxFile(file), ReadStatus::TooShort);
  EXPECT_EQ(CheckPcxFile({}), ReadStatus::TooShort);
  // The header tests still come first when the header is whole.
  auto big = MakePcx(SizedHeader(400, 8), {});
  // 300 bytes keep the 128-byte header but leave no room for the palette, so both TooBig and
  // TooShort would apply; the header verdict wins.
  big.resize(300);
  EXPECT_EQ(CheckPcxFile(big), ReadStatus::TooBig);
}

// Builds a file, checks it and returns the decoded canvas. A bad status is reported with EXPECT,
// since ASSERT cannot be used in a function that returns a value.
std::array<std::uint8_t, kCanvasSize> Decode(const PcxHeader& header,
                                             const std::vector<std::uint8_t>& data) {
  const auto file = MakePcx(header, data);
  PcxLayout layout;
  EXPECT_EQ(CheckPcxFile(file, &layout), ReadStatus::ReadOk);
  // Starts at zero, so that a 0 in the tests means a pixel the decoder did not reach.
  std::array<std::uint8_t, kCanvasSize> canvas{};
  DecodePcxData(file, layout.line_length, canvas);
  return canvas;
}

TEST(PcxReaderTest, RunLengthCodes) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> first_pixels;
  };
  // A byte with both top bits set is a count in its low six bits, and the byte after it is the
  // value. So 0xFF is a run of 63, 0xC0 swallows its value and draws nothing, and 0xBF is a plain
  // pixel. In 0xC2 0xC3 the second byte is a value, not another count.
  const Case cases[] = {
      {"run of one", {0xC1, 0x05, 0x09}, {5, 9, 0}},
      {"literal 0xBF", {0xBF, 0x01}, {0xBF, 1, 0}},
      {"run of zero", {0xC0, 0x07, 0x09}, {9, 0}},
      {"run of 63", {0xFF, 0xC8, 0x02}, std::vector<std::uint8_t>(63, 0xC8)},
      {"run value above 0xC0", {0xC2, 0xC3}, {0xC3, 0xC3, 0}},
  };
  for (const Case& c : cases) {
    // At width 320 the canvas index equals the pixel's place in the data. The closing 0 in several
    // cases shows that the palette block after the data is not drawn.
    const auto canvas = Decode(SizedHeader(320, 2), c.data);
    for (std::size_t x = 0; x < c.first_pixels.size(); ++x) {
      EXPECT_EQ(canvas[x], c.first_pixels[x]) << c.name << " x=" << x;
    }
  }
}

TEST(PcxReaderTest, RunsContinueOnTheNextRow) {
  // Width 8: a run of 10 from x = 5 puts 3 pixels on row 0 and 7 on row 1.
  const auto canvas = Decode(SizedHeader(8, 4), {1, 1, 1, 1, 1, 0xCA, 7, 9});
  EXPECT_EQ(canvas[4], 1);
  for (int x = 5; x < 8; ++x) {
    EXPECT_EQ(canvas[x], 7);
  }
  for (int x = 0; x < 7; ++x) {
    EXPECT_EQ(canvas[320 + x], 7);
  }
  // Five literals and the run of 10 fill 15 places, so the 9 is the sixteenth pixel: row 1, x = 7.
  EXPECT_EQ(canvas[320 + 7], 9);
  EXPECT_EQ(canvas[8], 0) << "nothing beyond the line length";
}

// Lines hold an even number of bytes, so a width of 101 takes 102 bytes a row. The pad byte is
// drawn like a pixel, in column 101.
TEST(PcxReaderTest, OddWidthRowsHoldThePadByte) {
  std::vector<std::uint8_t> data;
  for (int row = 0; row < 3; ++row) {
    for (int x = 0; x < 101; ++x) {
      data.push_back(static_cast<std::uint8_t>(row + 1));
    }
    // If rows were cut at 101 bytes, this byte would land at x = 0 of the next row and each later
    // row would slip further.
    data.push_back(0x33);  // pad byte
  }
  const auto canvas = Decode(SizedHeader(101, 3), data);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(canvas[row * 320 + 100], row + 1);
    EXPECT_EQ(canvas[row * 320 + 101], 0x33);
    EXPECT_EQ(canvas[row * 320 + 102], 0);
  }
}

TEST(PcxReaderTest, OriginPlaysNoPartInPlacement) {
  // The corners span 100 to 107 and 20 to 27, an 8x8 picture, yet its first pixel goes to canvas
  // index 0.
  const auto canvas = Decode({100, 20, 107, 27, 8, 1}, {4, 5});
  EXPECT_EQ(canvas[0], 4);
  EXPECT_EQ(canvas[1], 5);
}

TEST(PcxReaderTest, DataBeyondTheCanvasIsDropped) {
  // 320x200 of literal pixels and then 50 rows more.
  std::vector<std::uint8_t> data(320 * 250, 0);
  for (std::size_t i = 0; i < data.size(); ++i) {
    // The row number modulo 192 keeps each byte below 0xC0, so that none is taken for a run count.
    data[i] = static_cast<std::uint8_t>(i / 320 % 0xC0);
  }
  data.back() = 0xC5;  // a run count whose value byte is the palette marker
  const auto canvas = Decode(SizedHeader(320, 200), data);
  // The last canvas pixel belongs to row 199 and holds 199 - 192 = 7. Rows 200 to 249 must neither
  // overwrite it nor be written past the end of the array.
  EXPECT_EQ(canvas[199 * 320 + 319], 199 % 0xC0);
}

TEST(PcxReaderTest, FileOver64KiBIsReadWhole) {
  // Every pixel a run pair: 128000 bytes of data for 320x200.
  std::vector<std::uint8_t> data;
  // Values reach 250, and those from 0xC0 up can only be stored as a run. Using a pair for each
  // pixel brings the data well past 65536 bytes, where a 16-bit offset would wrap.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      data.push_back(0xC1);
      data.push_back(static_cast<std::uint8_t>((x + y) % 251));
    }
  }
  const auto canvas = Decode(SizedHeader(320, 200), data);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // ASSERT stops at the first wrong pixel; EXPECT could report up to 64000.
      ASSERT_EQ(canvas[y * 320 + x], (x + y) % 251) << x << "," << y;
    }
  }
}

TEST(PcxReaderTest, DataFedInPiecesDecodesAsWhole) {
  std::vector<std::uint8_t> data;
  for (int i = 0; i < 3000; ++i) {
    data.push_back(i % 3 == 0 ? static_cast<std::uint8_t>(0xC0 + i % 7)
                              : static_cast<std::uint8_t>(i % 0xC0));
  }
  data.push_back(0xC4);  // a last run whose value is the palette marker
  const auto whole = Decode(SizedHeader(320, 200), data);
  const auto file = MakePcx(SizedHeader(320, 200), data);
  std::array<std::uint8_t, kCanvasSize> canvas{};
  PcxDecoder decoder(320, canvas, data.size());
  for (std::size_t at = kPcxHeaderSize; at < file.size(); ++at) {
    if (!decoder.Feed(std::span(file).subspan(at, 1))) {
      EXPECT_EQ(at, file.size() - kPcxPaletteBlockSize) << "stops at the marker";
      break;
    }
  }
  EXPECT_EQ(canvas, whole);
}

TEST(PcxReaderTest, PaletteIsTheLast768BytesShifted) {
  auto file = MakePcx(SizedHeader(4, 4), {1, 2});
  // The palette block is the marker followed by 768 colour bytes, so 769 from the end is the
  // marker.
  file[file.size() - 769] = 0;  // no marker byte: read anyway
  pc::Palette6 palette{};
  ReadPcxPalette(file, palette);
  EXPECT_EQ(palette[0], (pc::Rgb6{0, 63, 0}));
  EXPECT_EQ(palette[255], (pc::Rgb6{63, 0, 31}));
  // Eight-bit components lose their two low bits. The expected values fit an entry i of (i, 255 -
  // i, i / 2): 130, 125 and 65 become 32, 31 and 16.
  EXPECT_EQ(palette[130], (pc::Rgb6{32, 31, 16}));
}

TEST(PcxReaderTest, ReadPcxSetsDisplayAndPictureBuffer) {
  TempDir dir;
  testing::WriteBytes(dir / "pic.pcx", MakePcx(SizedHeader(16, 2), {0xC3, 9, 4}));
  RunRecord record;
  record.SourceFile = dir / "PIC.PCX";  // found whatever the case
  FakePc pc;
  pc.display_palette.fill({1, 1, 1});
  pc.canvas.fill(77);
  ASSERT_EQ(ReadPicture(record, pc), ReadStatus::ReadOk);
  EXPECT_TRUE(pc.graphics);
  for (const auto& entry : pc.display_palette) {
    ASSERT_EQ(entry, pc::Rgb6{});
  }
  EXPECT_EQ(pc.canvas[2], 9);
  EXPECT_EQ(pc.canvas[3], 4);
  EXPECT_EQ(pc.canvas[4], 0) << "graphics mode cleared the canvas";
  ASSERT_EQ(record.PictureBuffer.size(), std::size_t{kCanvasSize});
  EXPECT_TRUE(std::equal(pc.canvas.begin(), pc.canvas.end(), record.PictureBuffer.begin()));
  EXPECT_EQ(record.Palette[9], (pc::Rgb6{2, 61, 1}));
}

TEST(PcxReaderTest, RejectedFilesLeaveTheDisplayAlone) {
  TempDir dir;
  testing::WriteBytes(dir / "big.pcx", MakePcx(SizedHeader(400, 300), {1}));
  RunRecord record;
  FakePc pc;
  record.SourceFile = dir / "big.pcx";
  EXPECT_EQ(ReadPicture(record, pc), ReadStatus::TooBig);
  record.SourceFile = dir / "missing.pcx";
  EXPECT_EQ(ReadPicture(record, pc), ReadStatus::NotFound);
  EXPECT_FALSE(pc.graphics);
}

TEST(PcxReaderTest, AHugePictureIsReadFromItsStartAndItsEnd) {
  TempDir dir;
  // 1 GiB: the header, pixels, a gap of zeros (pixel 0) and the palette.
  auto start = MakePcx(SizedHeader(320, 200), {0xC2, 7, 5});
  start.resize(start.size() - kPcxPaletteBlockSize);
  const auto end = MakePcx(SizedHeader(1, 1), {});
  const std::uint64_t size = std::uint64_t{1} << 30;
  testing::WriteBytes(dir / "huge.pcx", start);
  std::filesystem::resize_file(dir / "huge.pcx", size - kPcxPaletteBlockSize);
  {
    std::ofstream out(dir / "huge.pcx", std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(end.data()) + end.size() - kPcxPaletteBlockSize,
              kPcxPaletteBlockSize);
  }
  RunRecord record;
  record.SourceFile = dir / "huge.pcx";
  FakePc pc;
  ASSERT_EQ(ReadPicture(record, pc), ReadStatus::ReadOk);
  EXPECT_EQ(pc.canvas[1], 7);
  EXPECT_EQ(pc.canvas[2], 5);
  EXPECT_EQ(pc.canvas[kCanvasSize - 1], 0);
  EXPECT_EQ(record.Palette[255], (pc::Rgb6{63, 0, 31}));
}

TEST(PcxReaderTest, ASourceThatIsNotARegularFileIsAnIoFailure) {
  RunRecord record;
  record.SourceFile = "/dev/zero";
  FakePc pc;
  try {
    ReadPicture(record, pc);
    FAIL() << "no failure";
  } catch (const IoFailure& failure) {
    EXPECT_STREQ(failure.what(), "/dev/zero: cannot read: not a regular file");
  }
  EXPECT_FALSE(pc.graphics);
}

// Pictures made by real encoders, compared with their own decoder.
class EncodedPcxTest : public ::testing::TestWithParam<std::tuple<const char*, int, int>> {};

TEST_P(EncodedPcxTest, MatchesPcxtoppm) {
  const auto [encoder, width, height] = GetParam();
  TempDir dir;
  const std::string ppm = dir / "in.ppm", pcx = dir / "pic.pcx", back = dir / "back.ppm";
  testing::WritePpm(ppm, width, height, [](int x, int y) { return (x * 7 + y * 3) % 200; });
  const std::string encode = std::string(encoder) == "ppmtopcx"
                                 ? "ppmtopcx -8bit " + ppm + " > " + pcx
                                 : "convert " + ppm + " -type palette " + pcx;
  ASSERT_TRUE(testing::Run(encode + " 2>/dev/null")) << encode;
  ASSERT_TRUE(testing::Run("pcxtoppm " + pcx + " > " + back + " 2>/dev/null"));
  const auto decoded = pc::test::ReadPpm(back);
  ASSERT_TRUE(decoded) << back << " is not an 8-bit binary PPM";
  ASSERT_EQ(decoded->width, width);
  ASSERT_EQ(decoded->height, height);
  const std::vector<std::uint8_t>& expected = decoded->rgb;

  const auto file = testing::ReadBytes(pcx);
  RunRecord record;
  record.SourceFile = pcx;
  FakePc pc;
  ASSERT_EQ(ReadPicture(record, pc), ReadStatus::ReadOk);
  // The file's own 8-bit palette, to compare colours exactly.
  const std::uint8_t* palette = file.data() + file.size() - 768;
  const int bytes_per_line = file[66] | (file[67] << 8);
  const int line_length = width + (width & 1);
  // The canvas holds the file's line stream re-cut into rows of even length.
  for (int y = 0; y < height && y < 200; ++y) {
    for (int x = 0; x < width; ++x) {
      const int stream = y * line_length + x;
      const int sy = stream / bytes_per_line, sx = stream % bytes_per_line;
      if (sx >= width || sy >= height) {
        continue;  // a pad byte of the file
      }
      const std::uint8_t index = pc.canvas[y * 320 + x];
      for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(palette[3 * index + c], expected[(sy * width + sx) * 3 + c])
            << encoder << " pixel " << x << "," << y;
      }
    }
  }
}

// Test names may hold only letters, digits and underscores, hence ppmtopcx_320x200.
std::string EncoderCaseName(
    const ::testing::TestParamInfo<std::tuple<const char*, int, int>>& info) {
  return std::string(std::get<0>(info.param)) + "_" + std::to_string(std::get<1>(info.param)) +
         "x" + std::to_string(std::get<2>(info.param));
}

// The odd widths 101 and 33 bring pad bytes into play; 320x200 fills the canvas.
INSTANTIATE_TEST_SUITE_P(Encoders, EncodedPcxTest,
                         ::testing::Values(std::make_tuple("ppmtopcx", 320, 200),
                                           std::make_tuple("ppmtopcx", 101, 9),
                                           std::make_tuple("convert", 64, 40),
                                           std::make_tuple("convert", 33, 5)),
                         EncoderCaseName);

}  // namespace
}  // namespace quadtone
