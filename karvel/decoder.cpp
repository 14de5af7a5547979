// GIF LZW decoding: variable-width codes, least significant bit first, in
// data sub-blocks, with clear and end-of-information codes.
#include "decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

namespace karvel {

namespace {

constexpr int kTableSize = 4096;
constexpr std::uint16_t kMaxCodeWidth = 12;
constexpr int kBufferBits = 64;
// Room for 8-byte loads and stores that run up to 7 bytes past their data.
constexpr int kSlack = 7;
constexpr std::array<std::uint16_t, 13> width_masks = {0,   1,   3,   7,    15,   31,  63,
                                                       127, 255, 511, 1023, 2047, 4095};

std::uint16_t root_size;
std::uint16_t clear_code;
std::uint16_t end_code;
std::uint16_t first_slot;
std::uint16_t next_slot;
std::uint16_t code_width;
std::uint16_t code_limit;

std::array<std::uint16_t, kTableSize> prefix_code;
std::array<std::uint8_t, kTableSize> suffix_pixel;
// Filled from the top down, so that a string lies in pixel order from
// stack_top to kTableSize.
std::array<std::uint8_t, kTableSize + kSlack> pixel_stack;
std::array<std::uint8_t, 255 + kSlack> block_buffer;

std::int16_t block_left;
std::uint16_t block_position;
bool data_ended;  // a zero-length sub-block came while codes were wanted
// The bits not yet taken, the next one lowest, and how many there are.
std::uint64_t bit_buffer;
std::uint16_t bits_left;

// Eight bytes, the first lowest.
std::uint64_t load_bytes(const std::uint8_t* bytes) {
  std::uint64_t value = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&value, bytes, sizeof value);
  } else {
    for (int i = 0; i < 8; ++i) {
      value |= std::uint64_t{bytes[i]} << (8 * i);
    }
  }
  return value;
}

void reset_codes(std::uint16_t size) {
  code_width = static_cast<std::uint16_t>(size + 1);
  code_limit = static_cast<std::uint16_t>(1 << code_width);
  clear_code = static_cast<std::uint16_t>(1 << size);
  end_code = static_cast<std::uint16_t>(clear_code + 1);
  first_slot = static_cast<std::uint16_t>(clear_code + 2);
  next_slot = first_slot;
  block_left = 0;
  bits_left = 0;
  bit_buffer = 0;
  data_ended = false;
}

// Reads the next sub-block into block_buffer; false when its length is 0:
// the block terminator of a damaged stream, or the end of the file.
bool start_block() {
  block_left = static_cast<std::int16_t>(get_byte());
  get_block(block_buffer.data(), block_left);
  block_position = 0;
  return block_left > 0;
}

// Tops bit_buffer up with whole bytes from the sub-blocks; false when the
// data ends before a code of code_width bits is complete.
[[gnu::noinline]] bool refill() {
  while (bits_left <= kBufferBits - 8 && !data_ended) {
    if (block_left == 0 && !start_block()) {
      data_ended = true;
      break;
    }
    const int taken = std::min<int>(block_left, (kBufferBits - bits_left) / 8);
    std::uint64_t bytes = load_bytes(&block_buffer[block_position]);
    if (taken < 8) {
      bytes &= (std::uint64_t{1} << (8 * taken)) - 1;
    }
    bit_buffer |= bytes << bits_left;
    block_position = static_cast<std::uint16_t>(block_position + taken);
    block_left = static_cast<std::int16_t>(block_left - taken);
    bits_left = static_cast<std::uint16_t>(bits_left + 8 * taken);
  }
  return bits_left >= code_width;
}

// The next code; end_code once the data has ended.
[[gnu::always_inline]] inline std::uint16_t read_code() {
  if (bits_left < code_width && !refill()) {
    return end_code;
  }
  const auto code = static_cast<std::uint16_t>(bit_buffer & width_masks[code_width]);
  bit_buffer >>= code_width;
  bits_left = static_cast<std::uint16_t>(bits_left - code_width);
  return code;
}

}  // namespace

std::int16_t decoder(std::uint16_t line_width) {
  root_size = static_cast<std::uint16_t>(get_byte());
  if (root_size < 2 || root_size > 9) {
    return -20;
  }
  reset_codes(root_size);
  std::uint16_t previous_code = 0;
  std::uint16_t first_pixel = 0;
  if (line_width == 0) {
    return 0;  // no row can ever be completed: an empty picture
  }
  std::vector<std::uint8_t> line_buffer;
  try {
    line_buffer.resize(line_width + 1u + kSlack);
  } catch (const std::bad_alloc&) {
    return -10;
  }
  std::uint8_t* const row = line_buffer.data();
  int line_left = line_width;

  // Copies `count` pixels into the row, handing each row to out_line as it
  // fills; out_line's negative result once the picture is full. A longer
  // string that leaves the row unfinished goes in 8-byte moves, which may
  // write past it into bytes not yet filled.
  auto emit = [&](const std::uint8_t* pixels, int count) -> std::int16_t {
    if (count < line_left) {
      std::uint8_t* out = row + (line_width - line_left);
      if (count == 1) {
        *out = *pixels;
      } else {
        for (int i = 0; i < count; i += 8) {
          std::memcpy(out + i, pixels + i, 8);
        }
      }
      line_left -= count;
      return 1;
    }
    while (count >= line_left) {
      std::copy_n(pixels, line_left, row + (line_width - line_left));
      pixels += line_left;
      count -= line_left;
      line_left = line_width;
      if (const std::int16_t status = out_line(row, line_width); status < 0) {
        return status;
      }
    }
    std::copy_n(pixels, count, row + (line_width - line_left));
    line_left -= count;
    return 1;
  };

  for (std::uint16_t incoming = read_code(); incoming != end_code; incoming = read_code()) {
    if (incoming == clear_code) {
      code_width = static_cast<std::uint16_t>(root_size + 1);
      next_slot = first_slot;
      code_limit = static_cast<std::uint16_t>(1 << code_width);
      std::uint16_t code = read_code();
      while (code == clear_code) {
        code = read_code();
      }
      if (code == end_code) {
        break;
      }
      if (code >= next_slot) {
        code = 0;
      }
      previous_code = first_pixel = code;
      pixel_stack[kTableSize - 1] = static_cast<std::uint8_t>(code);
      if (const std::int16_t status = emit(&pixel_stack[kTableSize - 1], 1); status < 0) {
        return status;
      }
      continue;
    }

    std::size_t stack_top = kTableSize;
    std::uint16_t code = incoming;
    if (code >= next_slot) {
      pixel_stack[--stack_top] = static_cast<std::uint8_t>(first_pixel);
      code = previous_code;
    }
    // A chain longer than the stack comes only from codes outside the table.
    while (code >= first_slot && stack_top > 1) {
      pixel_stack[--stack_top] = suffix_pixel[code];
      code = prefix_code[code];
    }
    if (code >= first_slot) {
      break;
    }
    pixel_stack[--stack_top] = static_cast<std::uint8_t>(code);

    if (next_slot < code_limit) {
      suffix_pixel[next_slot] = static_cast<std::uint8_t>(code);
      first_pixel = code;
      prefix_code[next_slot] = previous_code;
      ++next_slot;
      previous_code = incoming;
    }
    if (next_slot >= code_limit && code_width < kMaxCodeWidth) {
      code_limit = static_cast<std::uint16_t>(code_limit * 2);
      ++code_width;
    }

    const int count = static_cast<int>(kTableSize - stack_top);
    if (const std::int16_t status = emit(&pixel_stack[stack_top], count); status < 0) {
      return status;
    }
  }
  if (line_left == line_width) {
    return 0;
  }
  return out_line(row, line_width - line_left);
}

}  // namespace karvel
