// Module DECODER: the GIF LZW decoder. It reads bytes through get_byte and
// get_block and hands each completed pixel row to out_line; all three are
// provided by its user.
#pragma once

#include <cstdint>

namespace karvel {

// What out_line answers.
inline constexpr std::int16_t kMoreRows = 1;
inline constexpr std::int16_t kPictureFull = -1;
// What decoder answers besides out_line's last answer.
inline constexpr std::int16_t kDataEnded = 0;
inline constexpr std::int16_t kNoRowBuffer = -10;
inline constexpr std::int16_t kBadCodeSize = -20;

// The next byte of the picture file, 0 when there is none.
int get_byte();
// The next `count` bytes of the picture file into `out`; those past its end
// read as 0, as get_byte gives them.
void get_block(std::uint8_t* out, int count);
// Stores one decoded row of `count` pixels; kMoreRows when more rows are
// wanted, kPictureFull when the picture is full.
std::int16_t out_line(const std::uint8_t* row, int count);

// Decodes one image of rows `line_width` pixels long. kDataEnded after the
// end code (or the end of the data) with no pending row; the answer of the
// last out_line call when it ended the decoding or took a partial row;
// kBadCodeSize for a minimum code size outside 2..9; kNoRowBuffer when there
// is no memory left for the decoded rows.
std::int16_t decoder(std::uint16_t line_width);

}  // namespace karvel
