#include "command_line.h"

#include <cstdio>
#include <string>

namespace karvel {

bool answerHelpOrVersion(int argc, char** argv, std::string_view usage, std::string_view program) {
  if (argc != 2) {
    return false;
  }
  const std::string_view option = argv[1];
  std::string text;
  if (option == "--help" || option == "-h") {
    text = usage;
  } else if (option == "--version") {
    text = std::string(program) + " " + std::string(kVersion) + "\n";
  } else {
    return false;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return true;
}

}  // namespace karvel
