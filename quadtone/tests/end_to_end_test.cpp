// The built program run on PCX files made by netpbm, driven by input
// scripts; its outputs checked against a model of the picture decoded by
// pcxtoppm, against each other, and against real assemblers and compilers.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>

#include "test_files.h"

namespace quadtone {
namespace {

using testing::ReadBytes;
using testing::ReadText;
using testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

// The status stays -1 when the program did not exit normally, for example when a signal ended it.
struct RunResult {
  int status = -1;
  std::string out, err;
};

// Makes one shell word of the text. A single quote closes the quoting, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// Gives a test its own folder holding pic.ppm, Pic.PCX and back.ppm, the picture decoded again by
// pcxtoppm. Quadtone() runs the program inside that folder and collects its status and both output
// streams. Most tests ask for pic.pcx while the file is Pic.PCX, so they also depend on the lookup
// that ignores case.
class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 320x200, 200 colours: a diagonal pattern that repeats every 8 rows in
    // its left half and varies in its right half.
    testing::WritePpm(dir / "pic.ppm", 320, 200, [](int x, int y) {
      // The left half repeats every 16 columns and 8 rows, so the default region of 160x144 has at
      // most two different tiles. The optimised set is therefore tiny, which the test with the
      // file size limit needs.
      return x < 160 ? (x % 16 + y % 8) * 6 : (x * 7 + y * 3) % 200;
    });
    ASSERT_TRUE(testing::Run("ppmtopcx -8bit " + dir / "pic.ppm" + " > " + dir / "Pic.PCX" +
                             " 2>/dev/null && pcxtoppm " + dir / "Pic.PCX" + " > " +
                             dir / "back.ppm 2>/dev/null"));
  }

  // Runs quadtone in the test folder with the script lines as its input.
  // `launcher` comes before the program on the command line.
  RunResult Quadtone(const std::vector<std::string>& script, const std::string& arguments,
                     const std::string& launcher = "") {
    std::string text;
    for (const std::string& line : script) {
      text += line + "\n";
    }
    // Written anew for each run; QUADTONE_INPUT names it relative to the test folder, which is why
    // the command starts with cd.
    testing::WriteBytes(dir / "run.txt", Bytes(text.begin(), text.end()));
    // The arguments go in unquoted so that the shell splits them into words; a test that needs a
    // backslash in a name quotes it itself.
    const std::string command = "cd " + Quote(dir.Path().string()) + " && QUADTONE_INPUT=run.txt " +
                                launcher + " " + Quote(QUADTONE_BINARY) + " " + arguments +
                                " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, from which the exit code has to be extracted.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir / "out.txt"),
            ReadText(dir / "err.txt")};
  }

  Bytes File(const std::string& name) { return ReadBytes(dir / name); }

  TempDir dir;
};

// One key for each wait in Convert: Enter accepts the default region, "a" dismisses the cut-out,
// "n" asks for no dither, and Enter accepts the default shade ranges.
const std::vector<std::string> kDefaultScript = {"key Enter", "key a", "key n", "key Enter"};

// Every "$XX" or "0xXX" value of the data lines, in order.
Bytes ReadHexValues(const std::string& text, const std::string& data_prefix) {
  Bytes bytes;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Lines without the data prefix are passed over, so figures in headers and labels are not
    // taken for data.
    if (line.rfind(data_prefix, 0) != 0) {
      continue;
    }
    // Stops at a "$" or at the "x" of "0x" and reads the two digits after it: "$3C" and "0x3C"
    // both give 60.
    for (std::size_t at = line.find_first_of("$x"); at != std::string::npos;
         at = line.find_first_of("$x", at + 1)) {
      bytes.push_back(static_cast<std::uint8_t>(std::stoi(line.substr(at + 1, 2), nullptr, 16)));
    }
  }
  return bytes;
}

// Takes the binary output as the reference and compares the other three formats with it, both as
// text and after real tools have assembled or compiled them.
TEST_F(EndToEndTest, EveryFormatHoldsTheBinaryBytes) {
  for (const std::string mode : {"n", "o"}) {
    ASSERT_EQ(Quadtone(kDefaultScript, mode + " b pic.pcx tiles.bin map.bin").status, 0);
    const Bytes tiles = File("tiles.bin"), map = File("map.bin");
    // The default region is 160x144 pixels, 20x18 tiles, with one map byte for each.
    ASSERT_EQ(map.size(), 360u);
    ASSERT_EQ(tiles.size() % 16, 0u);

    for (const std::string format : {"r", "t"}) {
      const RunResult run = Quadtone(kDefaultScript, mode + " " + format + " pic.pcx t.s m.s");
      ASSERT_EQ(run.status, 0) << run.err;
      // The two assembly formats begin their data lines differently: a space and "db" for RGBDS,
      // ".db" for TASM.
      const std::string prefix = format == "r" ? " db $" : ".db $";
      EXPECT_EQ(ReadHexValues(ReadText(dir / "t.s"), prefix), tiles) << mode << format;
      EXPECT_EQ(ReadHexValues(ReadText(dir / "m.s"), prefix), map) << mode << format;
      for (const std::string name : {"t", "m"}) {
        // Assembling shows that the syntax is accepted, and objcopy strips the object down to raw
        // bytes that can be compared with the binary files.
        ASSERT_TRUE(testing::Run("cd " + dir.Path().string() + " && z80-unknown-coff-as -o " +
                                 name + ".o " + name + ".s && z80-unknown-coff-objcopy -O binary " +
                                 name + ".o " + name + ".out"))
            << mode << format;
      }
      EXPECT_EQ(File("t.out"), tiles) << mode << format;
      EXPECT_EQ(File("m.out"), map) << mode << format;
    }

    ASSERT_EQ(Quadtone(kDefaultScript, mode + " d pic.pcx tiles.c map.c").status, 0);
    EXPECT_EQ(ReadHexValues(ReadText(dir / "tiles.c"), "0x"), tiles);
    EXPECT_EQ(ReadHexValues(ReadText(dir / "map.c"), "0x"), map);
    // Shows that the C files compile for the sm83 target. Their contents are checked below by a
    // program that can run on the host.
    ASSERT_TRUE(testing::Run("cd " + dir.Path().string() +
                             " && sdcc -msm83 -c tiles.c -o tiles.rel && sdcc -msm83 -c map.c -o "
                             "map.rel"));
    // Includes both C files in one source, so their names must not clash, and dumps the arrays by
    // sizeof, which also catches an array of the wrong length.
    const std::string harness = R"(#include <stdio.h>
#include "tiles.c"
#include "map.c"
int main(void) {
  FILE* t = fopen("c_tiles.bin", "wb");
  FILE* m = fopen("c_map.bin", "wb");
  fwrite(tiledata, 1, sizeof tiledata, t);
  fwrite(tilemap, 1, sizeof tilemap, m);
  return fclose(t) | fclose(m);
}
)";
    testing::WriteBytes(dir / "harness.c", Bytes(harness.begin(), harness.end()));
    // With -Werror a mere warning about the generated C fails the test.
    ASSERT_TRUE(testing::Run("cd " + dir.Path().string() +
                             " && gcc -Wall -Werror -o harness harness.c && ./harness"));
    EXPECT_EQ(File("c_tiles.bin"), tiles) << mode;
    EXPECT_EQ(File("c_map.bin"), map) << mode;
  }
}

TEST_F(EndToEndTest, FourNamesWriteNoMapInAnyFormat) {
  for (const std::string format : {"b", "r", "t", "d"}) {
    for (const std::string mode : {"n", "o"}) {
      ASSERT_EQ(Quadtone(kDefaultScript, mode + " " + format + " pic.pcx Tiles.Out").status, 0);
      int files = 0;
      // Counting the folder's entries catches a stray file under any name, not just an unwanted
      // map.
      for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++files;
      }
      // pic.ppm, Pic.PCX, back.ppm, run.txt, out.txt, err.txt and the tiles.
      EXPECT_EQ(files, 7) << mode << format;
      EXPECT_TRUE(std::filesystem::exists(dir / "Tiles.Out"));
      // Removed so that the next combination starts again from the same six files.
      std::filesystem::remove(dir / "Tiles.Out");
    }
  }
}

// What the converter should make of the picture decoded by pcxtoppm.
struct Model {
  // The starting values repeat the program's default selection and shade ranges, so a case has to
  // state just what its keys change.
  int left = 0, top = 0, right = 159, bottom = 143;
  bool checkerboard = false;
  std::array<int, 3> highs{15, 31, 47};  // the high level of shades 0..2

  // Counts the 8-pixel canvas columns that the region touches, not width / 8: 3..154 is 152 pixels
  // wide, yet it gives 19 - 0 + 1 = 20 columns, and 1..256 gives 33.
  int Columns() const { return right / 8 - left / 8 + 1; }
  int Rows() const { return bottom / 8 - top / 8 + 1; }

  Bytes Tiles(const Bytes& rgb, int grey_of_index_0) const {
    // Reduces the channels to 6 bits before averaging, as the program does. Averaging first could
    // round to another level.
    auto grey = [&](int x, int y) {
      const std::uint8_t* p = &rgb[(y * 320 + x) * 3];
      return ((p[0] >> 2) + (p[1] >> 2) + (p[2] >> 2)) / 3;
    };
    const int width = right - left + 1, height = bottom - top + 1;
    Bytes tiles;
    for (int ty = 0; ty < Rows(); ++ty) {
      for (int tx = 0; tx < Columns(); ++tx) {
        for (int y = 8 * ty; y < 8 * ty + 8; ++y) {
          std::uint8_t low = 0, high = 0;
          for (int x = 8 * tx; x < 8 * tx + 8; ++x) {
            // x and y count from the region's own corner. Where the tile grid reaches past the
            // region the program has colour 0, so its grey is used there.
            int v = x < width && y < height ? grey(left + x, top + y) : grey_of_index_0;
            // The parity uses corner coordinates because the program dithers after moving the
            // region, so a region's position in the picture does not shift the pattern. The filler
            // pixels are dithered too.
            if (checkerboard) {
              v = (x + y) % 2 == 0 ? std::max(v - 1, 0) : std::min(v + 1, 63);
            }
            // A level belongs to the first shade whose upper end it does not pass: with highs 15,
            // 31 and 47, level 31 is shade 1 and level 48 is shade 3.
            const int shade = v <= highs[0] ? 0 : v <= highs[1] ? 1 : v <= highs[2] ? 2 : 3;
            // The leftmost pixel of a tile row goes to the highest bit.
            const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
            // The darkest shade sets both bits: shade 0 is low 1 and high 1, shade 1 is high
            // alone, shade 2 is low alone, and shade 3 sets neither.
            low |= shade == 0 || shade == 2 ? bit : 0;
            high |= shade == 0 || shade == 1 ? bit : 0;
          }
          tiles.push_back(low);
          tiles.push_back(high);
        }
      }
    }
    return tiles;
  }
};

// One set of script lines with the model of the result it should lead to. The two Enter keys, and
// the key between selection and dither, are added by the test.
struct ScriptCase {
  const char* name;
  std::vector<std::string> selection_keys;  // before the selection's Enter
  std::string dither_key;
  std::vector<std::string> tuning_keys;  // before the tuning's Enter
  Model model;
};

std::vector<std::string> Repeat(int times, const std::string& line) {
  return std::vector<std::string>(static_cast<std::size_t>(times), line);
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// Plays key sequences through the program and compares the tile file byte for byte with the model,
// built from the separately decoded picture.
TEST_F(EndToEndTest, RegionsDitherAndTuningShapeTheTiles) {
  // Off the grid: three Rights and a Down give 3,1 to 162,144, then Home and PgUp cut it to
  // 154,136. 33 columns: twelve Ends reach right = 255, seven PgUps bottom = 87, and Right shifts
  // it to 1..256, which is 33x11 = 363 tiles and within the limit. Tuned: "1" three times lowers
  // 15 to 12; "4" raises 31 to 46 in fifteen steps and is then refused, as shade 2 is down to
  // level 47; for the same reason "5" does nothing, and "q" and Up are ignored.
  const ScriptCase cases[] = {
      {"default", {}, "key n", {}, {}},
      {"moved off the grid",
       {"key Right", "key Right", "key Right", "key Down", "wait 3", "key Home", "key PgUp"},
       "key n",
       {},
       {3, 1, 154, 136}},
      {"33 columns",
       Join({Repeat(12, "key End"), Repeat(7, "key PgUp"), {"key Right"}}),
       "key n",
       {},
       {1, 0, 256, 87}},
      {"smallest region at the corner",
       Join({Repeat(19, "key Home"), Repeat(17, "key PgUp")}),
       "key n",
       {},
       {0, 0, 7, 7}},
      {"checkerboard", {}, "key D", {}, {0, 0, 159, 143, true}},
      {"tuned ranges",
       {},
       "key d",
       Join({Repeat(3, "key 1"), Repeat(20, "key 4"), {"key q", "key Up"}, Repeat(2, "key 5")}),
       {0, 0, 159, 143, true, {12, 46, 47}}},
  };
  const Bytes pcx = File("Pic.PCX");
  const std::uint8_t* palette = pcx.data() + pcx.size() - 768;
  // Read from the PCX palette because the decoded PPM has colours but no indices, so it cannot
  // tell which colour has index 0.
  const int grey_of_index_0 = ((palette[0] >> 2) + (palette[1] >> 2) + (palette[2] >> 2)) / 3;
  const auto back = pc::test::ReadPpm(dir / "back.ppm");
  ASSERT_TRUE(back) << "back.ppm is not an 8-bit binary PPM";
  ASSERT_EQ(back->width, 320);
  const Bytes& rgb = back->rgb;

  for (const ScriptCase& c : cases) {
    // Esc stands for the key that dismisses the cut-out; its value does not matter.
    const auto script = Join(
        {c.selection_keys, {"key Enter", "key Esc", c.dither_key}, c.tuning_keys, {"key Enter"}});
    const RunResult run = Quadtone(script, "n b PIC.PCX tiles.bin map.bin");
    ASSERT_EQ(run.status, 0) << c.name << run.err;
    const int columns = c.model.Columns(), rows = c.model.Rows();
    const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
    EXPECT_NE(run.out.find("Target Size       : " + size + " tiles (" +
                           std::to_string(columns * rows) + " tiles)\n"),
              std::string::npos)
        << c.name << run.out;
    EXPECT_EQ(File("tiles.bin"), c.model.Tiles(rgb, grey_of_index_0)) << c.name;
    // Normal mode has one map byte for each grid tile, including tiles that reach past the region.
    EXPECT_EQ(File("map.bin").size(), static_cast<std::size_t>(columns * rows)) << c.name;
  }
}

// Checks that "X" has an effect, not which pixels it changes. Normal mode stores the whole grid,
// so the sizes must agree whatever the dither does.
TEST_F(EndToEndTest, PatternDitherChangesTheTiles) {
  ASSERT_EQ(Quadtone(kDefaultScript, "n b pic.pcx plain.bin").status, 0);
  const RunResult run =
      Quadtone({"key Enter", "key Space", "key X", "key Enter"}, "n b pic.pcx pattern.bin");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(File("pattern.bin").size(), File("plain.bin").size());
  EXPECT_NE(File("pattern.bin"), File("plain.bin"));
}

TEST_F(EndToEndTest, TooManyTilesWritesNothing) {
  // An existing map file, to show that a refused run leaves earlier output as it was.
  testing::WriteBytes(dir / "map.bin", {7});
  // Three Ends widen 160 to 184 pixels and three PgDns heighten 144 to 168, hence 23x21 = 483
  // tiles.
  const auto script =
      Join({Repeat(3, "key End"), Repeat(3, "key PgDn"), kDefaultScript});  // 23x21 tiles
  const RunResult run = Quadtone(script, "o b pic.pcx tiles.bin map.bin");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "quadtone: pic.pcx: region of 23x21 tiles (483 tiles); at most 384 are "
            "converted\n");
  EXPECT_EQ(run.out,
            "QUADTONE v2.14\n" + std::string(75, '~') + "\nError: Too many tiles (>384).\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "tiles.bin"));
  EXPECT_EQ(File("map.bin"), Bytes{7});
}

TEST_F(EndToEndTest, NamesFindFilesWhateverTheirCase) {
  const RunResult run = Quadtone(kDefaultScript, "n r pic.pcx Out/Tiles.S");
  ASSERT_EQ(run.status, 1);  // no folder Out yet
  EXPECT_NE(run.err.find("\nquadtone: Out/Tiles.S: cannot write: "), std::string::npos) << run.err;
  std::filesystem::create_directory(dir / "out");
  testing::WriteBytes(dir / "out/tiles.s", {1});
  ASSERT_EQ(Quadtone(kDefaultScript, "n r PIC.pcx 'OUT\\TILES.S'").status, 0);
  EXPECT_EQ(ReadText(dir / "out/tiles.s").rfind("; \r\n; QUADTONE v2.14\r\n", 0), 0u);
  EXPECT_NE(ReadText(dir / "out/tiles.s").find("\r\nOUT\\TILES.S_TileData:\r\n"),
            std::string::npos);
}

// The tile path can be written and the map path cannot, as the folder gone does not exist. The old
// tile file must survive although its own path is fine.
TEST_F(EndToEndTest, FailedWritesKeepTheOldFiles) {
  testing::WriteBytes(dir / "tiles.bin", {1, 2, 3});
  const RunResult run = Quadtone(kDefaultScript, "n b pic.pcx tiles.bin gone/map.bin");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("quadtone: gone/map.bin: cannot write: ", 0), 0u) << run.err;
  // The failure is thrown before the closing report, so nothing reaches standard output.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(File("tiles.bin"), (Bytes{1, 2, 3}));
}

// An output that cannot be written ends the run before the first screen: a
// script with no keys at all would otherwise run out there (status 3).
TEST_F(EndToEndTest, UnwritableOutputsAreRefusedBeforeTheFirstScreen) {
  std::filesystem::create_directory(dir / "folder.bin");
  testing::WriteBytes(dir / "locked.bin", {1});
  std::filesystem::permissions(dir / "locked.bin", std::filesystem::perms::owner_read);
  const struct {
    std::string arguments, err;
    bool as_user_only = false;  // root may write a read-only file
  } cases[] = {
      {"n b pic.pcx folder.bin", "quadtone: folder.bin: cannot write: Is a directory\n"},
      {"n b pic.pcx gone/tiles.bin",
       "quadtone: gone/tiles.bin: cannot write: No such file or directory\n"},
      {"n b pic.pcx tiles.bin gone/map.bin",
       "quadtone: gone/map.bin: cannot write: No such file or directory\n"},
      {"n b pic.pcx locked.bin", "quadtone: locked.bin: cannot write: Permission denied\n", true},
  };
  for (const auto& c : cases) {
    if (c.as_user_only && ::geteuid() == 0) {
      continue;
    }
    const RunResult run = Quadtone({}, c.arguments);
    EXPECT_EQ(run.status, 1) << c.arguments;
    EXPECT_EQ(run.err, c.err) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "tiles.bin"));
}

TEST_F(EndToEndTest, APairOfOutputsIsReplacedTogetherOrNotAtAll) {
  ASSERT_EQ(Quadtone(kDefaultScript, "o b pic.pcx tiles.bin map.bin").status, 0);
  // The next run may write at most 200 bytes to a file. These two checks make sure that the tiles
  // fit under that limit and the 360-byte map does not, so that the map is what fails.
  ASSERT_LT(File("tiles.bin").size(), 200u);
  ASSERT_EQ(File("map.bin").size(), 360u);
  testing::WriteBytes(dir / "tiles.bin", {1, 2, 3});
  testing::WriteBytes(dir / "map.bin", {4, 5});
  // The map cannot be made under this limit, the tiles can.
  const RunResult run =
      Quadtone(kDefaultScript, "o b pic.pcx tiles.bin map.bin", "prlimit --fsize=200");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "quadtone: map.bin: cannot write: File too large\n");
  EXPECT_EQ(File("tiles.bin"), (Bytes{1, 2, 3}));
  EXPECT_EQ(File("map.bin"), (Bytes{4, 5}));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // The exact listing shows that no temporary file stays behind after the failed run.
  EXPECT_EQ(names, (std::vector<std::string>{"Pic.PCX", "back.ppm", "err.txt", "map.bin", "out.txt",
                                             "pic.ppm", "run.txt", "tiles.bin"}));
}

// The names differ as text, so they pass the name comparison; the run has to notice that the paths
// lead to one file.
TEST_F(EndToEndTest, OutputsThatAreTheSourceOrEachOtherAreRefused) {
  // Has to exist for the path sub/../pic.pcx to resolve.
  std::filesystem::create_directory(dir / "sub");
  const struct {
    std::string arguments, err;
  } cases[] = {
      {"n b pic.pcx ./Pic.PCX", "quadtone: ./Pic.PCX: is the source picture pic.pcx\n"},
      {"o b pic.pcx sub/../pic.pcx map.bin",
       "quadtone: sub/../pic.pcx: is the source picture pic.pcx\n"},
      {"o b pic.pcx tiles.bin ./Pic.PCX", "quadtone: ./Pic.PCX: is the source picture pic.pcx\n"},
      {"o b pic.pcx tiles.bin sub/../tiles.bin",
       "quadtone: sub/../tiles.bin: is the tile file tiles.bin\n"},
  };
  const Bytes picture = File("Pic.PCX");
  for (const auto& c : cases) {
    const RunResult run = Quadtone(kDefaultScript, c.arguments);
    EXPECT_EQ(run.status, 1) << c.arguments;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    // Holds in the last case too: there neither tile path exists yet, and the run still has to
    // recognise them as one file.
    EXPECT_FALSE(std::filesystem::exists(dir / "tiles.bin"));
    EXPECT_FALSE(std::filesystem::exists(dir / "map.bin"));
    // Compares the whole picture after each run, since an overwritten source is the damage these
    // checks guard against.
    EXPECT_EQ(File("Pic.PCX"), picture);
  }
}

TEST_F(EndToEndTest, ScriptEndAndMessagesHaveTheirStatuses) {
  // The script ends after the region is accepted, so the next wait for a key finds no input. That
  // has its own status, 3, apart from the 1 of ordinary errors.
  RunResult run = Quadtone({"key Enter"}, "n b pic.pcx tiles.bin");
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("input script ended"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "tiles.bin"));
  run = Quadtone({}, "");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.rfind("QUADTONE v2.14\n", 0), 0u);
  EXPECT_NE(run.out.find("tilemap.dat is your TilesMap target file (if applicable).\n"),
            std::string::npos);
  // An empty script is enough, since a picture that cannot be found ends the run before the first
  // key is read.
  run = Quadtone({}, "n b nothing.pcx tiles.bin");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Error: NOTHING.PCX does not exist.\n"), std::string::npos);
}

// Each failure: exit status 1, the message block on standard output, and on
// standard error one line naming the file as typed and the reason.
TEST_F(EndToEndTest, ErrorsGiveStatus1AndOneLineOnStandardError) {
  std::filesystem::create_directory(dir / "folder");
  testing::WritePpm(dir / "big.ppm", 330, 10, [](int x, int) { return x % 4; });
  ASSERT_TRUE(testing::Run("cd " + dir.Path().string() +
                           " && ppmtopcx -8bit big.ppm > big.pcx 2>/dev/null"
                           " && ppmtopcx -24bit pic.ppm > deep.pcx 2>/dev/null"));
  const std::string usage = "quadtone: parameters: ";
  const std::string expected =
      " given, 4 or 5 expected: m f source.pcx tiles.dat [tilemap.dat] "
      "(see quadtone --help)\n";
  const std::string format = ": unknown format; b (binary), r (RGBDS), t (TASM) or d (GBDK)\n";
  const std::string mode = ": unknown mode; n (normal) or o (optimise)\n";
  const std::string twice = ": named twice; the source, tile and map files must differ\n";
  struct Case {
    std::string arguments, err;
  };
  const Case cases[] = {
      {"", usage + "0" + expected},
      {"n b pic.pcx", usage + "3" + expected},
      {"n", "quadtone: format: missing; b (binary), r (RGBDS), t (TASM) or d (GBDK)\n"},
      {"n b a b c d", usage + "6" + expected},
      {"n b pic.pcx PIC.PCX", "quadtone: PIC.PCX" + twice},
      {"n b pic.pcx t.bin Pic.pcx", "quadtone: Pic.pcx" + twice},
      {"n bin pic.pcx t.bin", "quadtone: bin" + format},
      {"x b pic.pcx t.bin", "quadtone: x" + mode},
      {"q z", "quadtone: z" + format + "quadtone: q" + mode},
      {"n b nothing.pcx t.bin", "quadtone: nothing.pcx: No such file or directory\n"},
      {"n b folder t.bin", "quadtone: folder: Is a directory\n"},
      {"n b big.pcx t.bin",
       "quadtone: big.pcx: 330x10 pixels; at most 320x200 are read\n"
       "quadtone: hint: crop it: convert big.pcx -crop 320x200+0+0 +repage out.png, or scale it "
       "down: convert big.pcx -sample 320x200 out.png\n"},
      {"n b deep.pcx t.bin",
       "quadtone: deep.pcx: 8 bits per pixel in 3 planes; only 8 bits in 1 plane are read\n"
       "quadtone: hint: make an 8-bit PCX with one plane: convert deep.pcx +dither -colors 256 "
       "-type Palette -set colorspace sRGB PCX:out.pcx\n"},
      {"n b DEEP.PCX t.bin",
       "quadtone: DEEP.PCX: 8 bits per pixel in 3 planes; only 8 bits in 1 plane are read\n"
       "quadtone: hint: make an 8-bit PCX with one plane: convert deep.pcx +dither -colors 256 "
       "-type Palette -set colorspace sRGB PCX:out.pcx\n"},
  };
  for (const Case& c : cases) {
    const RunResult run = Quadtone({}, c.arguments);
    EXPECT_EQ(run.status, 1) << c.arguments;
    EXPECT_EQ(run.out.rfind("QUADTONE v2.14\n", 0), 0u) << c.arguments;
    EXPECT_EQ(run.err, c.err) << c.arguments;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "t.bin"));
}

// The default region has 20 * 18 = 360 tiles, more than a one-byte map entry can number, so tile
// 256 is stored as 0. The second run writes no map and must therefore stay silent.
TEST_F(EndToEndTest, AMapOfMoreThan256TilesGetsAHint) {
  RunResult run = Quadtone(kDefaultScript, "n b pic.pcx tiles.bin map.bin");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "quadtone: hint: map.bin: 360 tiles; map entries hold the tile number modulo 256, for "
            "tile data that spans both tile blocks of the Game Boy (a region of at most 256 tiles "
            "avoids it)\n");
  run = Quadtone(kDefaultScript, "n b pic.pcx tiles.bin");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

// Labels are the whole output names, upper-cased: a name that makes one the
// assembler refuses is named on standard error, and the files are written.
TEST_F(EndToEndTest, OutputNamesWhoseLabelsTheAssemblerRefusesAreNamed) {
  std::filesystem::create_directory(dir / "gfx");
  const std::string refused =
      "takes (the label is the whole name, upper-cased; a name of "
      "letters, digits and '_' with one '.' before the extension gives "
      "one)\n";
  struct Case {
    std::string arguments, err;
  };
  const Case cases[] = {
      {"n r pic.pcx tiles.s map.s", ""},
      {"n t pic.pcx tiles.s map.s", ""},
      {"n t pic.pcx tiles.v1.s _map", ""},
      {"n d pic.pcx gfx/face-tiles.c 1map.c", ""},
      {"n b pic.pcx gfx/face-tiles.bin", ""},
      {"n r pic.pcx gfx/face-tiles.s",
       "quadtone: gfx/face-tiles.s: its label GFX/FACE-TILES.S_TileData is not one RGBDS " +
           refused},
      {"n r pic.pcx tiles.v1.s 1map.s",
       "quadtone: tiles.v1.s: its label TILES.V1.S_TileData is not one RGBDS " + refused +
           "quadtone: 1map.s: its label 1MAP.S_TileMap is not one RGBDS " + refused},
      {"n t pic.pcx gfx/tiles.s",
       "quadtone: gfx/tiles.s: its label GFX/TILES.S_TileData is not one TASM " + refused},
  };
  for (const Case& c : cases) {
    const RunResult run = Quadtone(kDefaultScript, c.arguments);
    EXPECT_EQ(run.status, 0) << c.arguments;
    const std::string err = run.err.substr(0, run.err.find("quadtone: hint:"));
    EXPECT_EQ(err, c.err) << c.arguments;
    EXPECT_EQ(run.out.find("label"), std::string::npos) << c.arguments;
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "gfx/face-tiles.s"));
}

TEST_F(EndToEndTest, HelpAndVersionNeedNoInput) {
  for (const std::string option : {"--help", "--version"}) {
    // Removes the script and the display from the environment and empties standard input, so the
    // options must be answered before any of these is needed.
    const std::string command = "env -u QUADTONE_INPUT -u DISPLAY " + Quote(QUADTONE_BINARY) + " " +
                                option + " </dev/null > " + dir / "out.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << option;
    const std::string out = ReadText(dir / "out.txt");
    EXPECT_EQ(out.rfind(option == "--help" ? "Usage: quadtone MODE FORMAT" : "quadtone 2.14\n", 0),
              0u)
        << out;
  }
}

}  // namespace
}  // namespace quadtone
