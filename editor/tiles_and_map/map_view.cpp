/*
 * Maps between pixels, map cells and positions in MapCells, and draws the map view with its status
 * lines. RedrawMapView builds the whole view in memory and puts it in one go, with the overlays
 * hidden first and the pointer shown last. It also sets HoverReadoutPending, which makes the next
 * UpdateHoverReadout print both numbers even if the mouse has not moved.
 */
#include "tiles_and_map/map_view.h"

#include <cassert>
#include <cstring>
#include <string>

#include "shell/overlays.h"
#include "shell/screen_layout.h"
#include "shell/screen_text.h"

namespace mozaiq {

namespace {

constexpr int kViewWidth = kMapViewColumns * 8;
constexpr int kViewHeight = kMapViewRows * 8;

// One row of tile pixels as palette indices: each shade plus the shade base,
// eight bytes at a time (a shade is at most 3, so no byte carries).
void TileRowIndices(const std::array<Shade, 8>& row, std::uint8_t* out) {
  // Copying through memcpy puts no alignment demand on the row or on `out`.
  std::uint64_t bytes;
  std::memcpy(&bytes, row.data(), 8);
  assert((bytes & 0xFCFCFCFCFCFCFCFCULL) == 0);
  // Adds 16 to each byte, so shade 2 becomes 0x12. This constant has to agree with kShadeBase.
  // Byte order does not matter, as all eight bytes get the same amount.
  bytes += 0x1010101010101010ULL;
  std::memcpy(out, &bytes, 8);
}

void PrintStatusLine(PcAdapter& pc, int row, const char* label, std::int64_t value) {
  pc.PrintText(row, kStatusColumn, std::string(label) + PaddedNumber(value, 6));
}

}  // namespace

std::int64_t MapSize(const EditorState& state) {
  // Widened before the multiplication, so the product is formed in 64 bits.
  return static_cast<std::int64_t>(state.MapWidth) * state.MapHeight;
}

bool InMapCells(const EditorState& state, std::int64_t position) {
  return position >= 0 && position < static_cast<std::int64_t>(state.MapCells.size());
}

std::uint8_t MapCellAt(const EditorState& state, std::int64_t position) {
  return InMapCells(state, position) ? state.MapCells[static_cast<std::size_t>(position)] : 0;
}

void SetMapCell(EditorState& state, std::int64_t position, std::uint8_t tile) {
  if (InMapCells(state, position)) {
    state.MapCells[static_cast<std::size_t>(position)] = tile;
  }
}

PointerCell PointerCellAt(const EditorState& state, int x, int y) {
  PointerCell cell;
  // The division rounds toward zero, so x and y should not lie left of or above the view. With a
  // scroll of 10, a pointer 17 pixels into the view is in column 10 + 2 = 12. Scroll values can be
  // negative, and so can the resulting column.
  cell.column = static_cast<std::int64_t>(state.MapScrollX) + (x - kMapViewX) / 8;
  cell.row = static_cast<std::int64_t>(state.MapScrollY) + (y - kMapViewY) / 8;
  // Computed for cells outside the map too, where it may name a cell of another row; check
  // inside_map before using it.
  cell.position = cell.row * state.MapWidth + cell.column;
  cell.inside_map = cell.column >= 0 && cell.column < state.MapWidth && cell.row >= 0 &&
                    cell.row < state.MapHeight;
  return cell;
}

void RedrawMapView(EditorState& state, PcAdapter& pc) {
  state.HoverReadoutPending = true;
  HideOverlays(state, pc);

  // The view is put as one block: outside cells in the frame colour, map
  // cells as copies of their tiles.
  pc::Block view;
  view.width = kViewWidth;
  view.height = kViewHeight;
  view.pixels.resize(static_cast<std::size_t>(kViewWidth) * kViewHeight);
  for (int r = 0; r < kMapViewRows; ++r) {
    const std::int64_t my = static_cast<std::int64_t>(state.MapScrollY) + r;
    for (int c = 0; c < kMapViewColumns; ++c) {
      const std::int64_t mx = static_cast<std::int64_t>(state.MapScrollX) + c;
      // The cell's top left pixel: for r = 1 and c = 2 it is 8 * 160 + 16 = 1296 bytes in.
      std::uint8_t* cell = view.pixels.data() + (r * 8) * kViewWidth + c * 8;
      if (mx < 0 || my < 0 || mx >= state.MapWidth || my >= state.MapHeight) {
        for (int py = 0; py < 8; ++py) {
          std::memcpy(cell + py * kViewWidth, state.OutsideBlock.pixels.data() + py * 8, 8);
        }
        continue;
      }
      // A map cell past the end of MapCells reads as 0 and shows tile 0.
      const Tile& tile = state.TileSet[MapCellAt(state, my * state.MapWidth + mx)];
      for (int py = 0; py < 8; ++py) {
        TileRowIndices(tile[py], cell + py * kViewWidth);
      }
    }
  }
  pc.PutBlock(kMapViewX, kMapViewY, view);

  // The frame lies one pixel outside the view, which covers 148 to 307 across and 4 to 147 down.
  pc.Line(147, 3, 308, 3, kFrame);
  pc.Line(147, 148, 308, 148, kFrame);
  pc.Line(147, 3, 147, 148, kFrame);
  pc.Line(308, 3, 308, 148, kFrame);

  pc.SetTextColour(kTextColour);
  PrintStatusLine(pc, kStatusRow, "X-POS:", state.MapScrollX);
  PrintStatusLine(pc, kStatusRow + 1, "Y-POS:", state.MapScrollY);
  PrintStatusLine(pc, kStatusRow + 2, "MSIZE:", MapSize(state));
  PrintStatusLine(pc, kStatusRow + 3, "WIDTH:", state.MapWidth);
  PrintStatusLine(pc, kStatusRow + 4, "HIGHT:", state.MapHeight);

  ShowPointer(state, pc);
}

void UpdateHoverReadout(EditorState& state, PcAdapter& pc) {
  const int x = state.Mouse.x;
  const int y = state.Mouse.y;
  const bool all = state.HoverReadoutPending;
  state.HoverReadoutPending = false;
  if (!InMapViewInclusive(x, y)) {
    return;
  }
  // Pixels are compared, not cells, so a move within one cell prints the same number again. A
  // purely sideways move leaves the row number alone.
  const bool column_changed = all || x != state.PreviousMouseX;
  const bool row_changed = all || y != state.PreviousMouseY;
  if (!column_changed && !row_changed) {
    return;
  }
  // The pointer may stand over the readout: off while the numbers change.
  const PointerCell cell = PointerCellAt(state, x, y);
  HidePointer(state, pc);
  pc.SetTextColour(kTextColour);
  if (column_changed) {
    pc.PrintText(kStatusRow, kHoverColumn, PaddedNumber(cell.column, 6));
  }
  if (row_changed) {
    pc.PrintText(kStatusRow + 1, kHoverColumn, PaddedNumber(cell.row, 6));
  }
  ShowPointer(state, pc);
}

}  // namespace mozaiq
