// GIF LZW decoding: variable-width codes, least significant bit first, in
// data sub-blocks, with clear and end-of-information
#include "decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <memory>
#include <new>

namespace karvel {

namespace {

constexpr int kTableSize = 4096;
constexpr std::uint16_t kMaxCodeWidth = 12;
constexpr int kBufferBits = 64;
// Room for 8- and 16-byte loads and stores that run past their data.
constexpr int kSlack = 15;
// Decoded pixels kept behind the row being filled, for later strings to be
// copied from.
constexpr std::size_t kKeptPixels = 65536;
constexpr std::array<std::uint16_t, 13> width_masks = {0,   1,   3,   7,    15,   31,  63,
                                                       127, 255, 511, 1023, 2047, 4095};

std::array<std::uint16_t, kTableSize> prefix_code;
std::array<std::uint8_t, kTableSize> suffix_pixel;
// For each entry, where the string of the code that made it was written
// among the decoded pixels, with kUnplaced set when what was written there
// is not the string of that code as the table spells it out, now and until
// the next clear code. The string of entry k then lies from the position of
// entry k - 1 to one past that of entry k, unless entry k - 1 has kUnplaced.
// The entry before first_slot holds the position of the code that follows a
// clear code.
std::array<std::uint32_t, kTableSize> made_at;
constexpr std::uint32_t kUnplaced = std::uint32_t{1} << 31;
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
// a damaged stream must not depend on the picture decoded before it. Only
// made_at keeps its old values: a decode writes each entry's position
// before it reads it.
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

// Copies `count` pixels sixteen at a time, writing up to 15 bytes past them.
// `from` lies apart from `to` or ends at or before it, so no pixel is
// written over before it is read.
[[gnu::always_inline]] inline void copy_pixels(std::uint8_t* to, const std::uint8_t* from,
                                               std::size_t count) {
  for (std::size_t i = 0; i < count; i += 16) {
    std::array<std::uint8_t, 16> sixteen;
    std::memcpy(sixteen.data(), from + i, sizeof sixteen);
    std::memcpy(to + i, sixteen.data(), sizeof sixteen);
  }
}

// Spells out the string of `incoming` from the table onto pixel_stack, last
// pixel first, so that it lies in pixel order below kTableSize; how many
// pixels it has, or 0 when its chain does not fit the stack (only codes
// outside the table make such a chain).
std::size_t spell_out(std::uint16_t incoming, std::uint16_t previous_code,
                      std::uint16_t first_pixel) {
  std::size_t stack_top = kTableSize;
  std::uint16_t code = incoming;
  if (code >= next_slot) {
    pixel_stack[--stack_top] = static_cast<std::uint8_t>(first_pixel);
    code = previous_code;
  }
  while (code >= first_slot && stack_top > 1) {
    pixel_stack[--stack_top] = suffix_pixel[code];
    code = prefix_code[code];
  }
  if (code >= first_slot) {
    return 0;
  }
  pixel_stack[--stack_top] = static_cast<std::uint8_t>(code);
  return kTableSize - stack_top;
}

// After the oldest `dropped` pixels have left the buffer: the strings
// written among them are no longer placed, the others begin that much
// earlier.
void drop_placements(std::size_t dropped) {
  for (std::uint32_t& position : made_at) {
    position = (position & ~kUnplaced) < dropped ? kUnplaced
                                                 : static_cast<std::uint32_t>(position - dropped);
  }
}

}  // namespace

std::int16_t decoder(std::uint16_t line_width) {
  reset_decoder_state();
  const auto root_size = static_cast<std::uint16_t>(get_byte());
  if (root_size < 2 || root_size > 9) {
    return kBadCodeSize;
  }
  reset_codes(root_size);
  std::uint16_t previous_code = 0;
  std::uint16_t first_pixel = 0;
  if (line_width == 0) {
    return kDataEnded;  // no row can ever be completed: an empty picture
  }
  // The pixels decoded so far, after a 0 that stands for the string of the
  // first previous_code. Rows go to out_line from here and strings are
  // copied from here. Once the row being filled starts beyond twice
  // kKeptPixels, the oldest pixels are dropped: that row and at least
  // kKeptPixels before its end stay.
  const std::size_t capacity = 2 * kKeptPixels + line_width + kTableSize + kSlack;
  std::unique_ptr<std::uint8_t[]> buffer;
  try {
    buffer = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
  } catch (const std::bad_alloc&) {
    return kNoRowBuffer;
  }
  std::uint8_t* const pixels = buffer.get();
  pixels[0] = 0;
  made_at[first_slot - 1] = 0;
  std::size_t end = 1;                                // where the next pixel goes
  std::size_t row_end = 1 + std::size_t{line_width};  // the end of the row being filled

  auto keep_newest = [&]() {
    const std::size_t dropped = std::min(row_end - line_width, end - kKeptPixels);
    std::memmove(pixels, pixels + dropped, end - dropped);
    end -= dropped;
    row_end -= dropped;
    drop_placements(dropped);
  };
  // Enters the string of previous_code extended by `pixel`, the first pixel
  // of that of `incoming`, just written from `start`, unless the table is
  // full; then widens the codes when the table needs it. `placed`: whether
  // what was written is the string of `incoming`.
  auto add_string = [&](std::uint8_t pixel, std::uint16_t incoming, std::size_t start,
                        bool placed) {
    if (next_slot < code_limit) {
      suffix_pixel[next_slot] = pixel;
      first_pixel = pixel;
      prefix_code[next_slot] = previous_code;
      made_at[next_slot] = static_cast<std::uint32_t>(start) | (placed ? 0 : kUnplaced);
      ++next_slot;
      previous_code = incoming;
    }
    if (next_slot >= code_limit && code_width < kMaxCodeWidth) {
      code_limit = static_cast<std::uint16_t>(code_limit * 2);
      ++code_width;
    }
  };
  // Writes the string of a code of the table: copied from where it was
  // written before, or spelled out from its chain. False when its chain
  // does not fit the stack.
  auto write_string = [&](std::uint16_t incoming) -> bool {
    const std::size_t start = end;
    if (incoming < next_slot && (made_at[incoming - 1] & kUnplaced) == 0) {
      const std::uint32_t from = made_at[incoming - 1];
      const std::size_t length = (made_at[incoming] & ~kUnplaced) + 1 - from;
      const std::uint8_t pixel = pixels[from];
      copy_pixels(pixels + end, pixels + from, length);
      end += length;
      add_string(pixel, incoming, start, true);
    } else if (incoming >= next_slot && (made_at[next_slot - 1] & kUnplaced) == 0) {
      // The code being defined now, or one beyond it: the previous string
      // and its own first pixel.
      const std::uint32_t from = made_at[next_slot - 1];
      const std::size_t length = end - from;
      const std::uint8_t pixel = pixels[from];
      copy_pixels(pixels + end, pixels + from, length);
      end += length;
      pixels[end++] = static_cast<std::uint8_t>(first_pixel);
      add_string(pixel, incoming, start, incoming == next_slot);
    } else {
      const std::size_t length = spell_out(incoming, previous_code, first_pixel);
      if (length == 0) {
        return false;
      }
      copy_pixels(pixels + end, &pixel_stack[kTableSize - length], length);
      end += length;
      add_string(pixel_stack[kTableSize - length], incoming, start, false);
    }
    return true;
  };

  for (;;) {
    assert(end < row_end && row_end + kTableSize + kSlack <= capacity);
    const std::uint16_t incoming = read_code();
    if (incoming < clear_code) {
      pixels[end] = static_cast<std::uint8_t>(incoming);
      add_string(static_cast<std::uint8_t>(incoming), incoming, end++, true);
    } else if (incoming == end_code) {
      break;
    } else if (incoming == clear_code) {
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
      made_at[first_slot - 1] = static_cast<std::uint32_t>(end);
      pixels[end++] = static_cast<std::uint8_t>(code);
    } else if (!write_string(incoming)) {
      break;
    }
    if (end >= row_end) {
      do {
        const std::int16_t status = out_line(pixels + row_end - line_width, line_width);
        if (status < 0) {
          return status;
        }
        row_end += line_width;
      } while (end >= row_end);
      if (row_end - line_width > 2 * kKeptPixels) {
        keep_newest();
      }
    }
  }
  const std::size_t row_start = row_end - line_width;
  if (end == row_start) {
    return kDataEnded;
  }
  return out_line(pixels + row_start, static_cast<int>(end - row_start));
}

}  // namespace karvel
