// Grey levels, the two dithers, the shade ranges and their tuning keys, and
// quantisation to the four shades.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc_adapter.h"
#include "run_record.h"

namespace quadtone {

// The display greys of the four shades, darkest first.
inline constexpr std::array<std::uint8_t, 4> kShadeGreys{0, 25, 40, 55};

// The grey levels 0..63 of the converted picture.
inline constexpr int kGreyLevels = 64;
// After the grey conversion the display palette holds the picture's levels
// at their own index, the ramp bar's from kRampBarColours and the four range
// bars' shade greys from kRangeBarColours.
inline constexpr int kRampBarColours = kGreyLevels;
inline constexpr int kRangeBarColours = kRampBarColours + kGreyLevels;

std::uint8_t GreyLevel(pc::Rgb6 colour);

// Canvas bytes become grey levels; Palette becomes the table of display
// greys (red components) and is loaded into the display. The canvas holds the
// Selection's region at the corner on colour 0, as SelectRegion leaves it.
void ConvertToGrey(RunRecord& record, PcAdapter& pc);
// Rebuilds Palette as display greys: 0..63 twice (picture and ramp bar),
// then the four range bar greys.
void SetDisplayGreys(pc::Palette6& palette);
// Each entry shown as the grey of its red component.
void LoadGreyPalette(const pc::Palette6& palette, PcAdapter& pc);

void CheckerboardDither(Canvas canvas);  // key "D"
void PatternDither(Canvas canvas);       // key "X"
// Runs the dither the upper-cased key asks for, if any.
void ApplyDitherKey(std::string_view key, Canvas canvas);

// The shade whose range holds `level`.
int ShadeOf(const ShadeRanges& ranges, std::uint8_t level);
// Moves a boundary for the keys "1" to "6"; false when the key changes nothing.
bool ApplyTuningKey(std::string_view key, ShadeRanges& ranges);

// Grid pixels become shade numbers; the display shows the four final greys.
void Quantise(const RunRecord& record, PcAdapter& pc);
void QuantiseGrid(const ShadeRanges& ranges, int columns, int rows, Canvas canvas);

}  // namespace quadtone
