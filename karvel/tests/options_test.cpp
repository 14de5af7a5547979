// The option scan, setExtension and the run's start.
#include <gtest/gtest.h>

#include "karvel.h"
#include "test_support.h"

namespace karvel_test {
namespace {

struct Settings {
  int screen, colours, tiles, flip;
  bool operator==(const Settings&) const = default;
};

// The words are taken by value because argv needs writable characters that live until the scan is
// over. No null pointer closes this argv, so the scan has to stop at the count.
Settings scan(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  // The settings are globals, so without the reset an option from one case would still hold in the
  // next.
  karvel::resetState();
  karvel::scanOptions(int(argv.size()), argv.data());
  // The order must match the fields of Settings, as the expected values below are written by
  // position.
  return {karvel::screenRequired, karvel::coloursRequired, karvel::tilesRequired,
          karvel::flipOptimise};
}

TEST(Options, FirstTwoCharactersOfEveryWordCount) {
  struct Case {
    std::vector<std::string> words;
    Settings settings;
  };
  // The values are screen, colours, tiles and flip: 1 is the start value and 0 means the option
  // was seen. "-ffoo" counts as "-f", while capitals, a lone "-", an empty word and "--s" change
  // nothing.
  const std::vector<Case> cases = {
      {{"karvel"}, {1, 1, 1, 1}},
      {{"karvel", "-s"}, {0, 1, 1, 1}},
      {{"karvel", "-c"}, {1, 0, 1, 1}},
      {{"karvel", "-t"}, {1, 1, 0, 1}},
      {{"karvel", "-ffoo"}, {1, 1, 1, 0}},
      {{"karvel", "-sx", "-t", "-s"}, {0, 1, 0, 1}},
      {{"karvel", "f", "-F", "-S", "-", "", "--s"}, {1, 1, 1, 1}},
      {{"-c"}, {1, 0, 1, 1}},  // the program's own name is scanned too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scan(c.words), c.settings) << ::testing::PrintToString(c.words);
  }
}

TEST(Options, SetExtension) {
  struct Case {
    const char* name;
    const char* extension;
    int replace;
    const char* result;
  };
  // With replace 0 a name that has a dot anywhere stays as it is, even if the dot is in a folder
  // name or at the end. With replace 1 the name is cut at its first dot, so "A.B.C" becomes
  // "A.MAP" and a name starting with ".." loses everything.
  for (const Case& c : {Case{"PIC", ".GIF", 0, "PIC.GIF"}, Case{"PIC.IMG", ".GIF", 0, "PIC.IMG"},
                        Case{"PIC.", ".GIF", 0, "PIC."}, Case{"A.B.C", ".MAP", 1, "A.MAP"},
                        Case{"..\\PIC.GIF", ".MAP", 1, ".MAP"}, Case{"PIC", ".SET", 1, "PIC.SET"},
                        Case{"dir.x/pic", ".COL", 0, "dir.x/pic"}, Case{"", ".MAP", 0, ".MAP"}}) {
    std::string name = c.name;
    karvel::setExtension(name, c.extension, std::int16_t(c.replace));
    EXPECT_EQ(name, c.result) << c.name << " " << c.extension << " " << c.replace;
  }
}

// With all three outputs switched off not even the banner appears, and the answers given go
// unused.
TEST(Options, NoOutputWantedEndsTheRunSilently) {
  const KarvelRun run = runKarvel({"-t", "-c", "-s"}, "pic . . .\n");
  EXPECT_EQ(run.transcript, "");
  EXPECT_EQ(run.status, 0);
}

}  // namespace
}  // namespace karvel_test
