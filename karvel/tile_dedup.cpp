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

bool sameBytes(const std::uint8_t* a, const std::uint8_t* b) {
  return std::memcmp(a, b, bytesPerChar) == 0;
}

// The tiles that sameCharacters matches with tile n are exactly those that
// share its smallest form, since the forms of a tile are closed under
// mirroring. That form is the key under which the search finds a master.
const std::uint8_t* smallestForm(int n) {
  const std::uint8_t* smallest = tileOf(tileData, n);
  if (flipOptimise == 1) {
    for (const Buffer* mirrored : {&h_flippedData, &v_flippedData, &hv_flippedData}) {
      const std::uint8_t* form = tileOf(*mirrored, n);
      if (std::memcmp(form, smallest, bytesPerChar) < 0) {
        smallest = form;
      }
    }
  }
  return smallest;
}

std::uint64_t hashBytes(const std::uint8_t* bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint32_t i = 0; i < bytesPerChar; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    hash = (hash ^ word) * 1099511628211ull;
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
  std::array<const std::uint8_t*, 2 * kMapCells> forms_{};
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

std::int16_t sameCharacters(int a, int b, std::uint8_t& hFlip, std::uint8_t& vFlip) {
  struct Form {
    const Buffer* buffer;
    std::uint8_t hFlip;
    std::uint8_t vFlip;
  };
  const std::array<Form, 4> forms = {Form{&tileData, 0, 0}, Form{&h_flippedData, 1, 0},
                                     Form{&v_flippedData, 0, 1}, Form{&hv_flippedData, 1, 1}};
  const int tried = flipOptimise == 1 ? 4 : 1;
  for (int i = 0; i < tried; ++i) {
    if (sameBytes(tileOf(tileData, a), tileOf(*forms[i].buffer, b))) {
      hFlip = forms[i].hFlip;
      vFlip = forms[i].vFlip;
      return 1;
    }
  }
  return 0;
}

void optimiseMap() {
  MasterTable masters;
  int mergedCount = 0;
  for (int t = 0; t < kMapCells; ++t) {
    const int master = masters.findOrAdd(smallestForm(t), t);
    if (master >= 0 &&
        sameCharacters(master, t, optimisedFlipData[t][kHFlip], optimisedFlipData[t][kVFlip])) {
      mapData[t] = static_cast<std::int16_t>(master);
      ++mergedCount;
    }
  }
  print("\n" + std::to_string(mergedCount) + " tiles have been optimised\n");
  numberMasters();
}

}  // namespace karvel
