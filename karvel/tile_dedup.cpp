// Every tile stored once: each map cell is drawn by the lowest-numbered tile
// that equals it directly or, unless switched off, mirrored.
#include <array>
#include <cstring>
#include <string>

#include "console.h"
#include "karvel.h"

namespace karvel {

namespace {

const std::uint8_t* tileOf(const Buffer& buffer, int n) {
  return &buffer[n * bytesPerChar];
}

// Word `i` of the eight-byte words a tile is made of.
std::uint64_t wordOf(const std::uint8_t* tile, std::uint32_t i) {
  std::uint64_t word;
  std::memcpy(&word, tile + 8 * i, sizeof word);
  return word;
}

bool sameBytes(const std::uint8_t* a, const std::uint8_t* b) {
  for (std::uint32_t i = 0; i < bytesPerChar / 8; ++i) {
    if (wordOf(a, i) != wordOf(b, i)) {
      return false;
    }
  }
  return true;
}

// An order of tiles: by their first word as a number, then by the bytes
// after it. Any fixed order picks the same smallest form for all the tiles
// that share one; most tiles differ in their first word.
bool comesBefore(const std::uint8_t* a, const std::uint8_t* b) {
  if (wordOf(a, 0) != wordOf(b, 0)) {
    return wordOf(a, 0) < wordOf(b, 0);
  }
  return std::memcmp(a + 8, b + 8, bytesPerChar - 8) < 0;
}

// The tiles that sameCharacters matches with tile n are exactly those that
// share its smallest form, since the forms of a tile are closed under
// mirroring. That form is the key under which the search finds a master.
const std::uint8_t* smallestForm(int n) {
  const std::uint8_t* smallest = tileOf(tileData, n);
  if (flipOptimise == 1) {
    for (const Buffer* mirrored : {&h_flippedData, &v_flippedData, &hv_flippedData}) {
      const std::uint8_t* form = tileOf(*mirrored, n);
      if (comesBefore(form, smallest)) {
        smallest = form;
      }
    }
  }
  return smallest;
}

std::uint64_t hashBytes(const std::uint8_t* bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint32_t i = 0; i < bytesPerChar / 8; ++i) {
    hash = (hash ^ wordOf(bytes, i)) * 1099511628211ull;
    hash ^= hash >> 29;
  }
  return hash;
}

// Masters by smallest form, open addressing at a load of at most one half.
class MasterTable {
 public:
  MasterTable() { slots_.fill(kEmpty); }

  // The master whose smallest form is `form`, or -1 after recording `cell`
  // as the master of that form.
  int findOrAdd(const std::uint8_t* form, int cell) {
    std::size_t slot = hashBytes(form) & (slots_.size() - 1);
    while (slots_[slot] != kEmpty) {
      if (sameBytes(forms_[slot], form)) {
        return slots_[slot];
      }
      slot = (slot + 1) & (slots_.size() - 1);
    }
    slots_[slot] = static_cast<std::int16_t>(cell);
    forms_[slot] = form;
    return -1;
  }

 private:
  static constexpr std::int16_t kEmpty = -1;
  std::array<std::int16_t, 2 * kMapCells> slots_;
  std::array<const std::uint8_t*, 2 * kMapCells> forms_;  // set with each slot taken
};

void numberMasters() {
  std::array<std::uint16_t, kMapCells> tileNumber{};
  std::uint16_t tileCount = 0;
  for (int k = 0; k < kMapCells; ++k) {
    if (mapData[k] == k) {
      tileNumber[k] = tileCount++;
    }
  }
  for (int j = 0; j < kMapCells; ++j) {
    optimisedMapData[j] = tileNumber[mapData[j]];
  }
  print(std::to_string(tileCount) + " tiles in picture\n");
}

}  // namespace

MatchKind sameCharacters(int a, int b) {
  const std::uint8_t* tile = tileOf(tileData, a);
  if (sameBytes(tile, tileOf(tileData, b))) {
    return MatchKind::Exact;
  }
  if (flipOptimise == 1) {
    if (sameBytes(tile, tileOf(h_flippedData, b))) {
      return MatchKind::HFlip;
    }
    if (sameBytes(tile, tileOf(v_flippedData, b))) {
      return MatchKind::VFlip;
    }
    if (sameBytes(tile, tileOf(hv_flippedData, b))) {
      return MatchKind::HVFlip;
    }
  }
  return MatchKind::None;
}

std::array<std::uint8_t, 2> flipFlags(MatchKind match) {
  std::array<std::uint8_t, 2> flags{};
  flags[kHFlip] = match == MatchKind::HFlip || match == MatchKind::HVFlip;
  flags[kVFlip] = match == MatchKind::VFlip || match == MatchKind::HVFlip;
  return flags;
}

void optimiseMap() {
  MasterTable masters;
  int mergedCount = 0;
  for (int t = 0; t < kMapCells; ++t) {
    const int master = masters.findOrAdd(smallestForm(t), t);
    if (master < 0) {
      continue;
    }
    if (const MatchKind match = sameCharacters(master, t); match != MatchKind::None) {
      mapData[t] = static_cast<std::int16_t>(master);
      optimisedFlipData[t] = flipFlags(match);
      ++mergedCount;
    }
  }
  print("\n" + std::to_string(mergedCount) + " tiles have been optimised\n");
  numberMasters();
}

}  // namespace karvel
