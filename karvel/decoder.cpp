// GIF LZW decoding: variable-width codes, least significant bit first, in
// data sub-blocks, with clear and end-of-information
#include "decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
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

std::array<std::uint16_t, kTableSize> prefix_code;
std::array<std::uint8_t, kTableSize> suffix_pixel;
// Filled from the top down, so that a string lies in pixel order from
// stack_top to kTableSize.
std::array<std::uint8_t, kTableSize + kSlack> pixel_stack;
std::array<std::uint8_t, 255 + kSlack> block_buffer;

std::int16_t block_left;
std::uint16_t block_position;
bool data_ended;  // a zero-length sub-block was met: no data follows

std::uint16_t clear_code;
std::uint16_t end_code;
std::uint16_t first_slot;
std::uint16_t next_slot;
std::uint16_t code_width;
std::uint16_t code_limit;
std::uint64_t bit_buffer;  // the bits not yet taken, the next one lowest
int bits_left;             // how many bit_buffer holds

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

// Everything a decode leaves behind, back to a fresh start: the outcome of
// a damaged stream must not depend on the picture decoded before it.
void reset_decoder_state() {
  prefix_code.fill(0);
  suffix_pixel.fill(0);
  pixel_stack.fill(0);
  block_buffer.fill(0);
  block_left = 0;
  block_position = 0;
  data_ended = false;
  clear_code = end_code = first_slot = next_slot = 0;
  code_width = code_limit = 0;
  bit_buffer = 0;
  bits_left = 0;
}

void reset_codes(std::uint16_t root_size) {
  code_width = static_cast<std::uint16_t>(root_size + 1);
  code_limit = static_cast<std::uint16_t>(1 << code_width);
  clear_code = static_cast<std::uint16_t>(1 << root_size);
  end_code = static_cast<std::uint16_t>(clear_code + 1);
  first_slot = static_cast<std::uint16_t>(clear_code + 2);
  next_slot = first_slot;
  bit_buffer = 0;
  bits_left = 0;
  block_left = 0;
  data_ended = false;
}

// Reads the next sub-block into block_buffer; false when its length is 0:
// the block terminator of a damaged stream, or the end of the file.
[[gnu::noinline]] bool start_block() {
  block_left = static_cast<std::int16_t>(get_byte());
  get_block(block_buffer.data(), block_left);
  block_position = 0;
  return block_left > 0;
}

// Tops the bit buffer up with whole bytes from the sub-blocks; false when
// the data ends before a code of code_width bits is complete.
[[gnu::always_inline]] inline bool refill() {
  while (bits_left <= kBufferBits - 8 && !data_ended) {
    if (block_left == 0 && !start_block()) {
      data_ended = true;
      break;
    }
    const int taken = std::min<int>(block_left, (kBufferBits - bits_left) / 8);
    assert(block_position + 8u <= block_buffer.size());
    std::uint64_t bytes = load_bytes(&block_buffer[block_position]);
    if (taken < 8) {
      bytes &= (std::uint64_t{1} << (8 * taken)) - 1;
    }
    bit_buffer |= bytes << bits_left;
    bits_left += 8 * taken;
    block_position = static_cast<std::uint16_t>(block_position + taken);
    block_left = static_cast<std::int16_t>(block_left - taken);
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
  bits_left -= code_width;
  return code;
}

}  // namespace

std::int16_t decoder(std::uint16_t line_width) {
  reset_decoder_state();
  const auto root_size = static_cast<std::uint16_t>(get_byte());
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
  std::uint8_t* const row_end = row + line_width;
  std::uint8_t* out = row;  // the write position

  // Hands the full row to out_line and starts the next one.
  auto next_row = [&]() -> std::int16_t {
    out = row;
    return out_line(row, line_width);
  };
  // Copies `count` pixels into the row, handing each row to out_line as it
  // fills; out_line's negative result once the picture is full. A string
  // that leaves the row unfinished goes in 8-byte moves, which may write
  // past it into bytes not yet filled.
  auto emit = [&](const std::uint8_t* pixels, int count) -> std::int16_t {
    if (count < row_end - out) {
      assert(pixels + count + kSlack <= pixel_stack.data() + pixel_stack.size());
      assert(out + count + kSlack <= line_buffer.data() + line_buffer.size());
      for (int i = 0; i < count; i += 8) {
        std::memcpy(out + i, pixels + i, 8);
      }
      out += count;
      return 1;
    }
    while (count >= row_end - out) {
      const auto part = static_cast<int>(row_end - out);
      std::copy_n(pixels, part, out);
      pixels += part;
      count -= part;
      if (const std::int16_t status = next_row(); status < 0) {
        return status;
      }
    }
    out = std::copy_n(pixels, count, out);
    return 1;
  };
  auto emit_pixel = [&](std::uint16_t pixel) -> std::int16_t {
    *out++ = static_cast<std::uint8_t>(pixel);
    return out < row_end ? 1 : next_row();
  };
  // Enters the string of previous_code extended by `pixel` into the table,
  // unless it is full, and widens the codes when the table needs it.
  auto add_string = [&](std::uint16_t pixel, std::uint16_t incoming) {
    if (next_slot < code_limit) {
      suffix_pixel[next_slot] = static_cast<std::uint8_t>(pixel);
      first_pixel = pixel;
      prefix_code[next_slot] = previous_code;
      ++next_slot;
      previous_code = incoming;
    }
    if (next_slot >= code_limit && code_width < kMaxCodeWidth) {
      code_limit = static_cast<std::uint16_t>(code_limit * 2);
      ++code_width;
    }
  };

  for (;;) {
    const std::uint16_t incoming = read_code();
    if (incoming < clear_code) {
      add_string(incoming, incoming);
      if (const std::int16_t status = emit_pixel(incoming); status < 0) {
        return status;
      }
      continue;
    }
    if (incoming == end_code) {
      break;
    }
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
      if (const std::int16_t status = emit_pixel(code); status < 0) {
        return status;
      }
      continue;
    }

    // A string from the table: its pixels pushed last first, the first one
    // found at the end of the prefix chain.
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
    add_string(code, incoming);
    const auto count = static_cast<int>(kTableSize - stack_top);
    if (const std::int16_t status = emit(&pixel_stack[stack_top], count); status < 0) {
      return status;
    }
  }
  if (out == row) {
    return 0;
  }
  return out_line(row, static_cast<int>(out - row));
}

}  // namespace karvel
