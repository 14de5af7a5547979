// GIF LZW decoding: variable-width codes, least significant bit first, in
// data sub-blocks, with clear and end-of-information codes.
#include "decoder.h"

#include <array>
#include <new>
#include <vector>

namespace karvel {

namespace {

constexpr int kTableSize = 4096;
constexpr std::uint16_t kMaxCodeWidth = 12;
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
std::array<std::uint8_t, kTableSize> pixel_stack;
std::array<std::uint8_t, 257> block_buffer;

std::int16_t block_left;
std::uint16_t block_position;
std::uint16_t bits_left;
std::uint8_t current_byte;

void reset_codes(std::uint16_t size) {
  code_width = static_cast<std::uint16_t>(size + 1);
  code_limit = static_cast<std::uint16_t>(1 << code_width);
  clear_code = static_cast<std::uint16_t>(1 << size);
  end_code = static_cast<std::uint16_t>(clear_code + 1);
  first_slot = static_cast<std::uint16_t>(clear_code + 2);
  next_slot = first_slot;
  block_left = 0;
  bits_left = 0;
}

// Reads the next sub-block into block_buffer; false when its length is 0:
// the block terminator of a damaged stream, or the end of the file.
bool start_block() {
  block_left = static_cast<std::int16_t>(get_byte());
  for (int i = 0; i < block_left; ++i) {
    block_buffer[i] = static_cast<std::uint8_t>(get_byte());
  }
  block_position = 0;
  return block_left > 0;
}

// False when no byte is left for the codes still wanted.
bool take_byte() {
  if (block_left <= 0 && !start_block()) {
    return false;
  }
  current_byte = block_buffer[block_position++];
  --block_left;
  return true;
}

// The next code; end_code once the data has ended.
std::uint16_t read_code() {
  if (bits_left == 0) {
    if (!take_byte()) {
      return end_code;
    }
    bits_left = 8;
  }
  std::uint32_t code = current_byte >> (8 - bits_left);
  while (code_width > bits_left) {
    if (!take_byte()) {
      return end_code;
    }
    code |= std::uint32_t{current_byte} << bits_left;
    bits_left = static_cast<std::uint16_t>(bits_left + 8);
  }
  bits_left = static_cast<std::uint16_t>(bits_left - code_width);
  return static_cast<std::uint16_t>(code & width_masks[code_width]);
}

// The row being filled and the pixels it still misses.
class LineOutput {
 public:
  LineOutput(std::vector<std::uint8_t>& line_buffer, std::uint16_t line_width)
      : line_buffer_(line_buffer), line_width_(line_width), line_left_(line_width) {}

  // 1 while more pixels are wanted; out_line's negative result once the
  // picture is full.
  std::int16_t emit(std::uint8_t pixel) {
    line_buffer_[position_++] = pixel;
    if (--line_left_ > 0) {
      return 1;
    }
    const std::int16_t status = out_line(line_buffer_.data(), line_width_);
    position_ = 0;
    line_left_ = line_width_;
    return status;
  }

  std::int16_t flush() const {
    if (line_left_ == line_width_) {
      return 0;
    }
    return out_line(line_buffer_.data(), line_width_ - line_left_);
  }

 private:
  std::vector<std::uint8_t>& line_buffer_;
  int line_width_;
  int line_left_;
  std::size_t position_ = 0;
};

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
    line_buffer.resize(line_width + 1u);
  } catch (const std::bad_alloc&) {
    return -10;
  }
  LineOutput line(line_buffer, line_width);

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
      if (const std::int16_t status = line.emit(static_cast<std::uint8_t>(code)); status < 0) {
        return status;
      }
      continue;
    }

    std::size_t stack_top = 0;
    std::uint16_t code = incoming;
    if (code >= next_slot) {
      pixel_stack[stack_top++] = static_cast<std::uint8_t>(first_pixel);
      code = previous_code;
    }
    // A chain longer than the stack comes only from codes outside the table.
    while (code >= first_slot && stack_top < pixel_stack.size() - 1) {
      pixel_stack[stack_top++] = suffix_pixel[code];
      code = prefix_code[code];
    }
    if (code >= first_slot) {
      break;
    }
    pixel_stack[stack_top++] = static_cast<std::uint8_t>(code);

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

    while (stack_top > 0) {
      if (const std::int16_t status = line.emit(pixel_stack[--stack_top]); status < 0) {
        return status;
      }
    }
  }
  return line.flush();
}

}  // namespace karvel
