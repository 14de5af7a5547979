// The decoder held against a plain one that takes the data a byte at a time,
// code by code, over many generated and damaged streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "test_support.h"

namespace karvel_test {
namespace {

// What a stream made the plain decoder meet; each must come up in the run.
struct Events {
  int fullTable = 0;        // a code while the table holds 4096 entries
  int definedNow = 0;       // the code being defined right now
  int beyondNextSlot = 0;   // a code above next_slot
  int clearBeforeEnd = 0;   // the end code straight after a clear code
  int zeroLengthBlock = 0;  // a sub-block of length 0 before the end code
  int endOfFile = 0;        // the file ends while codes are still read
  int stackOverflow = 0;    // a chain longer than the pixel stack
  int pictureFull = 0;      // out_line asks for no more rows
  int partialRow = 0;       // the data ends inside a row
};

// The described decoder: one byte taken at a time into current_byte, one
// pixel emitted at a time. Its table, like the real one's, starts each
// stream cleared.
class PlainDecoder {
 public:
  struct Result {
    int status = 0;
    int rows = 0;
    // Zeroed like displayImage, so pixels that neither decoder writes compare equal.
    Bytes image = Bytes(65536, 0);
  };

  Result run(const Bytes& data, int width, int height, int left, Events& events) {
    // A code above next_slot can become previous_code and be followed before its entry is written.
    // Entries left from an earlier stream would then change the pixels.
    prefix_code.fill(0);
    suffix_pixel.fill(0);
    data_ = &data;
    at_ = 0;
    past_end_ = false;
    result_ = Result{};
    height_ = height;
    left_ = left;
    events_ = &events;
    result_.status = decode(width);
    return result_;
  }

 private:
  static constexpr std::array<unsigned, 13> width_masks = {0,   1,   3,   7,    15,   31,  63,
                                                           127, 255, 511, 1023, 2047, 4095};

  // Past the end it returns 0, as the real reader does; past_end_ only lets the event counts tell
  // a missing byte from a stored zero.
  int get_byte() {
    if (at_ >= data_->size()) {
      past_end_ = true;
      return 0;
    }
    return (*data_)[at_++];
  }

  int out_line(const std::uint8_t* row, int count) {
    // `row` is indexed by picture column, so the first left_ pixels are dropped rather than
    // shifted. With left_ at or beyond count nothing is copied, yet the row still counts.
    for (int x = left_; x < count && x < 256; ++x) {
      result_.image[std::size_t(result_.rows) * 256 + std::size_t(x)] = row[x];
    }
    ++result_.rows;
    // Tested after the row is stored, so a height of 0 still takes one row.
    return result_.rows < height_ && result_.rows < 256 ? 1 : -1;
  }

  // False when a sub-block of length 0 comes where a byte is needed.
  bool take_byte() {
    if (block_left <= 0) {
      block_left = get_byte();
      // A sub-block cut short by the end of the file is filled up with zeros, and these are
      // decoded as data. Decoding stops only when the next length reads as 0.
      for (int i = 0; i < block_left; ++i) {
        block_buffer[std::size_t(i)] = std::uint8_t(get_byte());
      }
      position = 0;
      if (block_left == 0) {
        ++(past_end_ ? events_->endOfFile : events_->zeroLengthBlock);
        return false;
      }
    }
    current_byte = block_buffer[position++];
    --block_left;
    return true;
  }

  // The next code; end_code once the data has ended.
  unsigned read_code() {
    if (bits_left == 0) {
      if (!take_byte()) {
        return end_code;
      }
      bits_left = 8;
    }
    unsigned code = current_byte >> (8 - bits_left);
    while (code_width > bits_left) {
      if (!take_byte()) {
        return end_code;
      }
      code |= unsigned(current_byte) << bits_left;
      bits_left += 8;
    }
    bits_left -= code_width;
    return code & width_masks[code_width];
  }

  // 1 to go on, else the status that ends the decoding.
  int emit(unsigned pixel) {
    line_buffer[std::size_t(line_width - line_left)] = std::uint8_t(pixel);
    if (--line_left > 0) {
      return 1;
    }
    const int status = out_line(line_buffer.data(), line_width);
    if (status < 0) {
      ++events_->pictureFull;
      return status;
    }
    line_left = line_width;
    return 1;
  }

  int decode(int width) {
    const unsigned root_size = unsigned(get_byte());
    if (root_size < 2 || root_size > 9) {
      return -20;
    }
    // A root size of 2 gives clear code 4, end code 5, first free slot 6 and 3-bit codes with a
    // limit of 8.
    code_width = root_size + 1;
    code_limit = 1u << code_width;
    clear_code = 1u << root_size;
    end_code = clear_code + 1;
    first_slot = clear_code + 2;
    next_slot = first_slot;
    block_left = 0;
    bits_left = 0;
    unsigned previous_code = 0;
    unsigned first_pixel = 0;
    // A picture without columns ends before any code is read and delivers no row.
    if (width == 0) {
      return 0;
    }
    line_width = width;
    line_buffer.assign(std::size_t(width) + 1, 0);
    line_left = width;
    for (;;) {
      const unsigned incoming = read_code();
      if (incoming == end_code) {
        break;
      }
      // A clear code resets the slots and the width but not the table arrays. The code after it is
      // read at the reset width and emitted directly; it defines no entry, having no predecessor.
      if (incoming == clear_code) {
        code_width = root_size + 1;
        next_slot = first_slot;
        code_limit = 1u << code_width;
        unsigned code = read_code();
        while (code == clear_code) {
          code = read_code();
        }
        if (code == end_code) {
          ++events_->clearBeforeEnd;
          break;
        }
        // The table is empty here, so only plain pixels are valid; anything higher is drawn as
        // pixel 0.
        if (code >= next_slot) {
          code = 0;
        }
        previous_code = first_pixel = code;
        if (const int status = emit(code); status < 0) {
          return status;
        }
        continue;
      }
      std::size_t pushed = 0;
      unsigned code = incoming;
      if (next_slot == 4096) {
        ++events_->fullTable;
      }
      // The code is not in the table yet, so it stands for the previous string followed by that
      // string's first pixel. That pixel is pushed first because the stack is emptied in reverse.
      // With previous code 1 and both next_slot and the incoming code at 6, the output is 1, 1.
      if (code >= next_slot) {
        ++(code == next_slot ? events_->definedNow : events_->beyondNextSlot);
        pixel_stack[pushed++] = std::uint8_t(first_pixel);
        code = previous_code;
      }
      // Prefixes lead from the last pixel back to the first. Damaged streams can link entries in a
      // circle, so the stack size also bounds the walk.
      while (code >= first_slot && pushed < pixel_stack.size()) {
        pixel_stack[pushed++] = suffix_pixel[code];
        code = prefix_code[code];
      }
      if (pushed == pixel_stack.size()) {  // no room left for the first pixel
        ++events_->stackOverflow;
        // The pixels of this code are dropped, but the break still leads to the partial row below.
        break;
      }
      pixel_stack[pushed++] = std::uint8_t(code);
      // False once 4096 entries exist: the table then stays frozen until a clear code, and codes
      // are still decoded from it.
      if (next_slot < code_limit) {
        suffix_pixel[next_slot] = std::uint8_t(code);
        first_pixel = code;
        prefix_code[next_slot] = std::uint16_t(previous_code);
        ++next_slot;
        previous_code = incoming;
      }
      // With root size 2, filling slots 6 and 7 brings next_slot to the limit of 8, so the next
      // code is read with 4 bits and the limit becomes 16. The width stops at 12, the most the
      // table can index.
      if (next_slot >= code_limit && code_width < 12) {
        code_limit *= 2;
        ++code_width;
      }
      while (pushed > 0) {
        if (const int status = emit(pixel_stack[--pushed]); status < 0) {
          return status;
        }
      }
    }
    if (line_left != line_width) {
      ++events_->partialRow;
      // Only the pixels received are passed: 4 pixels of a 10-pixel row give a count of 4. The
      // result of out_line, 1 or -1, becomes the decoder's status.
      return out_line(line_buffer.data(), line_width - line_left);
    }
    return 0;
  }

  std::array<std::uint16_t, 4096> prefix_code{};
  std::array<std::uint8_t, 4096> suffix_pixel{};
  std::array<std::uint8_t, 4096> pixel_stack{};
  std::array<std::uint8_t, 257> block_buffer{};
  int block_left = 0;
  std::size_t position = 0;
  unsigned bits_left = 0;
  std::uint8_t current_byte = 0;
  unsigned clear_code = 0, end_code = 0, first_slot = 0, next_slot = 0;
  unsigned code_width = 0, code_limit = 0;
  Bytes line_buffer;
  int line_width = 0;
  int line_left = 0;

  const Bytes* data_ = nullptr;
  std::size_t at_ = 0;
  bool past_end_ = false;
  int height_ = 0;
  int left_ = 0;
  Events* events_ = nullptr;
  Result result_;
};

struct Generated {
  int width = 0;
  int height = 0;
  int left = 0;
  Bytes data;  // minimum code size, then the sub-blocks
};

// Codes chosen against a model of the decoder's table, so that streams run
// into full tables and width changes; then cut into sub-blocks and, for
// some, damaged. A wide stream holds rows of more than 512 pixels and
// enough codes to fill 256 of them, so that strings come from far back.
Generated generateStream(unsigned seed, bool wide = false) {
  std::mt19937 random(seed);
  auto below = [&](unsigned n) { return n == 0 ? 0u : unsigned(random() % n); };
  auto chance = [&](unsigned percent) { return below(100) < percent; };

  static constexpr std::array<int, 10> kRootSizes = {2, 2, 3, 4, 5, 7, 8, 8, 9, 9};
  const int root = chance(2) ? int(below(256)) : kRootSizes[below(kRootSizes.size())];
  const unsigned modelRoot = unsigned(std::clamp(root, 2, 9));
  const unsigned clear = 1u << modelRoot;
  const unsigned end = clear + 1;
  const unsigned first = clear + 2;
  unsigned width = modelRoot + 1;
  unsigned next = first;
  unsigned limit = 1u << width;
  bool afterClear = false;

  const unsigned clearPercent = chance(wide ? 80 : 40) ? 0 : below(3);
  const unsigned definedNowPercent = below(15);
  const unsigned beyondPercent = chance(wide ? 80 : 50) ? 0 : below(10);
  const unsigned literalPercent = wide ? below(10) : chance(30) ? 90 : below(50);
  const unsigned count = wide         ? 20000 + below(40000)
                         : chance(30) ? 4000 + below(6000)
                                      : below(1500);

  std::vector<std::pair<unsigned, int>> codes;
  auto put = [&](unsigned code) {
    codes.emplace_back(code, int(std::min(width, 12u)));
    if (code == clear) {
      width = modelRoot + 1;
      next = first;
      limit = 1u << width;
      afterClear = true;
    } else if (code == end) {
    } else if (afterClear) {
      afterClear = false;
    } else {
      if (next < limit) {
        ++next;
      }
      if (next >= limit && width < 12) {
        limit *= 2;
        ++width;
      }
    }
  };
  if (root < 2 || root > 9) {
    codes.emplace_back(below(16), 4);
  } else {
    if (chance(80)) {
      put(clear);
    }
    for (unsigned i = 0; i < count; ++i) {
      const unsigned span = 1u << std::min(width, 12u);
      if (chance(clearPercent)) {
        put(clear);
      } else if (chance(definedNowPercent) && next < 4096) {
        put(next);
      } else if (chance(beyondPercent) && next + 1 < span) {
        put(next + 1 + below(span - next - 1));
      } else if (chance(literalPercent)) {
        put(below(clear));
      } else {
        // Wide streams favour the newest entries, whose strings grow long.
        unsigned code = wide && chance(50) ? next - 1 - below(std::min(next, 64u)) : below(next);
        if (code == clear || code == end) {
          code = 0;
        }
        put(code);
      }
    }
    if (chance(10)) {
      put(clear);
    }
    if (chance(85)) {
      put(end);
    }
  }

  Generated stream;
  stream.width = chance(3) ? 0 : chance(50) ? int(1 + below(300)) : int(1 + below(16));
  stream.height = chance(3) ? 0 : int(1 + below(320));
  if (wide) {
    stream.width = int(1000 + below(3000));
    stream.height = 256;
  }
  stream.left = chance(20) ? int(below(20)) : 0;
  Bytes packed = packCodes(codes);
  if (chance(10)) {
    packed.resize(below(unsigned(packed.size()) + 1));  // ends mid-code
  }
  const std::size_t blockSize = chance(50) ? 255 : 1 + below(255);
  stream.data.push_back(std::uint8_t(root));
  for (std::size_t at = 0; at < packed.size(); at += blockSize) {
    const std::size_t length = std::min(blockSize, packed.size() - at);
    if (at > 0 && chance(1)) {
      stream.data.push_back(0);  // a terminator too early
    }
    stream.data.push_back(std::uint8_t(length));
    stream.data.insert(stream.data.end(), packed.begin() + std::ptrdiff_t(at),
                       packed.begin() + std::ptrdiff_t(at + length));
  }
  if (chance(80)) {
    stream.data.push_back(0);
  }
  const unsigned flips = chance(30) ? 1 + below(8) : 0;
  for (unsigned i = 0; i < flips && stream.data.size() > 1; ++i) {
    stream.data[1 + below(unsigned(stream.data.size()) - 1)] ^= std::uint8_t(1u << below(8));
  }
  if (chance(20)) {
    for (unsigned i = 0; i < 1 + below(600); ++i) {
      stream.data.push_back(std::uint8_t(random()));
    }
  }
  return stream;
}

// A stream that writes every table entry, so that both decoders start from
// the same table whatever ran before.
Generated fillingStream() {
  Generated stream{16, 300, 0, {2}};
  // A clear code and one pixel; from then on each code defines one entry, from slot 6 to 4095. The
  // 4090 entries and the first pixel make 4091 pixels: 255 rows of 16 and 11 over, so the limit of
  // 256 rows does not end the stream early.
  std::vector<std::pair<unsigned, int>> codes = {{4, 3}, {1, 3}};
  int width = 3;
  for (int next = 6; next < 4096;) {
    codes.emplace_back(unsigned(next * 5 % 4), width);
    // Widens at the same moment as the decoders, once the slots of the present width are used up.
    if (++next >= (1 << width) && width < 12) {
      ++width;
    }
  }
  codes.emplace_back(5, width);
  const Bytes blocks = subBlocks(packCodes(codes));
  stream.data.insert(stream.data.end(), blocks.begin(), blocks.end());
  return stream;
}

TEST(DecoderAgainstPlainDecoder, SameRowsAndResultOnGeneratedAndDamagedStreams) {
  PlainDecoder plain;
  Events events;
  std::vector<Generated> streams = {fillingStream()};
  for (unsigned seed = 1; seed <= 1500; ++seed) {
    streams.push_back(generateStream(seed));
  }
  for (unsigned seed = 1; seed <= 100; ++seed) {
    streams.push_back(generateStream(seed, true));
  }
  int differences = 0;
  for (std::size_t i = 0; i < streams.size() && differences < 5; ++i) {
    const Generated& stream = streams[i];
    Bytes gif = gifHeader(stream.width, stream.height, 0x03, 0, stream.left);
    gif.insert(gif.end(), stream.data.begin(), stream.data.end());
    const Decoded decoded = decodeGif(gif);
    const PlainDecoder::Result expected =
        plain.run(stream.data, stream.width, stream.height, stream.left, events);
    ASSERT_EQ(decoded.status, 1);
    const bool same = decoded.decoderStatus == expected.status && decoded.rows == expected.rows &&
                      decoded.image == expected.image;
    if (!same) {
      ++differences;
      std::size_t pixel = 0;
      while (pixel < 65536 && decoded.image[pixel] == expected.image[pixel]) {
        ++pixel;
      }
      ADD_FAILURE() << "stream " << i << " (root " << int(stream.data[0]) << ", " << stream.width
                    << "x" << stream.height << "): status " << decoded.decoderStatus << " vs "
                    << expected.status << ", rows " << decoded.rows << " vs " << expected.rows
                    << ", first pixel apart " << pixel;
    }
  }
  EXPECT_GT(events.fullTable, 0);
  EXPECT_GT(events.definedNow, 0);
  EXPECT_GT(events.beyondNextSlot, 0);
  EXPECT_GT(events.clearBeforeEnd, 0);
  EXPECT_GT(events.zeroLengthBlock, 0);
  EXPECT_GT(events.endOfFile, 0);
  EXPECT_GT(events.stackOverflow, 0);
  EXPECT_GT(events.pictureFull, 0);
  EXPECT_GT(events.partialRow, 0);
}

}  // namespace
}  // namespace karvel_test
