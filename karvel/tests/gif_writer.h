// GIF87a files and LZW streams made by hand: crafted cases for the tests and
// inputs for the benchmarks.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace karvel_test {

using Bytes = std::vector<std::uint8_t>;

// Codes packed least significant bit first, each with its width.
Bytes packCodes(const std::vector<std::pair<unsigned, int>>& codes);
// Data cut into sub-blocks of at most `size` bytes, with the terminator.
Bytes subBlocks(const Bytes& data, std::size_t size = 255);
// Signature, screen descriptor (flags byte as given), colour table of
// `tableColours` entries (none when 0) and image descriptor.
Bytes gifHeader(int width, int height, std::uint8_t flags, int tableColours, int left = 0);
// A full GIF87a file: our own LZW encoder over `indices`, its data in
// sub-blocks of at most `blockSize` bytes.
Bytes encodeGif(int width, int height, int colours, const Bytes& indices,
                std::size_t blockSize = 255);

}  // namespace karvel_test
