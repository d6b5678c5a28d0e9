/*
 * Turns cell values into 32-pixel pictures from the tile sheets and draws those around the camera,
 * leaving out cells without a picture.
 */
#include "field/map_chips.h"

#include <cstdio>

#include "field/map_file.h"
#include "framework/dx_system.h"

bool CellTile(int value, int frame, int* sheet, int* column, int* row) {
  if (value == kCellBackground || value < 0 || value > kCellMaxValue) return false;
  // Value 500 at frame 10 is tile 244 of sheet 1: row 61, column (0 + 2) % 4 = 2.
  const int t = value % 256;
  *sheet = value / 256;
  *row = t / 4;
  *column = t >= kFirstAnimatedTile ? (t % 4 + frame / 4) % 4 : t % 4;
  return true;
}

CMapChipSet::CMapChipSet() = default;
CMapChipSet::~CMapChipSet() = default;

void CMapChipSet::Load() {
  for (int n = 1; n <= kTileSheets; ++n) {
    char path[32];
    std::snprintf(path, sizeof path, "data\\mapchip%d.bmp", n);
    gDx.LoadSurface(&sheets[n - 1], path);
  }
}

void CMapChipSet::DrawLayer(int camX, int camY, const int* cells, int w, int h, int frame) {
  if (w < kScreenTilesX || h < kScreenTilesY) gDx.FillRect(0, 0, 640, 480, 0xFF000000);
  const int firstX = camX / kTileSize, firstY = camY / kTileSize;
  // Both loops run one tile past the screen size: with camX = 40 the first column starts at -8 and
  // the 21st at 632.
  for (int y = firstY; y <= firstY + kScreenTilesY; ++y) {
    if (y < 0 || y >= kMapMaxSize) continue;
    for (int x = firstX; x <= firstX + kScreenTilesX; ++x) {
      if (x < 0 || x >= kMapMaxSize) continue;
      int sheet, column, row;
      if (!CellTile(cells[MapCellIndex(x, y)], frame, &sheet, &column, &row)) continue;
      gDx.StretchSurface(&sheets[sheet], column * kTileSize, row * kTileSize, kTileSize, kTileSize,
                         x * kTileSize - camX, y * kTileSize - camY, kTileSize, kTileSize);
    }
  }
}
