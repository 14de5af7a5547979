// The graphics screen steps: showing the picture, the region selection with
// its flashing outline, the grey ramp bar and the shade tuning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc_adapter.h"
#include "run_record.h"

namespace quadtone {

void FillRectangle(PcAdapter& pc, int x1, int y1, int x2, int y2, std::uint8_t colour);
void RectangleOutline(PcAdapter& pc, int x1, int y1, int x2, int y2, std::uint8_t colour);

// Loads the display palette from the picture's Palette.
void ShowPicture(const RunRecord& record, PcAdapter& pc);

// Moves or resizes the selection for one key; false when the key does not
// apply or its condition fails.
bool ApplySelectionKey(std::string_view key, Selection& selection);

// The selection loop, one pass per frame, until Enter; then the picture's
// region is moved to the top-left corner on colour 0 and the grid size is
// set. The canvas and PictureBuffer hold the picture.
void SelectRegion(RunRecord& record, PcAdapter& pc);
// Copies the selected region of `source` to the corner of `canvas` and clears
// the rest to colour 0; `source` may be the canvas itself.
void MoveRegionToCorner(const Selection& selection, ConstCanvas source, Canvas canvas);

// The grey ramp bar, one row per grey level from the top, and the range
// bars beside it up to the right edge.
inline constexpr int kRampBarLeft = 280;
inline constexpr int kRampBarRight = 299;
inline constexpr int kRangeBarLeft = kRampBarRight + 1;
inline constexpr int kRangeBarRight = kCanvasWidth - 1;

void DrawRampBar(PcAdapter& pc);

// Default ranges, the tuning loop with its preview until Enter, then quantise.
void TuneShades(RunRecord& record, PcAdapter& pc);
void DrawRangeBars(const ShadeRanges& ranges, PcAdapter& pc);
void PreviewShades(const ShadeRanges& ranges, PcAdapter& pc);

}  // namespace quadtone
