/*
 * Carries the tests between pictures, GIF files and karvel. Random or tiled pictures are made from
 * a seed, written as PPM and encoded by outside tools. The results go either through karvel's
 * functions inside this process or through its binary in a shell. Karvel keeps its state and
 * console streams in globals, so the in-process helpers point the streams at local buffers and
 * must set them back before returning. Failures are mostly recorded without stopping the caller,
 * which then continues with empty data.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <random>
#include <sstream>

#include "decoder.h"
#include "karvel.h"

namespace karvel_test {

Bytes readFile(const fs::path& path) {
  if (!fs::is_regular_file(path)) {
    // The failure is recorded but the test goes on with an empty vector, so a caller that indexes
    // the bytes should first check the size.
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  return pc::test::ReadBytes(path);
}

void writeFile(const fs::path& path, const Bytes& bytes) {
  if (!pc::test::WriteBytes(path, bytes)) {
    ADD_FAILURE() << "cannot write " << path;
  }
}

int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  // A command ended by a signal has no exit code and gives -1, which no caller mistakes for
  // success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool haveTool(const std::string& tool) {
  return shell("command -v " + tool + " >/dev/null 2>&1") == 0;
}

Picture readPpm(const fs::path& path) {
  std::optional<Picture> picture = pc::test::ReadPpm(path);
  if (!picture) {
    ADD_FAILURE() << path << " is not an 8-bit binary PPM";
    return {};
  }
  return *picture;
}

void writePpm(const fs::path& path, const Picture& picture) {
  if (!pc::test::WritePpm(path, picture)) {
    ADD_FAILURE() << "cannot write " << path;
  }
}

namespace {

std::vector<std::array<std::uint8_t, 3>> distinctColours(int colours, std::mt19937& random) {
  std::vector<std::array<std::uint8_t, 3>> palette;
  std::map<std::array<std::uint8_t, 3>, bool> seen;
  while (int(palette.size()) < colours) {
    // Bytes are drawn left to right in a braced list, so a seed always gives the same palette.
    const std::array<std::uint8_t, 3> colour = {std::uint8_t(random()), std::uint8_t(random()),
                                                std::uint8_t(random())};
    // A colour drawn twice is thrown away, as equal entries could be merged by an encoder and the
    // table would come out smaller. Looking up a new colour adds it as false.
    if (!seen[colour]) {
      seen[colour] = true;
      palette.push_back(colour);
    }
  }
  return palette;
}

Picture paint(int width, int height, const std::vector<std::array<std::uint8_t, 3>>& palette,
              const std::vector<int>& indices) {
  Picture picture{width, height, {}};
  for (int index : indices) {
    picture.rgb.insert(picture.rgb.end(), palette[index].begin(), palette[index].end());
  }
  return picture;
}

}  // namespace

Picture randomPicture(int width, int height, int colours, unsigned seed) {
  std::mt19937 random(seed);
  const auto palette = distinctColours(colours, random);
  std::vector<int> indices(std::size_t(width) * height);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // The first pixels take each colour once, so the encoder finds exactly `colours` of them,
    // provided the picture has at least that many pixels.
    indices[i] = i < std::size_t(colours) ? int(i) : int(random() % colours);
  }
  return paint(width, height, palette, indices);
}

Picture tiledPicture(int width, int height, int colours, unsigned seed) {
  std::mt19937 random(seed);
  const auto palette = distinctColours(colours, random);
  // Six patterns for up to 1024 cells make repeats certain on a full screen, which gives karvel
  // tiles to merge.
  std::vector<std::array<int, 64>> patterns(6);
  for (auto& pattern : patterns) {
    for (int& pixel : pattern) {
      pixel = int(random() % colours);
    }
  }
  std::vector<int> indices(std::size_t(width) * height);
  for (int ty = 0; ty * 8 < height; ++ty) {
    for (int tx = 0; tx * 8 < width; ++tx) {
      const auto& pattern = patterns[random() % patterns.size()];
      // Bit 0 mirrors left-to-right and bit 1 upside down. This draw follows the one for the
      // pattern, and swapping the two would change every picture made from a given seed.
      const unsigned mirror = random() % 4;
      // The limits cut off cells at the right and bottom edges. At 100x50 there are 13 by 7 cells,
      // the last column 4 pixels wide and the last row 2 high.
      for (int y = 0; y < 8 && ty * 8 + y < height; ++y) {
        for (int x = 0; x < 8 && tx * 8 + x < width; ++x) {
          const int sx = (mirror & 1) ? 7 - x : x;
          const int sy = (mirror & 2) ? 7 - y : y;
          indices[std::size_t(ty * 8 + y) * width + tx * 8 + x] = pattern[sy * 8 + sx];
        }
      }
    }
  }
  // Random patterns may miss some colours, so the first pixels are overwritten with one of each.
  // This also makes the first tiles differ from the six patterns.
  for (int i = 0; i < colours && i < int(indices.size()); ++i) {
    indices[i] = i;
  }
  return paint(width, height, palette, indices);
}

Picture decodeWithNetpbm(const fs::path& gif) {
  const fs::path ppm = fs::path(gif).replace_extension(".ref.ppm");
  EXPECT_EQ(shell("giftopnm " + gif.string() + " | pamtopnm > " + ppm.string() + " 2>/dev/null"),
            0);
  return readPpm(ppm);
}

Picture decodeWithImageMagick(const fs::path& gif) {
  const fs::path ppm = fs::path(gif).replace_extension(".ref.ppm");
  // "[0]" picks the first frame, and the quotes keep the shell from reading the brackets as a file
  // pattern. The depth is fixed because readPpm takes only 8-bit files.
  EXPECT_EQ(shell("convert '" + gif.string() + "[0]' -depth 8 PPM:" + ppm.string()), 0);
  return readPpm(ppm);
}

const char* encoderName(Encoder encoder) {
  return encoder == Encoder::kPamtogif ? "pamtogif" : "convert";
}

bool haveEncoder(Encoder encoder) {
  // Pictures from pamtogif are decoded again with giftopnm, so both tools are needed.
  return encoder == Encoder::kPamtogif ? haveTool("pamtogif") && haveTool("giftopnm")
                                       : haveTool("convert");
}

void encodeGif(Encoder encoder, const Picture& picture, const fs::path& gif,
               const std::string& options) {
  // The extension differs from the ".ref.ppm" of the decoders, so source and reference can lie
  // side by side.
  const fs::path ppm = fs::path(gif).replace_extension(".src.ppm");
  writePpm(ppm, picture);
  const std::string command =
      encoder == Encoder::kPamtogif
          ? "pamtogif " + options + " " + ppm.string() + " > " + gif.string() + " 2>/dev/null"
          : "convert " + ppm.string() + " " + options + " GIF87:" + gif.string();
  // A failed ASSERT returns from this function only; the calling test continues.
  ASSERT_EQ(shell(command), 0) << command;
}

Picture decodeGif(Encoder encoder, const fs::path& gif) {
  return encoder == Encoder::kPamtogif ? decodeWithNetpbm(gif) : decodeWithImageMagick(gif);
}

Decoded decodeGif(const Bytes& gif) {
  Decoded decoded;
  std::ostringstream transcript;
  karvel::consoleOut = &transcript;
  // State from an earlier picture goes first, then the buffers are reserved, and only then is the
  // header read into them. The globals are left as they are afterwards, so tests can still check
  // sizes and counts.
  karvel::resetState();
  EXPECT_TRUE(karvel::reserveBuffers());
  // fmemopen wants a buffer it could write to, and this one has to live until the stream is
  // closed.
  Bytes copy = gif;
  // An empty vector has no bytes to open, so /dev/null serves as a file that ends at once.
  std::FILE* file =
      gif.empty() ? std::fopen("/dev/null", "rb") : fmemopen(copy.data(), copy.size(), "rb");
  karvel::pictureFilePtr = file;
  decoded.status = karvel::readHeaderInformation();
  // After a rejected header there is no valid width to decode with, so decoderStatus keeps its
  // initial value.
  if (decoded.status == 1) {
    decoded.decoderStatus = karvel::decoder(karvel::imageWidth);
  }
  // The position has to be taken before the stream is closed.
  decoded.consumed = std::ftell(file);
  decoded.rows = karvel::displayLine;
  std::fclose(file);
  karvel::pictureFilePtr = nullptr;
  // The whole buffer is copied, not just the picture, so a test can also see pixels written
  // outside it.
  decoded.image.assign(karvel::displayImage.get(),
                       karvel::displayImage.get() + karvel::kBufferSize);
  // The colour arrays are null when no table was read, and the three vectors then stay empty.
  if (karvel::red) {
    decoded.red.assign(karvel::red.get(), karvel::red.get() + karvel::numColours);
    decoded.green.assign(karvel::green.get(), karvel::green.get() + karvel::numColours);
    decoded.blue.assign(karvel::blue.get(), karvel::blue.get() + karvel::numColours);
  }
  decoded.transcript = transcript.str();
  karvel::consoleOut = &std::cout;
  return decoded;
}

void startPicture(int colours, bool flips) {
  // Prepares by hand what reading a header would set, so that later steps can be tested without a
  // GIF. The reset has to come first, or it could undo the values set after it.
  karvel::resetState();
  ASSERT_TRUE(karvel::reserveBuffers());
  karvel::numColours = std::uint16_t(colours);
  karvel::bytesPerChar = colours == 16 ? 32 : 64;
  karvel::flipOptimise = flips ? 1 : 0;
}

KarvelRun runKarvel(const std::vector<std::string>& options, const std::string& answers) {
  std::vector<std::string> words = {"karvel"};
  words.insert(words.end(), options.begin(), options.end());
  // The pointers are taken only when the list of words is complete, as a growing vector would move
  // its strings and leave them dangling.
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  std::istringstream in(answers);
  std::ostringstream out;
  karvel::consoleIn = &in;
  karvel::consoleOut = &out;
  KarvelRun run;
  // The count leaves out the closing null pointer.
  run.status = karvel::main(int(words.size()), argv.data());
  run.transcript = out.str();
  // Both streams are locals, so the globals must not point to them after the return.
  karvel::consoleIn = &std::cin;
  karvel::consoleOut = &std::cout;
  return run;
}

ProcessRun runBinary(const fs::path& folder, const std::string& options,
                     const std::string& answers) {
  const fs::path in = folder / "answers.txt";
  const fs::path out = folder / "stdout.txt";
  const fs::path err = folder / "stderr.txt";
  writeFile(in, Bytes(answers.begin(), answers.end()));
  ProcessRun run;
  // The command changes folder first, so `folder` has to be an absolute path for the three
  // redirections to be found. KARVEL_BINARY must be a string literal, as it is joined to its
  // neighbours at compile time.
  run.status = shell("cd " + folder.string() + " && " KARVEL_BINARY " " + options + " < " +
                     in.string() + " > " + out.string() + " 2> " + err.string());
  const Bytes outBytes = readFile(out);
  const Bytes errBytes = readFile(err);
  run.out.assign(outBytes.begin(), outBytes.end());
  run.err.assign(errBytes.begin(), errBytes.end());
  return run;
}

}  // namespace karvel_test
