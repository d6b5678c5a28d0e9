// The screen-wide blasts: step 1 starts a cinematic, which holds the battle still;
// the first tick after it the pass over the action slots resumes at the caster,
// whose step 2 strikes. The six cataclysms strike the target's side with their
// element and cut one base stat of every unit they do not miss; the party-wide
// blast strikes every living party unit, benched ones too.
#include <cstdio>

#include "battle/action_steps.h"
#include "battle/battle.h"
#include "battle/battle_unit.h"
#include "battle/hit_rules.h"

namespace {

constexpr int kBlastStrength = 10;
constexpr int kPartyWideCinematic = 7;

// What a cataclysm of element e (row e - 1) lowers on each unit it does not miss.
struct CataclysmCut {
  void (CBattleUnit::*lower)(int);
  int perLevel;  // the cut is perLevel x L
  const char* label;
};
const CataclysmCut kCuts[6] = {
    {&CBattleUnit::AddDefenseBase, 1, "Defense -%d"},  {&CBattleUnit::AddAttackBase, 1, "Strength -%d"},
    {&CBattleUnit::AddMaxHpBase, 1, "MaxHP -%d"},      {&CBattleUnit::AddSpeedBase, 1, "Speed -%d"},
    {&CBattleUnit::AddEvasionBase, 2, "Avoid -%d"},    {&CBattleUnit::AddAccuracyBase, 3, "Hit -%d"},
};

int BlastPower(CBattleUnit* actor) { return 15 * actor->ActionLevel(); }

}  // namespace

// Ids 105 to 110: fire, ice, wind, earth, light and dark; each plays the cinematic of
// its element's number.
void CBattle::ActCataclysm(int step, CBattleUnit* actor) {
  const int action = actor->GetAction();
  const int element = action - ACTION_FIRST_CATACLYSM + 1;
  if (element < ELEMENT_FIRE || element > ELEMENT_DARK) {
    EndAction(actor, false);
    return;
  }
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    StartCinematic(element);
  }
  if (step == 2) {
    const CataclysmCut& cut = kCuts[element - 1];
    const int c = cut.perLevel * actor->ActionLevel();
    CBattleUnit* units[3];
    const int n = LivingSide(*this, actor->TargetSlot(), units);
    for (int i = 0; i < n; ++i) {
      CBattleUnit* u = units[i];
      if (Hit(actor, u, action, BlastPower(actor), HIT_TECHNIQUE, element, kBlastStrength) < 0) continue;
      (u->*cut.lower)(-c);
      char text[32];
      std::snprintf(text, sizeof text, cut.label, c);
      LabelOn(actor, u, action, text, 20, 0.0);
    }
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActPartyWideBlast(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    StartCinematic(kPartyWideCinematic);
  }
  if (step == 2) {
    for (CBattleUnit& u : party) {
      if (u.GetHp() <= 0) continue;
      Hit(actor, &u, ACTION_PARTY_WIDE_BLAST, BlastPower(actor), HIT_TECHNIQUE, ELEMENT_NONE, kBlastStrength);
    }
  }
  if (step == 128) EndAction(actor, false);
}
