/*
 * Moves and draws characters that occupy whole 32-pixel tiles. Update spends a frame of the step
 * in progress and, at rest, picks one neighbouring tile towards the target, tests it and sets
 * stepFrames for the calls that follow. The tile getters count an unfinished step as done, so a
 * tile is taken as soon as someone heads for it; IsAt, IsInFront and HasArrived rely on that.
 * Requested facings and speeds wait for rest, because dir and speed decide where a running step
 * ends.
 */
#include "field/map_char.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/tables.h"
#include "field/map_file.h"
#include "framework/dx_system.h"

namespace {

constexpr uint32_t kSpriteKey = 0xFF008080;
// A reset character matches no map tile even where positions are compared without asking active,
// as the burst skills do.
constexpr double kResetPosition = -1000.0;

}  // namespace

void MoveInDirection(int dir, int* tx, int* ty) {
  switch (dir) {
    case 0: *ty += 1; break;
    case 1: *tx -= 1; break;
    case 2: *ty -= 1; break;
    case 3: *tx += 1; break;
    default: break;
  }
}

CMapChar::CMapChar() { Reset(); }

CMapChar::~CMapChar() = default;

void CMapChar::Init(int tx, int ty, int d, int sprite, bool t, int l, int wander, int s) {
  tx = ClampTile(tx);
  ty = ClampTile(ty);
  x = 32.0 * tx;
  targetX = tx;
  y = 32.0 * ty;
  targetY = ty;
  stepFrames = 0;
  wanderTimer = 0;
  dir = d % 4;
  facingOverride = -1;
  LoadSprite(sprite);
  touch = t;
  SetLayer(l);
  active = true;
  speed = s;
  nextSpeed = -1;
  wanderRate = wander;
  anim = 0;
}

void CMapChar::Reset() {
  x = y = kResetPosition;
  anim = 0;
  kind = CHAR_KIND_WALKER;
  stepFrames = 0;
  touch = false;
  active = false;
}

long long CMapChar::StepPixels() const {
  if (speed < 0) return 0;
  if (speed > 40) return 1LL << 40;  // far more than a step; only the division by it matters
  return 1LL << speed;
}

double CMapChar::PendingX() const {
  if (stepFrames <= 0) return 0;
  double d = std::pow(2.0, speed) * stepFrames;
  return dir == 1 ? -d : dir == 3 ? d : 0;
}

double CMapChar::PendingY() const {
  if (stepFrames <= 0) return 0;
  double d = std::pow(2.0, speed) * stepFrames;
  return dir == 2 ? -d : dir == 0 ? d : 0;
}

// Pixels covered plus pixels pending stay constant through a step. From x = 64 to the right at
// speed 2, 64 + 8 * 4 and, three frames later, 76 + 5 * 4 both give 96, tile 3.
int CMapChar::GetTileX() const { return int((x + PendingX()) / 32.0); }
int CMapChar::GetTileY() const { return int((y + PendingY()) / 32.0); }

int CMapChar::Update(int w, int h, const int* cells, const CMapChar* all, const FreezeBox& box) {
  if (!active) return CHAR_INACTIVE;
  const long long pixels = StepPixels();
  if (anim < 32) anim = int((anim + pixels) % 32);

  if (stepFrames > 0) {
    const double move = std::pow(2.0, speed);
    switch (dir) {
      case 0: y += move; break;
      case 1: x -= move; break;
      case 2: y -= move; break;
      case 3: x += move; break;
      default: break;
    }
    // At speed 2 a step has 8 frames: counts 8 to 5 show a stride, 4 to 1 the middle picture. The
    // stride alternates between 32 and 96 with the parity of the tile.
    if (32.0 / std::pow(2.0, speed + 1) >= stepFrames)
      anim = 64;
    else
      anim = (int(x / 32) + int(y / 32)) % 2 == 0 ? 32 : 96;
    stepFrames -= 1;
    if (stepFrames <= 0) anim = 0;
    // Reaching 0 instead falls through to the rest branch, so the next step is chosen in the same
    // call and a walk has no idle frame between tiles.
    if (stepFrames == 1) return CHAR_STEP_ENDING;
  }

  if (stepFrames <= 0) {
    const bool frozen = box.left <= x && x <= box.right && box.top <= y && y <= box.bottom;
    if (!frozen) {
      // Taken only at rest: with 4 frames left, going from speed 2 to 3 would turn 16 pending
      // pixels into 32 and end the step off the tile grid.
      if (nextSpeed >= 0) speed = nextSpeed;
      const int tx = GetTileX(), ty = GetTileY();
      int dx = targetX - tx, dy = targetY - ty;
      if (dx == 0 && dy == 0) {
        if (facingOverride >= 0) {
          dir = facingOverride % 4;
          facingOverride = -1;
        }
        if (wanderRate > 0) {
          // The -1 marks a wait already drawn, so the timer is not drawn again each frame. Rate 4
          // waits up to 128 frames; the new target may be the character's own tile.
          if (stepFrames == 0) {
            wanderTimer = (std::rand() % 512 + 1) / wanderRate;
            stepFrames = -1;
          }
          wanderTimer -= 1;
          if (wanderTimer <= 0) {
            stepFrames = 0;
            const int oy = std::rand() % 3 - 1;
            const int ox = std::rand() % 3 - 1;
            SetTarget(tx + ox, ty + oy);
          }
        }
      } else {
        // Steps are never diagonal: a random axis goes first, and the other is looked at again
        // after the step.
        if (dx != 0 && dy != 0) {
          if (std::rand() % 2 == 1)
            dx = 0;
          else
            dy = 0;
        }
        dir = dx < 0 ? 1 : dx > 0 ? 3 : dy < 0 ? 2 : 0;
        int nx = tx, ny = ty;
        MoveInDirection(dir, &nx, &ny);
        // A map may claim more than 256 tiles; the cell array ends there, so
        // the tiles beyond it count as off the map.
        if (nx < 0 || nx >= w || ny < 0 || ny >= h || nx >= kMapMaxSize || ny >= kMapMaxSize) {
          // Every refusal puts the target back on the current tile, so the walk is given up rather
          // than tried again each frame.
          SetTarget(tx, ty);
          return CHAR_AT_EDGE;
        }
        const int v = cells[MapCellIndex(nx, ny)];
        if (v == kCellWall) {
          SetTarget(tx, ty);
          return CHAR_BLOCKED;
        }
        // Layers 0 and 1 are stopped from 256 on, layer 2 from 512 on. An active character without
        // touch on the tile bridges it, which is how the ladder works; the wall value was refused
        // before this and cannot be bridged.
        const int level = layer > 1 ? layer : 1;
        if (v >= level * 256) {
          bool bridged = false;
          for (int i = 0; i < kMapCharCount && !bridged; ++i) bridged = all[i].IsAt(nx, ny, false);
          if (!bridged) {
            SetTarget(tx, ty);
            return CHAR_BLOCKED;
          }
        }
        if (touch)
          for (int i = 0; i < kMapCharCount; ++i)
            if (all[i].IsAt(nx, ny, true)) {
              SetTarget(tx, ty);
              return i;
            }
        // Speeds that give less than one frame a step never move; a negative
        // speed gives no whole pixel a frame and is treated the same way.
        // The step's length follows the speed just taken from nextSpeed.
        const long long stepPixels = StepPixels();
        stepFrames = stepPixels > 0 ? int(32 / stepPixels) : 0;
        anim = 64;
      }
    }
  }

  // Characters that are frozen or whose speed gives no step still turn here; after a step has
  // begun the request is kept until it ends.
  if (stepFrames <= 0 && facingOverride >= 0) {
    dir = facingOverride % 4;
    facingOverride = -1;
  }
  return CHAR_MOVED;
}

void CMapChar::Draw(int camX, int camY) {
  if (!active) return;
  int sx = GetPixelX() - camX, sy = GetPixelY() - camY;
  int s = 32, column = 0, row = 0;
  switch (kind) {
    case CHAR_KIND_WALKER:
      column = dir;
      row = anim == 32 ? 1 : anim == 96 ? 2 : 0;
      break;
    case CHAR_KIND_OBJECT:
      column = dir % 2;
      row = dir / 2;
      break;
    case CHAR_KIND_BIG_WALKER:
      s = 64;
      // Centres the 64-pixel picture on the 32-pixel tile and leaves 10 pixels of it below the
      // tile.
      sx -= 16;
      sy -= 22;
      column = dir;
      row = anim < 32 ? 0 : anim == 32 ? 1 : anim == 64 ? 2 : anim == 96 ? 3 : 0;
      break;
    case CHAR_KIND_BIG_OBJECT:
      s = 64;
      sx -= 16;
      sy -= 22;
      column = dir % 2;
      row = dir / 2;
      break;
    default:
      break;
  }
  gDx.DrawSprite(&texture, column * s, row * s, s, s, sx, sy, s, s, 0xFFFFFFFF);
}

bool CMapChar::IsAt(int tx, int ty, bool withTouch) const {
  return active && touch == withTouch && GetTileX() == tx && GetTileY() == ty;
}

bool CMapChar::IsInFront(int px, int py, int d, bool far) const {
  if (!active) return false;
  // A character without touch is found only from its own tile; one with touch also from the tile
  // before it, or from two tiles away when far is set.
  const int reach = !touch ? 0 : far ? 2 : 1;
  const int tx = GetTileX(), ty = GetTileY();
  for (int k = 0; k <= reach; ++k) {
    if (px == tx && py == ty) return true;
    MoveInDirection(d, &px, &py);
  }
  return false;
}

// The frame count is needed because the tile already matches when the last step begins.
bool CMapChar::HasArrived() const {
  return stepFrames <= 0 && GetTileX() == targetX && GetTileY() == targetY;
}

void CMapChar::LoadSprite(int id) {
  spriteId = id;
  char path[64];
  if (id == 0) {
    std::snprintf(path, sizeof path, "data\\character\\mapcharacter%02d%s", 0,
                  gCharacterTable[0].IsMale() ? "m" : "f");
    kind = CHAR_KIND_WALKER;
  } else if (id < 99) {
    std::snprintf(path, sizeof path, "data\\character\\mapcharacter%02d", id);
    kind = CHAR_KIND_WALKER;
  } else if (id < 512) {
    std::snprintf(path, sizeof path, "data\\character\\mapobject%03d", id - 100);
    kind = CHAR_KIND_OBJECT;
  } else if (id < 1024) {
    std::snprintf(path, sizeof path, "data\\battle\\battlecharacter%03da", id - 512);
    kind = CHAR_KIND_BIG_WALKER;
  } else {
    std::snprintf(path, sizeof path, "data\\character\\fieldskill%02d", id - 1024);
    kind = CHAR_KIND_BIG_OBJECT;
  }
  gDx.LoadTexture(&texture, path, kSpriteKey);
}

void CMapChar::WarpX(int tx) {
  tx = ClampTile(tx);
  x = 32.0 * tx;
  targetX = tx;
  stepFrames = 0;
  anim = 0;
}

void CMapChar::WarpY(int ty) {
  ty = ClampTile(ty);
  y = 32.0 * ty;
  targetY = ty;
  stepFrames = 0;
  anim = 0;
}

void CMapChar::SetFacing(int d) {
  if (d > 4) d %= 4;
  if (d < 0) d = d % 4 + 4;
  facingOverride = d;
}
