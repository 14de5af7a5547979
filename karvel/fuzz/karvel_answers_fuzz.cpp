// A whole KARVEL run: the input's first line is the command line, split at
// blanks, and the rest is standard input, the answers to its prompts. The
// run works in a folder of its own holding three pictures, A.GIF (16
// colours), B.GIF (256) and C.GIF (16, no colour table), made afresh for
// each input. Inputs with a folder separator are skipped: every name then
// stays in that folder. Afterwards each file the run reported written holds
// what its kind must hold, and nothing else is left in the folder.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "gif_writer.h"
#include "karvel.h"
#include "pc/dos_file.h"
#include "pc_test/file_fixtures.h"

namespace {

namespace fs = std::filesystem;
using karvel_test::Bytes;
using pc::test::FuzzRequire;

Bytes Pattern(int width, int height, int colours) {
  Bytes indices;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      indices.push_back(static_cast<std::uint8_t>((x / 8 * 5 + y / 8 * 3 + x * y) % colours));
    }
  }
  return indices;
}

// The same GIF with its global colour table taken out.
Bytes WithoutColourTable(Bytes gif, int colours) {
  constexpr std::size_t kFlags = 10, kTable = 13;
  gif[kFlags] &= 0x7F;
  gif.erase(gif.begin() + kTable, gif.begin() + kTable + 3 * colours);
  return gif;
}

struct Picture {
  std::string name;
  Bytes bytes;
};

const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = {
      {"A.GIF", karvel_test::encodeGif(40, 24, 16, Pattern(40, 24, 16))},
      {"B.GIF", karvel_test::encodeGif(24, 16, 256, Pattern(24, 16, 256))},
      {"C.GIF", WithoutColourTable(karvel_test::encodeGif(16, 16, 16, Pattern(16, 16, 16)), 16)},
  };
  return pictures;
}

void ResetFolder(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    fs::remove_all(entry.path());
  }
  for (const Picture& picture : Pictures()) {
    FuzzRequire(pc::dos::WriteAll((folder / picture.name).string(), picture.bytes),
                "a picture is written");
  }
}

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words = {"karvel"};
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) {
    words.push_back(word);
  }
  return words;
}

struct Report {
  std::string_view text;  // before the file name
  std::uintmax_t unit;    // the file's size is a whole number of these, at least one
  std::uintmax_t most;
};
constexpr Report kReports[] = {
    {"Screen tile map written to file ", 2048, 2048},
    {"Colour palette data written to file ", 32, 512},
    {"Tile set data written to file ", 32, 1024 * 64},
};

// The files the transcript reports written, each with the report of its last
// write.
std::vector<std::pair<fs::path, const Report*>> Written(const std::string& transcript) {
  std::vector<std::pair<fs::path, const Report*>> written;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);) {
    for (const Report& report : kReports) {
      // A prompt without a line end may come first.
      if (const std::size_t at = line.find(report.text); at != std::string::npos) {
        const auto found = pc::dos::Find(line.substr(at + report.text.size()));
        FuzzRequire(found.has_value(), "a file reported written exists");
        const fs::path file = fs::canonical(*found);
        std::erase_if(written, [&](const auto& w) { return w.first == file; });
        written.emplace_back(file, &report);
      }
    }
  }
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.find_first_of("/\\") != std::string_view::npos) {
    return 0;
  }
  static const pc::test::TempFolder folder("karvel-answers-fuzz");
  ResetFolder(folder.Path());
  const std::size_t line_end = std::min(input.find('\n'), input.size());
  std::vector<std::string> words = Words(input.substr(0, line_end));
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  std::istringstream answers{std::string(input.substr(std::min(line_end + 1, input.size())))};
  std::ostringstream transcript;
  karvel::consoleIn = &answers;
  karvel::consoleOut = &transcript;
  int status = 0;
  std::vector<std::pair<fs::path, const Report*>> written;
  {
    const pc::test::CurrentFolder inside(folder.Path());
    status = karvel::main(static_cast<int>(words.size()), argv.data());
    written = Written(transcript.str());
  }
  karvel::consoleIn = &std::cin;
  karvel::consoleOut = &std::cout;

  FuzzRequire(status == 0 || status == 1, "the exit status is 0 or 1");
  std::set<fs::path> expected;
  for (const Picture& picture : Pictures()) {
    expected.insert(fs::canonical(folder.Path() / picture.name));
  }
  for (const auto& [path, report] : written) {
    const std::uintmax_t bytes = fs::file_size(path);
    FuzzRequire(bytes >= report->unit && bytes <= report->most && bytes % report->unit == 0,
                "a file written holds what its kind must hold");
    expected.insert(path);
  }
  for (const auto& entry : fs::directory_iterator(folder.Path())) {
    FuzzRequire(expected.contains(fs::canonical(entry.path())),
                "the run leaves no other file behind");
  }
  return 0;
}
