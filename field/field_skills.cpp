// Field skills: the per-iteration step of the running skill, and the skills
// that strike what stands in front of the player or around the skill object
// (ignite, freeze, wind blade, bomb) by firing triggers the map's script answers.
#include "core/game_state.h"
#include "field/field.h"
#include "field/field_skill_tiles.h"

using namespace fieldskill;

namespace {

constexpr int kBurstFrames = 16;     // ignite and freeze hold the player this long
constexpr int kBurstPictureStep = 4;  // the flame or frost shows its next picture every 4
constexpr int kWindHoldFrames = 4;    // the wind blade holds the player only at its start

// Darkness while a flame burns: a wide circle opens to the whole screen, a small one to 64.
constexpr double kDarkWide = 300.0;
constexpr double kDarkScreen = 960.0;
constexpr double kDarkFlameSmallest = 64.0;

// The bomb's clock.
constexpr int kBombFastBlink = 120;
constexpr int kBombBlast = 180;
constexpr int kBombGone = 220;

// Ignite and freeze: the flame or frost on the front tile strikes everybody there.
void Burst(CField& f, int trigger, int sprite, int sound, bool lights) {
  const int t = f.skillFrames;
  CMapChar& object = f.chars[kSkillObjectChar];
  if (t == 0) {
    int fx, fy;
    FrontTile(f.chars[kPlayerChar], &fx, &fy);
    object.Init(fx, fy, 0, sprite, false, 4, 0, 0);
    f.eventMode = EVENT_SKILL;
    f.FireTrigger(trigger);
    for (int i = kFirstTarget; i <= kLastTarget; ++i) {
      int cx, cy;
      NearestTile(f.chars[i], &cx, &cy);
      if (cx == fx && cy == fy) f.FireTrigger(trigger + i);
    }
    f.state->PlaySe(sound);
  }
  if (t > 0 && t < kBurstFrames && t % kBurstPictureStep == 0) object.SetFacing(t / kBurstPictureStep);
  if (lights && f.spotlightRadius >= 0) {
    if (f.spotlightRadius >= kDarkWide)
      f.spotlightRadius = kDarkScreen;
    else if (f.spotlightRadius < kDarkFlameSmallest)
      f.spotlightRadius = kDarkFlameSmallest;
  }
  if (t >= kBurstFrames) {
    f.EndFieldSkill();
    ReleaseMode(f);
  }
}

}  // namespace

void CField::UpdateFieldSkill() {
  if (activeSkill < 0) return;
  switch (activeSkill) {
    case 1: FieldSkillIgnite(); break;
    case 2: FieldSkillFreeze(); break;
    case 3: FieldSkillWindBlade(); break;
    case 4: FieldSkillEarth(); break;
    case 5: FieldSkillLadder(); break;
    case 6: FieldSkillDash(); break;
    case 7: FieldSkillLamp(); break;
    case 8: FieldSkillBomb(); break;
    case 9: FieldSkillBinoculars(); break;
    case 10: FieldSkillCompass(); break;
    case 11: FieldSkillSwitchParty(); break;
    default: break;  // a number no skill has: it stays active until a map load
  }
  // A skill that ended itself keeps the cleared count.
  if (activeSkill >= 0) skillFrames += 1;
}

void CField::FieldSkillIgnite() { Burst(*this, TRIGGER_IGNITE, SPRITE_FLAME, SE_SKILL_IGNITE, true); }

void CField::FieldSkillFreeze() { Burst(*this, TRIGGER_FREEZE, SPRITE_FROST, SE_SKILL_FREEZE, false); }

void CField::FieldSkillWindBlade() {
  CMapChar& object = chars[kSkillObjectChar];
  if (skillFrames == 0) {
    const CMapChar& player = chars[kPlayerChar];
    int tx, ty;
    NearestTile(player, &tx, &ty);
    object.Init(tx, ty, player.GetDir(), SPRITE_WIND, false, 3, 0, 3);
    TileAhead(player.GetDir(), kFarAhead, &tx, &ty);
    object.SetTarget(tx, ty);
    FireTrigger(TRIGGER_WIND);
    state->PlaySe(SE_SKILL_WIND);
    eventMode = EVENT_SKILL;
  }
  if (skillFrames > kWindHoldFrames) ReleaseMode(*this);

  // The blade flies over everything that does not block; the first solid
  // characters it reaches are struck and stop it.
  int ox, oy;
  NearestTile(object, &ox, &oy);
  for (int i = kFirstTarget; i <= kLastTarget; ++i)
    if (chars[i].IsAt(ox, oy, true)) {
      FireTrigger(TRIGGER_WIND + i);
      EndFieldSkill();
      ReleaseMode(*this);
    }
  if (activeSkill >= 0 && object.HasArrived()) {
    EndFieldSkill();
    ReleaseMode(*this);
  }
}

void CField::FieldSkillBomb() {
  CMapChar& bomb = chars[kSkillObjectChar];
  const int t = skillFrames;
  if (t == 0) {
    int fx, fy;
    FrontTile(chars[kPlayerChar], &fx, &fy);
    if (CellAt(cells, fx, fy) >= kCellBlocksLayer2) {
      EndFieldSkill();
      return;
    }
    bomb.Init(fx, fy, 0, SPRITE_BOMB, true, 1, 0, 0);
    state->PlaySe(SE_SKILL_PLACE);
  } else if (t < kBombFastBlink) {
    bomb.SetFacing((t / 16) % 2);
  } else if (t < kBombBlast) {
    bomb.SetFacing((t / 8) % 2);
  } else if (t == kBombBlast) {
    state->PlaySe(SE_SKILL_BLAST);
    bomb.SetFacing(2);
    FireTrigger(TRIGGER_BLAST);
    // The blast reaches the bomb's tile and its four neighbours, not the diagonals.
    const int bx = bomb.GetTileX(), by = bomb.GetTileY();
    for (int i = kFirstTarget; i <= kLastTarget; ++i) {
      const long long dx = chars[i].GetTileX() - bx, dy = chars[i].GetTileY() - by;
      if (dx * dx + dy * dy <= 1) FireTrigger(TRIGGER_BLAST + i);
    }
  } else if (t < kBombGone) {
    bomb.SetFacing((t / 8) % 2 + 2);
  } else {
    EndFieldSkill();
  }
}
