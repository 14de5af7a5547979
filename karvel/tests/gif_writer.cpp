/*
 * Builds GIF87a files in memory, byte by byte, without any outside encoder. encodeGif turns colour
 * indices into LZW codes, has packCodes join them into a bit stream and subBlocks cut that into
 * length-prefixed pieces, and appends the result to what gifHeader returns. The functions share no
 * state, so tests can also call them singly to make headers or streams that a full encoder would
 * not produce.
 */
#include "gif_writer.h"

#include <algorithm>
#include <map>
#include <string>

namespace karvel_test {

Bytes packCodes(const std::vector<std::pair<unsigned, int>>& codes) {
  Bytes bytes;
  std::uint32_t pending = 0;
  int pendingBits = 0;
  for (const auto& [code, width] : codes) {
    // Fewer than 8 bits are left over from the code before, so a 12-bit code still fits easily.
    // Codes 16, 1 and 17 at 5 bits each give the bytes 0x30 and 0x44, the second one padded with a
    // zero bit at the top.
    pending |= code << pendingBits;
    pendingBits += width;
    while (pendingBits >= 8) {
      bytes.push_back(std::uint8_t(pending & 0xFF));
      pending >>= 8;
      pendingBits -= 8;
    }
  }
  if (pendingBits > 0) {
    bytes.push_back(std::uint8_t(pending));
  }
  return bytes;
}

Bytes subBlocks(const Bytes& data, std::size_t size) {
  Bytes blocks;
  for (std::size_t at = 0; at < data.size(); at += size) {
    // The length has to fit one byte and the step must not be 0, so `size` must be 1 to 255. 600
    // bytes at 255 become blocks of 255, 255 and 90.
    const std::size_t length = std::min(size, data.size() - at);
    blocks.push_back(std::uint8_t(length));
    blocks.insert(blocks.end(), data.begin() + std::ptrdiff_t(at),
                  data.begin() + std::ptrdiff_t(at + length));
  }
  // Empty data gives this terminator alone.
  blocks.push_back(0);
  return blocks;
}

Bytes gifHeader(int width, int height, std::uint8_t flags, int tableColours, int left) {
  auto word = [](Bytes& bytes, int value) {
    bytes.push_back(std::uint8_t(value & 0xFF));
    bytes.push_back(std::uint8_t(value >> 8));
  };
  const std::string signature = "GIF87a";
  Bytes bytes(signature.begin(), signature.end());
  word(bytes, width);
  word(bytes, height);
  // The flags are not checked against `tableColours`, so a caller can make the two disagree. The
  // two zeros are the background index and the aspect ratio.
  bytes.insert(bytes.end(), {flags, 0, 0});
  for (int i = 0; i < tableColours; ++i) {
    bytes.insert(bytes.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)});
  }
  bytes.push_back(',');
  word(bytes, left);
  word(bytes, 0);
  word(bytes, width);
  word(bytes, height);
  bytes.push_back(0);
  return bytes;
}

Bytes encodeGif(int width, int height, int colours, const Bytes& indices, std::size_t blockSize) {
  const int rootSize = colours == 16 ? 4 : 8;
  const unsigned clear = 1u << rootSize;
  std::vector<std::pair<unsigned, int>> codes;
  std::map<std::pair<unsigned, std::uint8_t>, unsigned> table;
  // The two codes after the colours are taken: `clear` itself and `clear + 1`, which ends the
  // stream.
  unsigned nextCode = clear + 2;
  int width_bits = rootSize + 1;
  codes.emplace_back(clear, width_bits);
  std::size_t i = 0;
  unsigned prefix = indices.empty() ? 0 : indices[i++];
  for (; i < indices.size(); ++i) {
    const std::uint8_t pixel = indices[i];
    const auto found = table.find({prefix, pixel});
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    codes.emplace_back(prefix, width_bits);
    table[{prefix, pixel}] = nextCode++;
    // The entry just added may be the next code sent. With 16 colours, adding entry 32 makes
    // nextCode 33, and code 32 no longer fits 5 bits, so the width becomes 6.
    if (nextCode > (1u << width_bits) && width_bits < 12) {
      ++width_bits;
    }
    // Entry 4095 was the last that 12 bits can name. The clear code still goes out at the old
    // width, and only then do the table and the width start again.
    if (nextCode == 4096) {
      codes.emplace_back(clear, width_bits);
      table.clear();
      nextCode = clear + 2;
      width_bits = rootSize + 1;
    }
    prefix = pixel;
  }
  if (!indices.empty()) {
    codes.emplace_back(prefix, width_bits);
  }
  codes.emplace_back(clear + 1, width_bits);
  Bytes gif = gifHeader(width, height, colours == 16 ? 0x83 : 0x87, colours);
  gif.push_back(std::uint8_t(rootSize));
  const Bytes data = subBlocks(packCodes(codes), blockSize);
  gif.insert(gif.end(), data.begin(), data.end());
  gif.push_back(';');
  return gif;
}

}  // namespace karvel_test
