// PNG pictures through the karvel binary: each gives on standard output and
// in every file exactly what the GIF87a of the same pixels and palette
// gives; damaged or unfit ones are refused with one line on standard error.
#include <gtest/gtest.h>

#include <map>

#include "pc_test/png_file.h"
#include "snes_preview.h"
#include "test_support.h"

namespace karvel_test {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

// The GIF87a of `indices` with `palette` as its table, padded with black to
// 16 or 256 entries.
Bytes gifOf(int width, int height, const std::vector<Rgb>& palette, const Bytes& indices) {
  const int colours = palette.size() <= 16 ? 16 : 256;
  Bytes gif = encodeGif(width, height, colours, indices);
  constexpr std::size_t kTable = 13;
  for (int i = 0; i < colours; ++i) {
    const Rgb colour = i < int(palette.size()) ? palette[i] : Rgb{};
    std::copy(colour.begin(), colour.end(), gif.begin() + kTable + 3 * i);
  }
  return gif;
}

// The answers that write every file, the palette number asked for 16 colours.
std::string answersFor(const std::string& name, std::size_t colours) {
  return name + (colours <= 16 ? " . 3 . .\n" : " . . .\n");
}

struct Outputs {
  ProcessRun run;
  Bytes map, col, set;
};

Outputs convert(const fs::path& folder, const std::string& answers) {
  Outputs outputs{runBinary(folder, "", answers), {}, {}, {}};
  outputs.map = readFile(folder / "pic.MAP");
  outputs.col = readFile(folder / "pic.COL");
  outputs.set = readFile(folder / "pic.SET");
  return outputs;
}

// The run on `png` and on `gif`, each answered "pic" and found as pic.png
// and pic.GIF: the same transcript and the same three files.
void expectSameAsGif(const Bytes& png, const Bytes& gif, std::size_t colours, bool large = false) {
  TempDir pngFolder, gifFolder;
  writeFile(pngFolder / "pic.png", png);
  writeFile(gifFolder / "pic.GIF", gif);
  const Outputs fromPng = convert(pngFolder.Path(), answersFor("pic", colours));
  const Outputs fromGif = convert(gifFolder.Path(), answersFor("pic", colours));
  EXPECT_EQ(fromPng.run.status, 0);
  EXPECT_EQ(fromPng.run.out, fromGif.run.out);
  EXPECT_EQ(fromPng.map, fromGif.map);
  EXPECT_EQ(fromPng.col, fromGif.col);
  EXPECT_EQ(fromPng.set, fromGif.set);
  // Only a picture larger than 256x256 gets a hint.
  EXPECT_EQ(fromPng.run.err.empty(), !large) << fromPng.run.err;
}

struct PaletteCase {
  int width, height, entries, bitDepth;
  bool interlaced;
};

TEST(PngPicture, PalettePicturesConvertAsTheirGif87a) {
  const PaletteCase cases[] = {
      {256, 256, 16, 4, false}, {37, 23, 2, 1, true},   {100, 50, 4, 2, false},
      {256, 224, 256, 8, true}, {20, 20, 17, 8, false}, {300, 270, 200, 8, false},
  };
  for (const PaletteCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " +
                 std::to_string(c.entries) + " entries");
    pc::test::PngContent content{
        c.width, c.height, PNG_COLOR_TYPE_PALETTE, c.bitDepth, c.interlaced, {}, {}, {}};
    std::vector<Rgb> palette;
    for (int i = 0; i < c.entries; ++i) {
      palette.push_back({std::uint8_t(i * 53), std::uint8_t(255 - i), std::uint8_t(i * 7 + 3)});
      content.palette.push_back({palette.back()[0], palette.back()[1], palette.back()[2]});
    }
    const Picture picture = tiledPicture(c.width, c.height, c.entries, 3);
    std::map<Rgb, std::uint8_t> number;
    Bytes indices;
    for (std::size_t i = 0; i < picture.rgb.size(); i += 3) {
      const Rgb colour = {picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]};
      const auto [at, added] = number.emplace(colour, std::uint8_t(number.size()));
      indices.push_back(at->second);
      content.samples.push_back(at->second);
    }
    expectSameAsGif(pc::test::MakePng(content), gifOf(c.width, c.height, palette, indices),
                    palette.size(), c.width > 256 || c.height > 256);
  }
}

// Fully transparent pixels are entry 0, black, before every other colour,
// whatever their own colour; an opaque black stays a colour of its own.
TEST(PngPicture, TransparentPixelsAreEntryZero) {
  pc::test::PngContent content{16, 8, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {}};
  Bytes indices;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int kind = (x / 4 + y) % 4;  // opaque red, transparent, opaque black, transparent
      const std::uint16_t alpha = kind % 2 == 1 ? 0 : 255;
      const std::uint16_t green = kind % 2 == 1 ? std::uint16_t(x * 9) : 0;
      content.samples.insert(content.samples.end(),
                             {std::uint16_t(kind == 0 ? 200 : 0), green, 0, alpha});
      indices.push_back(std::uint8_t(kind % 2 == 1 ? 0 : kind == 0 ? 1 : 2));
    }
  }
  expectSameAsGif(pc::test::MakePng(content), gifOf(16, 8, {{}, {200, 0, 0}, {}}, indices), 3);
}

struct EncoderCase {
  const char* name;
  std::string command;  // from pic.ppm to pic.png
  int width, height, colours;
};

// Pictures that netpbm and ImageMagick write, in palette and true colour,
// interlaced or not: what the SNES shows from the outputs is the picture,
// and a picture without a palette converts exactly as the GIF87a of its
// colours in the order they first appear.
TEST(PngPicture, RealEncodersPicturesConvertAsTheirGif87a) {
  if (!haveTool("pnmtopng") || !haveTool("convert")) {
    GTEST_SKIP() << "netpbm or ImageMagick is not installed";
  }
  const EncoderCase cases[] = {
      {"pnmtopng", "pnmtopng pic.ppm > pic.png", 256, 256, 16},
      {"pnmtopng interlaced", "pnmtopng -interlace pic.ppm > pic.png", 320, 240, 200},
      {"PNG8", "convert pic.ppm PNG8:pic.png", 200, 100, 16},
      {"PNG24", "convert pic.ppm PNG24:pic.png", 256, 256, 16},
      {"PNG48 interlaced", "convert pic.ppm -depth 16 -interlace PNG PNG48:pic.png", 300, 300, 256},
      {"grey", "convert pic.ppm -colorspace Gray -depth 16 PNG:pic.png", 64, 64, 16},
  };
  for (const EncoderCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writePpm(dir / "pic.ppm", tiledPicture(c.width, c.height, c.colours, 11));
    ASSERT_EQ(shell("cd " + dir.Path().string() + " && " + c.command + " 2>/dev/null"), 0);
    ASSERT_EQ(shell("cd " + dir.Path().string() +
                    " && pngtopam pic.png | pamdepth 255 | ppmtoppm > seen.ppm 2>/dev/null"),
              0);
    const Picture seen = readPpm(dir / "seen.ppm");
    std::map<Rgb, std::uint8_t> number;
    std::vector<Rgb> palette;
    Bytes indices(256 * 256, 0);
    for (int y = 0; y < std::min(seen.height, 256); ++y) {
      for (int x = 0; x < std::min(seen.width, 256); ++x) {
        const Rgb colour = {seen.at(x, y)[0], seen.at(x, y)[1], seen.at(x, y)[2]};
        const auto [at, added] = number.emplace(colour, std::uint8_t(number.size()));
        if (added) {
          palette.push_back(colour);
        }
        indices[y * 256 + x] = at->second;
      }
    }
    const Outputs outputs = convert(dir.Path(), answersFor("pic", palette.size()));
    ASSERT_EQ(outputs.run.status, 0) << outputs.run.err;
    std::string error;
    const auto rebuilt = snes_preview::rebuildPicture(outputs.map, outputs.set, outputs.col, error);
    ASSERT_TRUE(rebuilt) << error;
    // Pixels beyond the picture show entry 0.
    const unsigned entry0 = outputs.col[0] | outputs.col[1] << 8;
    const int background[3] = {int(entry0 & 31), int(entry0 >> 5 & 31), int(entry0 >> 10 & 31)};
    int mismatches = 0;
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        for (int k = 0; k < 3; ++k) {
          const int expected =
              x < seen.width && y < seen.height ? seen.at(x, y)[k] >> 3 : background[k];
          mismatches += (*rebuilt)[3 * (y * 256 + x) + k] >> 3 != expected;
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
    const Bytes png = readFile(dir / "pic.png");
    constexpr std::size_t kColourType = 25;
    if (png[kColourType] != PNG_COLOR_TYPE_PALETTE) {
      expectSameAsGif(png, gifOf(256, 256, palette, indices), palette.size(),
                      seen.width > 256 || seen.height > 256);
    }
  }
}

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Every refusal: exit status 1, nothing more on standard output than the
// prompt, the file and the reason on standard error, with a command that
// fixes the picture where one can, and no file written.
TEST(PngPicture, RefusedPicturesWriteNothingAndSayWhy) {
  TempDir dir;
  const Bytes many = pc::test::ManyColoursPng(20, 20);
  writeFile(dir / "many.png", many);
  writeFile(dir / "crc.png", pc::test::WithImageDataCrcBroken(many));
  writeFile(dir / "cut.png", pc::test::CutInImageData(many, 9));
  writeFile(dir / "wide.png", pc::test::WhitePng(4097, 1));
  writeFile(dir / "bomb.png", pc::test::DecompressionBomb(60000, 60000));
  const std::vector<std::string> before = filesIn(dir.Path());
  struct Case {
    std::string answer, err;
  };
  const Case cases[] = {
      {"many",
       "karvel: many.PNG: 400 colours in its top-left 256x256; at most 256 are read\n"
       "karvel: hint: reduce them: convert many.png +dither -colors 256 PNG8:out.png (-colors 16 "
       "for a 16-colour picture)\n"},
      {"crc", "karvel: crc.PNG: damaged PNG picture (IDAT: CRC error)\n"},
      {"CUT.PNG", "karvel: CUT.PNG: PNG picture cut short\n"},
      {"wide",
       "karvel: wide.PNG: 4097x1 pixels; at most 4096x4096 are read\n"
       "karvel: hint: scale it down: convert wide.png -sample 256x256 out.png\n"},
      {"bomb",
       "karvel: bomb.PNG: 60000x60000 pixels; at most 4096x4096 are read\n"
       "karvel: hint: scale it down: convert bomb.png -sample 256x256 out.png\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const ProcessRun run = runBinary(dir.Path(), "", c.answer + " . 1 . .\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "\nKARVEL    Version 1   23/11/93\n\nGIF filename >");
    EXPECT_EQ(run.err, c.err);
    std::vector<std::string> after = filesIn(dir.Path());
    std::erase_if(after, [](const std::string& name) { return name.ends_with(".txt"); });
    EXPECT_EQ(after, before);
  }
}

// The hints' commands make pictures that convert.
TEST(PngPicture, TheHintsCommandsMakeConvertiblePictures) {
  if (!haveTool("convert")) {
    GTEST_SKIP() << "ImageMagick is not installed";
  }
  TempDir dir;
  writeFile(dir / "many.png", pc::test::ManyColoursPng(300, 260));
  writeFile(dir / "wide.png", pc::test::WhitePng(5000, 3));
  for (const std::string picture : {"many", "wide"}) {
    SCOPED_TRACE(picture);
    const ProcessRun refused = runBinary(dir.Path(), "", picture + " . . .\n");
    ASSERT_EQ(refused.status, 1);
    const std::size_t command = refused.err.rfind("convert ");
    ASSERT_NE(command, std::string::npos) << refused.err;
    const std::string line =
        refused.err.substr(command, refused.err.find_first_of("(\n", command) - command);
    ASSERT_EQ(shell("cd " + dir.Path().string() + " && " + line), 0) << line;
    const ProcessRun run = runBinary(dir.Path(), "", "out . 1 . . .\n");
    EXPECT_EQ(run.status, 0) << run.err;
  }
}

// A name without a '.' finds NAME.GIF first, NAME.PNG only without it; a
// PNG is read as one whatever its name.
TEST(PngPicture, PicturesAreFoundByNameAndKnownBySignature) {
  TempDir dir;
  writeFile(dir / "pic.gif", encodeGif(8, 8, 16, Bytes(64, 1)));
  writeFile(dir / "PIC.PNG", pc::test::ManyColoursPng(20, 20));
  writeFile(dir / "art.gif", pc::test::WhitePng(8, 8));
  writeFile(dir / "ART.PNG", pc::test::ManyColoursPng(20, 20));
  const ProcessRun gif = runBinary(dir.Path(), "", "pic . 1 . .\n");
  EXPECT_EQ(gif.status, 0) << gif.err;
  EXPECT_TRUE(fs::exists(dir / "pic.MAP"));
  const ProcessRun png = runBinary(dir.Path(), "", "art.gif . 1 . .\n");
  EXPECT_EQ(png.status, 0) << png.err;
  // One colour, white, padded with black to 16.
  Bytes white(32, 0);
  white[0] = 0xFF;
  white[1] = 0x7F;
  EXPECT_EQ(readFile(dir / "art.COL"), white);
}

}  // namespace
}  // namespace karvel_test
