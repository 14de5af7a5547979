// Module DECODER: the GIF LZW decoder. It reads bytes through get_byte and
// get_block and hands each completed pixel row to out_line; all three are
// provided by its user.
#pragma once

#include <cstdint>

namespace karvel {

// The next byte of the picture file, 0 when there is none.
int get_byte();
// The next `count` bytes of the picture file into `out`; those past its end
// read as 0, as get_byte gives them.
void get_block(std::uint8_t* out, int count);
// Stores one decoded row of `count` pixels; 1 when more rows are wanted,
// -1 when the picture is full.
std::int16_t out_line(const std::uint8_t* row, int count);

// Decodes one image of rows `line_width` pixels long. 0 after the end code
// (or the end of the data) with no pending row; the result of the last
// out_line call when it ended the decoding or flushed a partial row; -20
// for a minimum code size outside 2..9; -10 when no row buffer is left.
std::int16_t decoder(std::uint16_t line_width);

}  // namespace karvel
