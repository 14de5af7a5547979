// save_probe one|pair: the save a program makes, in the current folder, for
// tests that kill it at each of its file calls. "one" replaces out.bin,
// "pair" commits tiles.bin and map.bin together. The calls access() makes on
// "save-begins" and "save-ends" mark where the save starts and ends.
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  const bool pair = argv[1] == std::string_view("pair");
  static_cast<void>(::access("save-begins", F_OK));
  pc::dos::SafeWriter first(pair ? "tiles.bin" : "out.bin");
  first.Write(std::string(65536, 'n'));
  std::vector<pc::dos::SafeWriter*> writers{&first};
  std::optional<pc::dos::SafeWriter> second;
  if (pair) {
    second.emplace("map.bin");
    second->Write(std::string(65536, 'm'));
    writers.push_back(&*second);
  }
  const bool saved = pc::dos::CommitTogether(writers);
  static_cast<void>(::access("save-ends", F_OK));
  return saved ? 0 : 1;
}
