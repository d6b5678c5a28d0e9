// CMapChipSet: the four tile sheets and the drawing of the tile layer.
#pragma once

#include "framework/texture.h"

constexpr int kTileSize = 32;
constexpr int kTileSheets = 4;  // "data\mapchip1.bmp" to "data\mapchip4.bmp"
constexpr int kScreenTilesX = 20;
constexpr int kScreenTilesY = 15;

// Where a cell value's picture lies: sheet, column and row of 32x32 tiles,
// with the animated tiles' column for the frame. False for values that name
// no sheet and for the background cell, which are not drawn.
bool CellTile(int value, int frame, int* sheet, int* column, int* row);

class CMapChipSet {
 public:
  CMapChipSet();
  ~CMapChipSet();
  CMapChipSet(const CMapChipSet&) = delete;
  CMapChipSet& operator=(const CMapChipSet&) = delete;

  void Load();
  // Draws the cells the camera sees (cells indexed x * 256 + y).
  void DrawLayer(int camX, int camY, const int* cells, int w, int h, int frame);

  CSurface sheets[kTileSheets];
};
