// Runs the fuzz target once on every file of the corpus folders given.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Declared here by hand and defined in the fuzz target, so the signature and the C linkage must
// match that definition.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  int files = 0;
  for (int i = 1; i < argc; ++i) {
    // Takes the folder's direct entries and does not descend. A folder that cannot be opened
    // throws, and nothing here catches it.
    for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()};
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++files;
    }
  }
  std::printf("%d corpus files run\n", files);
  // With no folder given or only empty ones the count stays 0 and the status is 1, so a run that
  // tried nothing does not pass.
  return files > 0 ? 0 : 1;
}
