// Event commands of the map characters, the camera and the player's control.
#include "field/event_commands.h"
#include "field/field.h"

namespace {

constexpr int kDashSkill = 6;
constexpr int kPlayerSpeed = 2;

}  // namespace

void CField::CmdCameraOffset() {
  const int x = ClampPixel(ArgValue(0)), y = ClampPixel(ArgValue(1));
  camTargetX = x;
  camTargetY = y;
  // A nonzero third word moves the current offset along with the target; with 0 the current offset
  // is left as it is.
  if (ArgWord(2) != 0) {
    camOffsetX = x;
    camOffsetY = y;
  }
  Next();
}

void CField::CmdCharInit() {
  const int c = ArgChar(0);
  const int x = ArgValue(1), y = ArgValue(2), dir = ArgValue(3), sprite = ArgValue(4);
  const int wander = ArgValue(5), speed = ArgValue(6);
  const bool touch = ArgWord(7) != 0;
  // The script's layer word is turned round: 0 gives layer 1, and 1 gives layer 0.
  const int layer = WrapSub(1, ArgWord(8));
  chars[c].Init(x, y, dir, sprite, touch, layer, wander, speed);
  Next();
}

void CField::CmdCharReset() {
  chars[ArgChar(0)].Reset();
  Next();
}

void CField::CmdCharWarp() {
  CMapChar& c = chars[ArgChar(0)];
  const int x = ArgValue(1), y = ArgValue(2);
  c.WarpX(x);
  c.WarpY(y);
  Next();
}

void CField::CmdCharFacing() {
  CMapChar& c = chars[ArgChar(0)];
  c.SetFacing(ArgValue(1));
  Next();
}

void CField::CmdCharSprite() {
  CMapChar& c = chars[ArgChar(0)];
  c.LoadSprite(ArgValue(1));
  Next();
}

void CField::CmdCharWalkTo() {
  CMapChar& c = chars[ArgChar(0)];
  const int x = ArgValue(1), y = ArgValue(2);
  c.SetTarget(x, y);
  Next();
}

// Adding 16 before dividing by 32 rounds to the nearest tile: pixel 47 gives tile 1, pixel 48
// gives tile 2. The steps are then counted from there.
void CField::CmdCharWalk() {
  CMapChar& c = chars[ArgChar(0)];
  const int d = ArgValue(1), k = ArgValue(2);
  // From the nearest tile, so that a step under way counts by where it is.
  int tx = WrapAdd(c.GetPixelX(), 16) / 32, ty = WrapAdd(c.GetPixelY(), 16) / 32;
  // Direction 5 counts as 1, but a negative remainder such as -1 matches no case, and the target
  // is then the nearest tile itself.
  switch (d % 4) {
    case 0: ty = WrapAdd(ty, k); break;
    case 1: tx = WrapSub(tx, k); break;
    case 2: ty = WrapSub(ty, k); break;
    case 3: tx = WrapAdd(tx, k); break;
    default: break;
  }
  c.SetTarget(tx, ty);
  Next();
}

void CField::CmdCharTouch() {
  CMapChar& c = chars[ArgChar(0)];
  c.SetTouch(ArgWord(1) != 0);
  Next();
}

// Words 0 to 2 become event modes 1 to 3; any other word, negative ones included, gives control
// back.
void CField::CmdLockControl() {
  const int m = ArgWord(0);
  if (m >= 0 && m <= 2) {
    eventMode = m + 1;
    heldDir = -1;
    CMapChar& player = chars[kPlayerChar];
    // The dash has to end here, with the speed put back, or it would stay active under the lock.
    if (activeSkill == kDashSkill) {
      EndFieldSkill();
      player.SetNextSpeed(kPlayerSpeed);
    }
    // The player's own tile replaces a target farther away, so a walk begun before the lock is not
    // carried on to its end.
    player.SetTarget(player.GetTileX(), player.GetTileY());
  } else {
    eventMode = EVENT_FREE;
  }
  Next();
}
