// The platform's file fixtures under the editor tests' names, and small file
// helpers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pc_test/file_fixtures.h"

namespace mozaiq::testing {

// A fresh folder per test, removed afterwards.
class TempDir : public pc::test::TempFolder {
 public:
  TempDir() : TempFolder("mozaiq-files") {}
};

using pc::test::FileSizeLimit;
using CurrentDir = pc::test::CurrentFolder;

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace mozaiq::testing
