// Shared fixtures of the KARVEL tests: temporary folders, pictures made and
// read back by netpbm and ImageMagick, crafted GIF streams, and KARVEL runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gif_writer.h"
#include "pc_test/file_fixtures.h"
#include "pc_test/ppm.h"

namespace karvel_test {

namespace fs = std::filesystem;

using TempDir = pc::test::TempFolder;

// The whole file, or a test failure when there is none.
Bytes readFile(const fs::path& path);
// The file written whole, or a test failure.
void writeFile(const fs::path& path, const Bytes& bytes);

// Runs a shell command; its exit status.
int shell(const std::string& command);
bool haveTool(const std::string& tool);

using Picture = pc::test::RgbPicture;

// The picture, or a test failure when the file is not an 8-bit binary PPM.
Picture readPpm(const fs::path& path);
void writePpm(const fs::path& path, const Picture& picture);

// Random pixels over `colours` distinct colours, every colour used.
Picture randomPicture(int width, int height, int colours, unsigned seed);
// Tiles drawn from a few patterns, many repeated or mirrored, over `colours`
// colours: a picture that the de-duplication shrinks.
Picture tiledPicture(int width, int height, int colours, unsigned seed);

// A GIF decoded by giftopnm.
Picture decodeWithNetpbm(const fs::path& gif);
// A GIF decoded by ImageMagick's convert (first image only).
Picture decodeWithImageMagick(const fs::path& gif);

// The real encoders: netpbm's pamtogif and ImageMagick's "GIF87:" writer.
enum class Encoder { kPamtogif, kImageMagick };
const char* encoderName(Encoder encoder);
bool haveEncoder(Encoder encoder);
// Writes `picture` as `gif` with the encoder and its extra options
// (pamtogif: "-interlace"; convert: "-interlace GIF", "-page ...").
void encodeGif(Encoder encoder, const Picture& picture, const fs::path& gif,
               const std::string& options = "");
// The encoder's own decode of its file.
Picture decodeGif(Encoder encoder, const fs::path& gif);

// A test over a table of cases, each naming the real encoder that writes its
// picture into `dir`; a case whose encoder is not installed is skipped.
template <typename Case>
class RealEncoderTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Encoder encoder = this->GetParam().encoder;
    if (!haveEncoder(encoder)) {
      GTEST_SKIP() << encoderName(encoder) << " is not installed";
    }
  }
  TempDir dir;
};

struct Decoded {
  int status = 0;          // readHeaderInformation's result
  int decoderStatus = 0;   // decoder's result
  long consumed = 0;       // bytes of the file read when decoding ended
  int rows = 0;            // displayLine when decoding ended
  Bytes image;             // displayImage, 65536 bytes
  Bytes red, green, blue;  // the colour table, empty when none
  std::string transcript;
};
// The header reader and the decoder over the bytes of a GIF file.
Decoded decodeGif(const Bytes& gif);

// A fresh start with the buffers reserved, as after the header of a picture
// of `colours` colours, mirror matching on or off.
void startPicture(int colours, bool flips = true);

struct KarvelRun {
  int status = 0;
  std::string transcript;
};
// A whole KARVEL run in this process with `answers` on its input.
KarvelRun runKarvel(const std::vector<std::string>& options, const std::string& answers);

// The built karvel binary with `answers` on standard input, run in `folder`.
struct ProcessRun {
  int status = 0;
  std::string out;
  std::string err;
};
ProcessRun runBinary(const fs::path& folder, const std::string& options,
                     const std::string& answers);

}  // namespace karvel_test
