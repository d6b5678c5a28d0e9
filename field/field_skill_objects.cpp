// Field skills that set an object down for the player: the earth clod that
// blocks a tile, the ladder that lets the player onto a blocking one, and the
// lamp that follows the player and widens the lit circle in the dark.
#include "core/game_state.h"
#include "field/field.h"
#include "field/field_skill_tiles.h"

using namespace fieldskill;

namespace {

constexpr double kLampLit = 299.0;     // the dark circle the lamp keeps, just below the resting 300
constexpr double kLampScreen = 960.0;  // a circle at rest or wider opens to the whole screen
constexpr double kDarkWide = 300.0;

}  // namespace

void CField::FieldSkillEarth() {
  if (skillFrames != 0) return;  // the clod stays until its key is pressed beside it
  const CMapChar& player = chars[kPlayerChar];
  int fx, fy;
  FrontTile(player, &fx, &fy);
  if (CellAt(cells, fx, fy) >= kCellBlocksLayer2) {
    EndFieldSkill();
    return;
  }
  chars[kSkillObjectChar].Init(fx, fy, player.GetDir(), SPRITE_CLOD, true, 1, 0, 0);
  state->PlaySe(SE_SKILL_PLACE);
}

void CField::FieldSkillLadder() {
  if (skillFrames != 0) return;  // the scene ends it once the player has climbed past it
  const CMapChar& player = chars[kPlayerChar];
  int fx, fy;
  FrontTile(player, &fx, &fy);
  if (CellAt(cells, fx, fy) >= kCellWall) {
    EndFieldSkill();
    return;
  }
  chars[kSkillObjectChar].Init(fx, fy, player.GetDir(), SPRITE_LADDER, false, 0, 0, 0);
  state->PlaySe(SE_SKILL_LADDER);
}

void CField::FieldSkillLamp() {
  const CMapChar& player = chars[kPlayerChar];
  CMapChar& lamp = chars[kSkillObjectChar];
  const int px = player.GetTileX(), py = player.GetTileY(), d = player.GetDir();
  if (skillFrames == 0) {
    state->PlaySe(SE_SKILL_LAMP);
    lamp.Init(px, py, d, SPRITE_LAMP, false, 2, 0, 2);
  }
  lamp.SetTarget(px, py);
  lamp.SetFacing(d);
  if (spotlightRadius >= 0) spotlightRadius = spotlightRadius < kDarkWide ? kLampLit : kLampScreen;
}
