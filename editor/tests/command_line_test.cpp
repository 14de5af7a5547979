// The command line: options taken out before the map-memory text, and the
// usage and version texts the built editor prints.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shell/command_line.h"

namespace mozaiq {
namespace {

std::optional<CommandLine> Parse(std::vector<std::string> words, std::string* error = nullptr) {
  std::vector<char*> arguments;
  for (std::string& word : words) {
    arguments.push_back(word.data());
  }
  std::string where;
  std::string reason;
  auto line = ParseCommandLine(arguments, &where, &reason);
  if (error) {
    *error = where + ": " + reason;
  }
  return line;
}

TEST(CommandLineParse, OptionsComeOutAndTheRestIsTheMapMemoryText) {
  const auto line =
      Parse({"4096", "--tiles", "a.bin", "--map-size", "20x18", "--map", "--x", "--recover", "-5"});
  ASSERT_TRUE(line);
  EXPECT_EQ(line->tile_file, "a.bin");
  EXPECT_EQ(line->map_file, "--x");
  ASSERT_TRUE(line->map_size);
  EXPECT_EQ(*line->map_size, (MapDims{20, 18}));
  EXPECT_TRUE(line->recover);
  EXPECT_EQ(line->map_memory_text, "4096 -5");
  EXPECT_FALSE(line->help);

  EXPECT_TRUE(Parse({"-h"})->help);
  EXPECT_TRUE(Parse({"--help"})->help);
  EXPECT_TRUE(Parse({"--version"})->version);
  EXPECT_EQ(Parse({"100.9", "cells"})->map_memory_text, "100.9 cells");
}

TEST(CommandLineParse, RefusesAMissingValueOrABadMapSize) {
  for (const std::vector<std::string>& words : {std::vector<std::string>{"--map"},
                                                {"--map-size", "20"},
                                                {"--map-size", "0x18"},
                                                {"--map-size", "20x-1"},
                                                {"--map-size", "x18"},
                                                {"--map-size", "20x18x2"}}) {
    std::string error;
    EXPECT_FALSE(Parse(words, &error)) << words.back();
    EXPECT_FALSE(error.empty());
  }
}

std::string OutputOf(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  char buffer[512];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
    text.append(buffer, n);
  }
  return text;
}

TEST(CommandLineTexts, TheBuiltEditorPrintsItsOwnUsageAndVersion) {
  const std::string editor = std::string("env -u MOZAIQ_INPUT ") + MOZAIQ_BINARY;
  EXPECT_EQ(OutputOf(editor + " --help </dev/null"), kUsageText);
  EXPECT_EQ(OutputOf(editor + " -h </dev/null"), kUsageText);
  EXPECT_EQ(OutputOf(editor + " --version </dev/null"), "mozaiq " + std::string(kVersion) + "\n");
}

}  // namespace
}  // namespace mozaiq
