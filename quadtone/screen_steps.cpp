#include "screen_steps.h"

#include <algorithm>
#include <cstring>

#include "game_boy_tiles.h"
#include "pc/keys.h"
#include "shades.h"

namespace quadtone {

namespace {

// A last key that matches no key.
const std::string kNoKey(1, '\0');

void RestorePicture(const RunRecord& record, Canvas canvas) {
  std::copy(record.PictureBuffer.begin(), record.PictureBuffer.end(), canvas.begin());
}

}  // namespace

void FillRectangle(PcAdapter& pc, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  for (int y = y1; y <= y2; ++y) {
    pc.FillRow(y, x1, x2, colour);
  }
}

void RectangleOutline(PcAdapter& pc, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  pc.FillRow(y1, x1, x2, colour);
  for (int y = y1; y <= y2; ++y) {
    pc.PutPixel(x1, y, colour);
    pc.PutPixel(x2, y, colour);
  }
  pc.FillRow(y2, x1, x2, colour);
}

void ShowPicture(const RunRecord& record, PcAdapter& pc) {
  pc.LoadDisplayPalette(record.Palette);
}

bool ApplySelectionKey(std::string_view key, Selection& s) {
  const int width = s.right - s.left + 1, height = s.bottom - s.top + 1;
  if (key == pc::keys::kHome && s.left + 8 < s.right) {
    s.right -= 8;
  } else if (key == pc::keys::kEnd && width < 256 && s.right < kCanvasWidth - 8) {
    s.right += 8;
  } else if (key == pc::keys::kPgUp && s.top + 8 < s.bottom) {
    s.bottom -= 8;
  } else if (key == pc::keys::kPgDn && height < kCanvasHeight && s.bottom < kCanvasHeight - 8) {
    s.bottom += 8;
  } else if (key == pc::keys::kUp && s.top > 0) {
    --s.top;
    --s.bottom;
  } else if (key == pc::keys::kDown && s.bottom < kCanvasHeight - 1) {
    ++s.top;
    ++s.bottom;
  } else if (key == pc::keys::kLeft && s.left > 0) {
    --s.left;
    --s.right;
  } else if (key == pc::keys::kRight && s.right < kCanvasWidth - 1) {
    ++s.left;
    ++s.right;
  } else {
    return false;
  }
  return true;
}

void MoveRegionToCorner(const Selection& s, ConstCanvas source, Canvas canvas) {
  // Row by row in increasing order: in place, no target row comes after its
  // source.
  const int width = s.right - s.left + 1, height = s.bottom - s.top + 1;
  for (int y = 0; y < kCanvasHeight; ++y) {
    std::uint8_t* row = canvas.data() + y * kCanvasWidth;
    const int kept = y < height ? width : 0;
    if (kept > 0) {
      // memmove, since source and target can overlap within one row when the canvas is its own
      // source. For the same reason the rest of the row is cleared after the copy.
      std::memmove(row, source.data() + (s.top + y) * kCanvasWidth + s.left, kept);
    }
    std::memset(row + kept, 0, kCanvasWidth - kept);
  }
}

void SelectRegion(RunRecord& record, PcAdapter& pc) {
  Selection& s = record.Selection;
  s = Selection{};
  std::uint8_t frame = 0;
  record.LastKey.clear();
  do {
    if (pc.KeyPressed()) {
      record.LastKey = pc.ReadKey();
    }
    pc.WaitForRetrace();
    ++frame;
    // A key's change comes before the outline, so the next frame shows the
    // outline in its new place.
    Selection changed = s;
    if (ApplySelectionKey(record.LastKey, changed)) {
      RestorePicture(record, pc.Canvas());
      s = changed;
      record.LastKey = kNoKey;
    }
    RectangleOutline(pc, s.left, s.top, s.right, s.bottom, frame);
  } while (record.LastKey != pc::keys::kEnter);
  // The picture restored and its region moved in one pass: the region comes
  // straight from the picture.
  MoveRegionToCorner(s, ConstCanvas(record.PictureBuffer.data(), kCanvasSize), pc.Canvas());
  SetGridSize(record);
}

void DrawRampBar(PcAdapter& pc) {
  for (int j = 0; j < kGreyLevels; ++j) {
    FillRectangle(pc, kRampBarLeft, j, kRampBarRight, j,
                  static_cast<std::uint8_t>(kRampBarColours + j));
  }
}

void DrawRangeBars(const ShadeRanges& ranges, PcAdapter& pc) {
  for (int k = 0; k < 4; ++k) {
    FillRectangle(pc, kRangeBarLeft, ranges[k].low, kRangeBarRight, ranges[k].high,
                  static_cast<std::uint8_t>(kRangeBarColours + k));
  }
}

void PreviewShades(const ShadeRanges& ranges, PcAdapter& pc) {
  for (int level = 0; level < kGreyLevels; ++level) {
    const std::uint8_t grey = kShadeGreys[ShadeOf(ranges, static_cast<std::uint8_t>(level))];
    pc.SetPaletteEntry(level, {grey, grey, grey});
  }
}

void TuneShades(RunRecord& record, PcAdapter& pc) {
  record.ShadeRanges = kDefaultShadeRanges;
  do {
    DrawRangeBars(record.ShadeRanges, pc);
    PreviewShades(record.ShadeRanges, pc);
    record.LastKey = pc.ReadKey();
    ApplyTuningKey(record.LastKey, record.ShadeRanges);
  } while (record.LastKey != pc::keys::kEnter);
  // The pixels kept their grey levels until now, which is what lets a boundary move back and forth
  // during tuning.
  Quantise(record, pc);
}

}  // namespace quadtone
