// Any bytes as a GIF file through the header reader, the decoder, the tiling
// and the de-duplication.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <vector>

#include "decoder.h"
#include "karvel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  std::ostringstream transcript;
  karvel::consoleOut = &transcript;
  karvel::resetState();
  if (karvel::reserveBuffers()) {
    std::vector<std::uint8_t> bytes(data, data + size);
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    karvel::pictureFilePtr = file;
    if (file != nullptr && karvel::readHeaderInformation() == 1) {
      karvel::decoder(karvel::imageWidth);
      karvel::generateSNESData();
      karvel::optimiseMap();
    }
    karvel::pictureFilePtr = nullptr;
    if (file != nullptr) {
      std::fclose(file);
    }
  }
  karvel::releaseBuffers();
  return 0;
}
