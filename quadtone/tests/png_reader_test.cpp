// PNG pictures through the built program: each gives on screen, on standard
// output and in every file exactly what the PCX of the same pixels and
// palette gives; unfit ones are refused with their reason on standard error.
#include <gtest/gtest.h>

#include <filesystem>

#include "pc_test/png_file.h"
#include "test_files.h"

namespace quadtone {
namespace {

using testing::ReadBytes;
using testing::ReadText;
using testing::TempDir;
using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<std::uint8_t, 3>;
namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string out, err;
};

// The program run in `folder` with the script lines as its input.
RunResult Quadtone(const fs::path& folder, const std::vector<std::string>& script,
                   const std::string& arguments) {
  std::string text;
  for (const std::string& line : script) {
    text += line + "\n";
  }
  testing::WriteBytes(folder / "run.txt", Bytes(text.begin(), text.end()));
  const std::string command = "cd '" + folder.string() + "' && QUADTONE_INPUT=run.txt '" +
                              QUADTONE_BINARY + "' " + arguments + " > out.txt 2> err.txt";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(folder / "out.txt"),
          ReadText(folder / "err.txt")};
}

// The screen as shown, then after the dither, and the files written.
const std::vector<std::string> kDumpingScript = {"dump shown.bin",    "key Enter", "key a", "key x",
                                                 "dump dithered.bin", "key Enter"};

// The PCX of `indices` (rows of `width`, padded with 0 to even) with
// `palette` padded with black.
Bytes PcxOf(int width, int height, const std::vector<Rgb>& palette, const Bytes& indices) {
  const int line = width + (width & 1);
  Bytes data;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < line; ++x) {
      const std::uint8_t value = x < width ? indices[std::size_t(y) * width + x] : 0;
      if (value >= 0xC0) {
        data.push_back(0xC1);
      }
      data.push_back(value);
    }
  }
  Bytes pcx = testing::MakePcx(testing::SizedHeader(width, height), data);
  const std::size_t start = pcx.size() - 768;
  for (std::size_t i = 0; i < 256; ++i) {
    const Rgb colour = i < palette.size() ? palette[i] : Rgb{};
    std::copy(colour.begin(), colour.end(), pcx.begin() + std::ptrdiff_t(start + 3 * i));
  }
  return pcx;
}

struct Outputs {
  RunResult run;
  Bytes tiles, map, shown, dithered;
};

Outputs Convert(const fs::path& folder, const std::string& picture,
                const std::vector<std::string>& script = kDumpingScript) {
  Outputs outputs{
      Quadtone(folder, script, "o b " + picture + " tiles.bin map.bin"), {}, {}, {}, {}};
  outputs.tiles = ReadBytes(folder / "tiles.bin");
  outputs.map = ReadBytes(folder / "map.bin");
  outputs.shown = ReadBytes(folder / "shown.bin");
  outputs.dithered = ReadBytes(folder / "dithered.bin");
  return outputs;
}

// The report names the source and its size; the rest is the same.
std::string WithoutSourceLine(const std::string& report) {
  const std::size_t start = report.find("PCX Source File");
  return start == std::string::npos
             ? report
             : report.substr(0, start) + report.substr(report.find('\n', start));
}

void ExpectSame(const Outputs& png, const Outputs& pcx, bool screens = true) {
  EXPECT_EQ(png.run.status, 0) << png.run.err;
  EXPECT_EQ(png.run.err, pcx.run.err);
  EXPECT_EQ(WithoutSourceLine(png.run.out), WithoutSourceLine(pcx.run.out));
  EXPECT_FALSE(png.tiles.empty());
  EXPECT_EQ(png.tiles, pcx.tiles);
  EXPECT_EQ(png.map, pcx.map);
  if (screens) {
    EXPECT_EQ(png.shown, pcx.shown);
    EXPECT_EQ(png.dithered, pcx.dithered);
  }
}

struct PaletteCase {
  int width, height, entries, bit_depth;
  bool interlaced;
};

TEST(PngReader, PalettePicturesConvertAsThePcxOfTheirPixelsAndPalette) {
  const PaletteCase cases[] = {
      {320, 200, 256, 8, false},
      {101, 9, 4, 2, true},
      {160, 144, 16, 4, false},
      {33, 17, 2, 1, true},
  };
  for (const PaletteCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    pc::test::PngContent content{
        c.width, c.height, PNG_COLOR_TYPE_PALETTE, c.bit_depth, c.interlaced, {}, {}, {}};
    std::vector<Rgb> palette;
    for (int i = 0; i < c.entries; ++i) {
      palette.push_back({std::uint8_t(i * 41), std::uint8_t(255 - i * 3), std::uint8_t(i * 7)});
      content.palette.push_back({palette.back()[0], palette.back()[1], palette.back()[2]});
    }
    Bytes indices;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        indices.push_back(std::uint8_t((x / 3 + y * 5 + x * y / 7) % c.entries));
        content.samples.push_back(indices.back());
      }
    }
    TempDir png_dir, pcx_dir;
    testing::WriteBytes(png_dir / "pic.png", pc::test::MakePng(content));
    testing::WriteBytes(pcx_dir / "pic.pcx", PcxOf(c.width, c.height, palette, indices));
    ExpectSame(Convert(png_dir.Path(), "pic.png"), Convert(pcx_dir.Path(), "pic.pcx"));
  }
}

// Transparent pixels are white: the same as opaque white pixels.
TEST(PngReader, TransparentPixelsAreWhite) {
  pc::test::PngContent content{64, 48, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, {}, {}};
  Bytes indices;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int kind = (x / 8 + y / 4) % 3;  // white, transparent black, grey
      content.samples.insert(content.samples.end(), {std::uint16_t(kind == 0   ? 255
                                                                   : kind == 1 ? 0
                                                                               : 90),
                                                     std::uint16_t(kind == 1 ? 0 : 255)});
      indices.push_back(std::uint8_t(kind == 2 ? 1 : 0));
    }
  }
  TempDir png_dir, pcx_dir;
  testing::WriteBytes(png_dir / "pic.png", pc::test::MakePng(content));
  testing::WriteBytes(pcx_dir / "pic.pcx", PcxOf(64, 48, {{255, 255, 255}, {90, 90, 90}}, indices));
  ExpectSame(Convert(png_dir.Path(), "pic.png"), Convert(pcx_dir.Path(), "pic.pcx"));
}

// The same 320x200 pixels from netpbm and ImageMagick as PCX and as PNG of
// every kind give the same files: the palettes' orders differ, the colours
// of the pixels do not.
TEST(PngReader, RealEncodersPngsConvertAsTheirPcx) {
  TempDir dir;
  testing::WritePpm(dir / "pic.ppm", 320, 200,
                    [](int x, int y) { return (x / 5 + y / 3 * 7) % 150; });
  ASSERT_TRUE(testing::Run("cd " + dir.Path().string() +
                           " && ppmtopcx -8bit pic.ppm > pic.pcx 2>/dev/null"));
  const std::vector<std::string> script = {"key Enter", "key a", "key n", "key Enter"};
  const Outputs pcx = Convert(dir.Path(), "pic.pcx", script);
  const char* const commands[] = {
      "pnmtopng pic.ppm > pic.png",
      "pnmtopng -interlace pic.ppm > pic.png",
      "convert pic.ppm PNG8:pic.png",
      "convert pic.ppm PNG24:pic.png",
      "convert pic.ppm -depth 16 -interlace PNG PNG48:pic.png",
  };
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(testing::Run("cd " + dir.Path().string() + " && " + command + " 2>/dev/null"));
    ExpectSame(Convert(dir.Path(), "pic.png", script), pcx, false);
  }
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.path().filename().string().ends_with(".txt")) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Refused pictures: exit status 1, the file and the reason on standard
// error, and no file written; standard output holds only the described
// block of a picture too large.
TEST(PngReader, RefusedPicturesWriteNothingAndSayWhy) {
  TempDir dir;
  const Bytes many = pc::test::ManyColoursPng(20, 20);
  testing::WriteBytes(dir / "many.png", many);
  testing::WriteBytes(dir / "crc.png", pc::test::WithImageDataCrcBroken(many));
  testing::WriteBytes(dir / "cut.png", pc::test::CutInImageData(many, 9));
  testing::WriteBytes(dir / "wide.png", pc::test::WhitePng(321, 1));
  testing::WriteBytes(dir / "bomb.png", pc::test::DecompressionBomb(60000, 60000));
  std::string text;
  while (text.size() < 1000) {
    text += "Some words, far more than a PCX header of them. ";
  }
  testing::WriteBytes(dir / "notes.txt.pic", Bytes(text.begin(), text.end()));
  const std::vector<std::string> before = FilesIn(dir.Path());
  const std::string block = "QUADTONE v2.14\n" + std::string(75, '~') + "\n";
  const std::string crop = " -crop 320x200+0+0 +repage out.png, or scale it down: convert ";
  struct Case {
    std::string picture, out, err;
  };
  const Case cases[] = {
      {"many.png", "",
       "quadtone: many.png: 400 colours; at most 256 are read\n"
       "quadtone: hint: reduce them: convert many.png +dither -colors 256 PNG8:out.png\n"},
      {"crc.png", "", "quadtone: crc.png: damaged PNG picture (IDAT: CRC error)\n"},
      {"cut.png", "", "quadtone: cut.png: PNG picture cut short\n"},
      {"wide.png", block + "Error: WIDE.PNG is bigger than 320x200.\n",
       "quadtone: wide.png: 321x1 pixels; at most 320x200 are read\n"
       "quadtone: hint: crop it: convert wide.png" +
           crop + "wide.png -sample 320x200 out.png\n"},
      {"BOMB.png", block + "Error: BOMB.PNG is bigger than 320x200.\n",
       "quadtone: BOMB.png: 60000x60000 pixels; at most 320x200 are read\n"
       "quadtone: hint: crop it: convert bomb.png" +
           crop + "bomb.png -sample 320x200 out.png\n"},
      {"notes.txt.pic", block + "Error: NOTES.TXT.PIC has an invalid picture size.\n",
       "quadtone: notes.txt.pic: not a PCX or PNG picture\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    const RunResult run =
        Quadtone(dir.Path(), {"key Enter"}, "n b " + c.picture + " tiles.bin map.bin");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(FilesIn(dir.Path()), before);
  }
}

// The hints' commands make pictures that convert, from PNG and from PCX.
TEST(PngReader, TheHintsCommandsMakeConvertiblePictures) {
  TempDir dir;
  testing::WriteBytes(dir / "many.png", pc::test::ManyColoursPng(200, 100));
  testing::WriteBytes(dir / "wide.png", pc::test::WhitePng(400, 300));
  testing::WritePpm(dir / "wide.ppm", 330, 10, [](int x, int y) { return x + y; });
  ASSERT_TRUE(testing::Run("cd " + dir.Path().string() +
                           " && ppmtopcx -8bit wide.ppm > wide.pcx 2>/dev/null"));
  const std::vector<std::string> script = {"key Enter", "key a", "key n", "key Enter"};
  for (const std::string picture : {"many.png", "wide.png", "wide.pcx"}) {
    SCOPED_TRACE(picture);
    const RunResult refused = Quadtone(dir.Path(), script, "n b " + picture + " tiles.bin");
    ASSERT_EQ(refused.status, 1);
    std::size_t at = refused.err.find("convert ");
    ASSERT_NE(at, std::string::npos) << refused.err;
    while (at != std::string::npos) {
      const std::size_t end = refused.err.find_first_of(",\n", at);
      const std::string command = refused.err.substr(at, end - at);
      ASSERT_TRUE(testing::Run("cd " + dir.Path().string() + " && " + command)) << command;
      const RunResult run = Quadtone(dir.Path(), script, "n b out.png tiles.bin");
      EXPECT_EQ(run.status, 0) << command << ": " << run.err;
      at = refused.err.find("convert ", end);
    }
  }
}

}  // namespace
}  // namespace quadtone
