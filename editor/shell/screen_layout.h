// Where everything is on the 320x200 editing screen, and its colours.
#pragma once

namespace mozaiq {

// Palette roles.
inline constexpr int kShadeBase = 16;  // shade s shows in index 16 + s
inline constexpr int kBackground = 20;
inline constexpr int kHighlight = 21;
inline constexpr int kFrame = 22;
inline constexpr int kTextColour = 7;
inline constexpr int kPointerColour = 15;
inline constexpr int kPointerShadow = 9;

// Canvas: cell (c, r) is the 6x6 square at (6 + 7c, 4 + 7r).
inline constexpr int kCanvasX = 6;
inline constexpr int kCanvasY = 4;
inline constexpr int kCanvasPitch = 7;

// Shade selector: box s at x 67..72, y 4 + 14s .. 15 + 14s; markers at 65, 74.
inline constexpr int kShadeBoxLeft = 67;
inline constexpr int kShadeBoxRight = 72;
inline constexpr int kShadeBoxTop = 4;
inline constexpr int kShadeBoxPitch = 14;
inline constexpr int kShadeBoxHeight = 12;
inline constexpr int kLeftMarkerX = 65;
inline constexpr int kRightMarkerX = 74;

// Selected tile number: text row 2, columns 12..14.
inline constexpr int kTileNumberRow = 2;
inline constexpr int kTileNumberColumn = 12;

// Tile set area: tiles x 6..133, y 66..193, frame one pixel around.
inline constexpr int kTileSetX = 6;
inline constexpr int kTileSetY = 66;
inline constexpr int kTileSetRight = 133;
inline constexpr int kTileSetBottom = 193;
inline constexpr int kTilesPerRow = 16;
inline constexpr int kTileSetFrameLeft = kTileSetX - 1;
inline constexpr int kTileSetFrameTop = kTileSetY - 1;
inline constexpr int kTileSetFrameRight = kTileSetRight + 1;
inline constexpr int kTileSetFrameBottom = kTileSetBottom + 1;

// Map view: 20 x 18 cells of 8x8 from (148, 4), frame one pixel around.
inline constexpr int kMapViewX = 148;
inline constexpr int kMapViewY = 4;
inline constexpr int kMapViewColumns = 20;
inline constexpr int kMapViewRows = 18;
inline constexpr int kMapViewRight = 307;
inline constexpr int kMapViewBottom = 147;

// Status panel at text rows 20..24, column 20; hover readout at column 33.
inline constexpr int kStatusRow = 20;
inline constexpr int kStatusColumn = 20;
inline constexpr int kHoverColumn = 33;

// The pointer position is capped so that its 10x10 block stays on screen.
inline constexpr int kPointerMaxX = 310;
inline constexpr int kPointerMaxY = 190;

// Press regions, strict bounds.
constexpr bool InTileSetArea(int x, int y) {
  return kTileSetX < x && x < kTileSetFrameRight && kTileSetY < y && y < kTileSetFrameBottom;
}
constexpr bool InShadeSelector(int x, int y) {
  return 67 < x && x < 76 && 4 < y && y < 60;
}
constexpr bool InCanvas(int x, int y) {
  return 6 < x && x < 62 && 4 < y && y < 60;
}
constexpr bool InMapViewStrict(int x, int y) {
  return 148 < x && x < 308 && 4 < y && y < 148;
}
// Key commands and the hover readout use the inclusive view bounds.
constexpr bool InMapViewInclusive(int x, int y) {
  return 148 <= x && x <= 308 && 4 <= y && y <= 148;
}

}  // namespace mozaiq
