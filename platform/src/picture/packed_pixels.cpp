#include "picture/packed_pixels.h"

#include <array>
#include <cstring>

namespace pc::png::detail {

namespace {

// For each byte, the 8 / bits pixels it holds, first pixel first.
template <unsigned Bits>
constexpr std::array<std::array<std::uint8_t, 8 / Bits>, 256> SpreadTable() {
  std::array<std::array<std::uint8_t, 8 / Bits>, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (unsigned i = 0; i < 8 / Bits; ++i) {
      table[byte][i] = static_cast<std::uint8_t>(byte >> (8 - Bits * (i + 1)) & ((1u << Bits) - 1));
    }
  }
  return table;
}

template <unsigned Bits>
void Unpack(const std::uint8_t* packed, std::size_t count, std::uint8_t* out) {
  static constexpr auto kTable = SpreadTable<Bits>();
  constexpr std::size_t kPerByte = 8 / Bits;
  const std::size_t whole = count / kPerByte;
  for (std::size_t i = 0; i < whole; ++i) {
    std::memcpy(out + i * kPerByte, kTable[packed[i]].data(), kPerByte);
  }
  if (count % kPerByte != 0) {
    std::memcpy(out + whole * kPerByte, kTable[packed[whole]].data(), count % kPerByte);
  }
}

}  // namespace

void UnpackRow(const std::uint8_t* packed, int bits, std::size_t count, std::uint8_t* out) {
  switch (bits) {
    case 1:
      Unpack<1>(packed, count, out);
      break;
    case 2:
      Unpack<2>(packed, count, out);
      break;
    default:
      Unpack<4>(packed, count, out);
      break;
  }
}

}  // namespace pc::png::detail
