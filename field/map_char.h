// CMapChar: one walker or object on the field. It stands on tiles and steps
// from tile to tile towards a target, 32 pixels a step at 2^speed pixels a
// frame; it may wander; it blocks others by its touch flag and its layer.
#pragma once

#include "field/position_limits.h"
#include "framework/texture.h"

// Characters of the field: 0 the player, 1..98 placed by scripts, 99 the
// object of the running field skill.
constexpr int kMapCharCount = 100;
constexpr int kPlayerChar = 0;
constexpr int kSkillObjectChar = 99;

// The sheet layout a sprite id gives.
enum : int {
  CHAR_KIND_WALKER = 0,      // 32x32: column = direction, row = walking phase
  CHAR_KIND_OBJECT = 1,      // 32x32: 2x2 cells, cell = direction
  CHAR_KIND_BIG_WALKER = 2,  // 64x64: column = direction, row = walking phase
  CHAR_KIND_BIG_OBJECT = 3,  // 64x64: 2x2 cells, cell = direction
};

// Results of CMapChar::Update besides the index of a character that stopped it.
enum : int {
  CHAR_INACTIVE = -16,
  CHAR_AT_EDGE = -8,
  CHAR_BLOCKED = -4,
  CHAR_MOVED = -2,
  CHAR_STEP_ENDING = -1,  // one frame of the step left
};

// Characters at rest whose pixel position lies inside it (bounds included)
// start no step. (-1, -1, -1, -1) holds nobody in practice.
struct FreezeBox {
  int left, top, right, bottom;
};

class CMapChar {
 public:
  CMapChar();
  ~CMapChar();
  CMapChar(const CMapChar&) = delete;
  CMapChar& operator=(const CMapChar&) = delete;

  void Init(int tx, int ty, int dir, int spriteId, bool touch, int layer, int wanderRate, int speed);
  // Inactive, off the map at (-1000, -1000); sprite, layer and speed stay.
  void Reset();
  // One frame of movement on a map of w x h tiles (cells indexed x * 256 + y);
  // all is the whole table of characters, this one among them.
  int Update(int w, int h, const int* cells, const CMapChar* all, const FreezeBox& box);
  void Draw(int camX, int camY);

  bool IsAt(int tx, int ty, bool withTouch) const;
  // Whether examining from tile (px, py) facing dir reaches this character.
  bool IsInFront(int px, int py, int dir, bool far) const;
  bool HasArrived() const;

  void LoadSprite(int id);
  void SetTarget(int tx, int ty) {
    targetX = ClampTile(tx);
    targetY = ClampTile(ty);
  }
  // Places the character on the column (row), dropping a step in progress.
  void WarpX(int tx);
  void WarpY(int ty);
  void SetLayer(int l) { layer = ClampToLimit(l, kLayerLimit); }
  void SetTouch(bool t) { touch = t; }
  void SetNextSpeed(int s) { nextSpeed = s; }
  // Faces d mod 4 at the next rest.
  void SetFacing(int d);

  // The tile, counting a step in progress as done.
  int GetTileX() const;
  int GetTileY() const;
  int GetPixelX() const { return int(x); }
  int GetPixelY() const { return int(y); }
  int GetSortKey() const { return GetPixelY() + layer * 8192; }
  int GetDir() const { return dir; }
  int GetStepsLeft() const { return stepFrames; }
  int GetSpriteId() const { return spriteId; }

  bool active = false;
  int speed = 0;
  double x = 0, y = 0;
  int layer = 0;
  int targetX = 0, targetY = 0;
  int dir = 0;
  int stepFrames = 0;   // frames left of the step; 0 at rest, -1 at rest waiting to wander
  int wanderTimer = 0;
  int kind = CHAR_KIND_WALKER;
  int anim = 0;         // 0..31 at rest, 32 or 96 in a step's first half, 64 in its second
  bool touch = false;
  int wanderRate = 0;
  int spriteId = 0;
  int facingOverride = -1;
  int nextSpeed = -1;
  CTexture texture;

 private:
  // Pixels a frame at the current speed, as an integer (0 for negative speeds).
  long long StepPixels() const;
  // Offset of the step in progress, in pixels along x and y.
  double PendingX() const;
  double PendingY() const;
};

// Moves a tile once in a direction (0 y + 1, 1 x - 1, 2 y - 1, 3 x + 1); any
// other direction leaves it.
void MoveInDirection(int dir, int* tx, int* ty);
