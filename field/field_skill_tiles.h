// Tiles and modes the field skills share.
#pragma once

#include "field/field.h"
#include "field/map_char.h"
#include "field/map_file.h"

namespace fieldskill {

// Sound effects of the skills.
enum : int {
  SE_SKILL_IGNITE = 5,
  SE_SKILL_FREEZE = 6,
  SE_SKILL_WIND = 7,
  SE_SKILL_PLACE = 8,  // the earth clod or the bomb is set down
  SE_SKILL_LAMP = 9,
  SE_SKILL_LADDER = 16,
  SE_SKILL_BLAST = 18,
};

// Sprite ids: the skill pictures follow 1024, the lamp is an object picture.
enum : int {
  SPRITE_SKILL_BASE = 1024,
  SPRITE_FLAME = 1025,
  SPRITE_FROST = 1026,
  SPRITE_WIND = 1027,
  SPRITE_CLOD = 1028,
  SPRITE_LADDER = 1029,
  SPRITE_BOMB = 1030,
  SPRITE_LAMP = 160,
};

// Triggers the skills fire: the base, then base + character for those hit.
enum : int {
  TRIGGER_IGNITE = 400,
  TRIGGER_FREEZE = 500,
  TRIGGER_WIND = 600,
  TRIGGER_BLAST = 700,
};

// Characters a skill can reach: the player and the skill object are not among them.
constexpr int kFirstTarget = 1;
constexpr int kLastTarget = 98;

// Tiles a dash or a wind blade aims ahead; they stop at whatever blocks them first.
constexpr int kFarAhead = 1000;

// The tile whose centre is closest to the character's top-left pixel plus half a tile.
inline void NearestTile(const CMapChar& c, int* tx, int* ty) {
  *tx = (c.GetPixelX() + 16) / 32;
  *ty = (c.GetPixelY() + 16) / 32;
}

// The tile n tiles from (tx, ty) in direction dir.
inline void TileAhead(int dir, int n, int* tx, int* ty) {
  int x = 0, y = 0;
  MoveInDirection(dir, &x, &y);
  *tx += x * n;
  *ty += y * n;
}

// The player's nearest tile moved once the way it faces.
inline void FrontTile(const CMapChar& player, int* tx, int* ty) {
  NearestTile(player, tx, ty);
  TileAhead(player.GetDir(), 1, tx, ty);
}

// The cell at a tile; tiles outside the cell array count as walls.
inline int CellAt(const int* cells, int tx, int ty) {
  if (tx < 0 || tx >= kMapMaxSize || ty < 0 || ty >= kMapMaxSize) return kCellWall;
  return cells[MapCellIndex(tx, ty)];
}

// A skill gives the controls back only from the modes skills set.
inline void ReleaseMode(CField& f) {
  if (f.eventMode >= EVENT_SKILL) f.eventMode = EVENT_FREE;
}

}  // namespace fieldskill
