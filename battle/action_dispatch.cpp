// One action step per battle tick: the table from action id to handler, the spell
// money cost, the end of an action with its extra-action and hit-and-away rolls,
// and the pop-up labels and effect sprites the rules and handlers make appear.
#include <cstdio>

#include "battle/action_label.h"
#include "battle/battle.h"
#include "battle/battle_effect.h"
#include "battle/battle_unit.h"
#include "core/game_state.h"
#include "core/tables.h"

namespace {


// One row serves an inclusive run of ids; a handler with several ids reads the unit's action to
// tell them apart.
struct HandlerEntry {
  int first, last;
  CBattle::ActionHandler handler;
  const char* name;
};

// Keep the runs apart: the search takes the first row that fits, so an overlapping later row would
// lose the shared ids. Ids in the gaps, such as 3 or 38, have no handler and end at once.
const HandlerEntry kHandlers[] = {
    {2, 2, &CBattle::ActAllPartyHeal, "ActAllPartyHeal"},
    {4, 4, &CBattle::ActSteal, "ActSteal"},
    {5, 5, &CBattle::ActCharge, "ActCharge"},
    {6, 6, &CBattle::ActRecoilStrike, "ActRecoilStrike"},
    {8, 8, &CBattle::ActGuard, "ActGuard"},
    {10, 10, &CBattle::ActBoard, "ActBoard"},
    {11, 11, &CBattle::ActGetOff, "ActGetOff"},
    {12, 12, &CBattle::ActAreaCrush, "ActAreaCrush"},
    {16, 16, &CBattle::ActNormalAttack, "ActNormalAttack"},
    {17, 17, &CBattle::ActDoubleAttack, "ActDoubleAttack"},
    {18, 18, &CBattle::ActHeavyAttack, "ActHeavyAttack"},
    {19, 19, &CBattle::ActSimpleAttack, "ActSimpleAttack"},
    {20, 20, &CBattle::ActSmash, "ActSmash"},
    {21, 21, &CBattle::ActShockWave, "ActShockWave"},
    {22, 22, &CBattle::ActFlashStrike, "ActFlashStrike"},
    {23, 23, &CBattle::ActLifeCrush, "ActLifeCrush"},
    {24, 24, &CBattle::ActPhantomStrike, "ActPhantomStrike"},
    {25, 25, &CBattle::ActSwordDance, "ActSwordDance"},
    {26, 31, &CBattle::ActElementStrike, "ActElementStrike"},
    {32, 37, &CBattle::ActElementSpell, "ActElementSpell"},
    {39, 39, &CBattle::ActRandomElementCasts, "ActRandomElementCasts"},
    {40, 40, &CBattle::ActFirstAid, "ActFirstAid"},
    {41, 41, &CBattle::ActBlessing, "ActBlessing"},
    {42, 42, &CBattle::ActTreatment, "ActTreatment"},
    {43, 43, &CBattle::ActMassage, "ActMassage"},
    {44, 50, &CBattle::ActInflictStatus, "ActInflictStatus"},
    {52, 55, &CBattle::ActSong, "ActSong"},
    {56, 61, &CBattle::ActEnchantWeapon, "ActEnchantWeapon"},
    {77, 77, &CBattle::ActReviveAlly, "ActReviveAlly"},
    {78, 78, &CBattle::ActDrainWave, "ActDrainWave"},
    {80, 80, &CBattle::ActRob, "ActRob"},
    {81, 81, &CBattle::ActSleepSpores, "ActSleepSpores"},
    {82, 82, &CBattle::ActPoisonSpores, "ActPoisonSpores"},
    {83, 83, &CBattle::ActDive, "ActDive"},
    {84, 84, &CBattle::ActVanish, "ActVanish"},
    {85, 85, &CBattle::ActDrainBlood, "ActDrainBlood"},
    {86, 86, &CBattle::ActVenomStrike, "ActVenomStrike"},
    {87, 87, &CBattle::ActRallyAllies, "ActRallyAllies"},
    {88, 88, &CBattle::ActSlowTarget, "ActSlowTarget"},
    {89, 89, &CBattle::ActChargeUp, "ActChargeUp"},
    {90, 90, &CBattle::ActRotCloud, "ActRotCloud"},
    {91, 91, &CBattle::ActPanicSpores, "ActPanicSpores"},
    {92, 92, &CBattle::ActSplit, "ActSplit"},
    {93, 93, &CBattle::ActResurrection, "ActResurrection"},
    {94, 94, &CBattle::ActInk, "ActInk"},
    {95, 95, &CBattle::ActGlare, "ActGlare"},
    {96, 96, &CBattle::ActElectricShock, "ActElectricShock"},
    {97, 97, &CBattle::ActBenchStrike, "ActBenchStrike"},
    {98, 98, &CBattle::ActDeathTouch, "ActDeathTouch"},
    {99, 99, &CBattle::ActTurnScaledBlast, "ActTurnScaledBlast"},
    {100, 100, &CBattle::ActMixedSpores, "ActMixedSpores"},
    {105, 110, &CBattle::ActCataclysm, "ActCataclysm"},
    {111, 111, &CBattle::ActPartyWideBlast, "ActPartyWideBlast"},
    {112, 112, &CBattle::ActSecondStrike, "ActSecondStrike"},
};

const HandlerEntry* FindHandler(int action) {
  for (const HandlerEntry& e : kHandlers)
    if (action >= e.first && action <= e.last) return &e;
  return nullptr;
}

}  // namespace

CBattle::ActionHandler CBattle::HandlerFor(int action) {
  const HandlerEntry* e = FindHandler(action);
  return e ? e->handler : nullptr;
}

const char* CBattle::HandlerName(int action) {
  const HandlerEntry* e = FindHandler(action);
  return e ? e->name : nullptr;
}

// Payment and target checks happen at step 1, before the handler runs. The step advances after the
// handler, so handlers see 1, 2, 3 and so on and can time their poses by equality.
void CBattle::RunActionStep(int slot, CBattleUnit* unit) {
  const int step = unit->GetStep();
  char name[32];
  unit->GetName(name);

  if (step == 1) {
    const int action = unit->GetAction();
    if (slot < 3 && action >= ACTION_FIRST_SPELL && action <= ACTION_RANDOM_SPELL) {
      const int L = unit->SkillLevel(ABILITY_QUICK_SPELL);
      if (L > 0) {
        // Level 1 costs 100 and level 10 costs 10; level 0 skips both the charge and the label.
        const int cost = (11 - L) * 10;
        if (state) state->money -= cost;
        char text[32];
        std::snprintf(text, sizeof text, "-%d MS...", cost);
        ShowLabel(text, name, name, action, unit->GetX() + 32, unit->GetY(), 0.0);
      }
    }
    const int target = unit->TargetSlot();
    // Only a target that names a single slot is checked: its unit may have gone since the action
    // was chosen.
    if (target < SLOT_PARTY_SIDE && !GetUnit(target)) {
      const int before = unit->AiState();
      ChooseTarget(unit, slot < 3, true, true, false);
      // If choosing again moved the unit to another AI state, the action stops here: no handler
      // runs, no use is recorded, and the early return leaves the step as EndAction set it.
      if (unit->AiState() != before) {
        EndAction(unit, false);
        return;
      }
    }
  }

  const int action = unit->GetAction();
  // Uses are recorded for the stage slots alone; the range test keeps the id inside the array.
  if (slot < 3 && action >= 0 && action < kActionUsedFlags) actionUsed[action] = 1;

  if (ActionHandler handler = HandlerFor(action)) {
    (this->*handler)(step, unit);
  } else {
    EndAction(unit, false);
    unit->SetAction(0, false);
  }

  // An action the handler has just closed has a negative step, which must stay as it is, or it
  // would creep back up towards step 1.
  if (unit->GetStep() > 0) unit->SetStep(unit->GetStep() + 1);
}

// Handlers close their unit's action here. The step goes to -10 whether or not the unit is done;
// the two ability rolls come only for a done one, the extra action first.
void CBattle::EndAction(CBattleUnit* unit, bool resetPose) {
  if (!unit) return;
  if (resetPose) unit->SetPose(0);
  unit->SetStep(-10);
  if (!unit->IsDone()) return;

  const int extra = unit->SkillLevel(ABILITY_EXTRA_ACTION);
  // At level 3 a roll under 30 wins. The return skips the hit-and-away roll, so a unit granted an
  // extra action stays on the stage.
  if (phase == PHASE_FIGHT && Roll(unit, nullptr) < 10 * extra) {
    unit->ChooseRandomAction();
    ChooseTarget(unit, SlotOfUnit(unit) < 3, false, true, true);
    return;
  }

  const int away = unit->SkillLevel(ABILITY_HIT_AND_AWAY);
  if (Roll(unit, nullptr) < 10 * away) {
    // Just the three stage slots are searched, so a unit not found in them keeps its gauge and
    // turn even when the roll succeeds.
    for (int s = 0; s < 3; ++s) {
      if (stage[s] != unit) continue;
      unit->EndTurn();
      // The gauge is read after EndTurn, so the value halved is the one that call left. Clearing
      // the slot then takes the unit off the stage without deleting it.
      unit->SetGauge(unit->GetGauge() / 2);
      stage[s] = nullptr;
      break;
    }
  }
}

void CBattle::ShowLabel(const char* text, const char* actor, const char* target, int action, int x, int y,
                        double drift) {
  CActionLabel::Show(&labels, text, actor, target, action, x, y, drift, ticks);
}

void CBattle::SpawnEffect(int sprite, int x, int y, double vx, double vy, int kind, int param) {
  // With an empty list the remembered tail belongs to no list any more, so it is dropped before
  // Spawn gets it as a place to append.
  if (!effects) effectsTail = nullptr;
  const CTexture* picture = nullptr;
  if (sprite >= 0 && sprite < kEffectSpriteCount && x >= kEffectMinX && x <= kEffectMaxX) {
    CTexture& held = effectPictures[sprite];
    // Not loaded yet, the file gave no picture, or the cache was freed since.
    if (!held.GetTexture()) CBattleEffect::LoadPicture(&held, sprite);
    holdsEffectPictures = true;
    picture = &held;
  }
  // The tail moves only when a new effect came back; a null answer leaves the end of the list
  // where it was.
  if (CBattleEffect* e =
          CBattleEffect::Spawn(&effects, sprite, x, y, vx, vy, kind, param, effectClock, effectsTail, picture))
    effectsTail = e;
}

void CBattle::StartCinematic(int n) {
  cinematic = n;
  cinematicFrame = 0;
}

void CBattle::EndCinematic() {
  cinematic = 0;
  cinematicFrame = 0;
}

// Numbers outside 1 to 7, 0 included, reset the cinematic instead of running one.
void CBattle::RunCinematic() {
  switch (cinematic) {
    case 1: CineExplosion(); break;
    case 2: CineBlizzard(); break;
    case 3: CineTornado(); break;
    case 4: CineEarthquake(); break;
    case 5: CineShining(); break;
    case 6: CineVortex(); break;
    case 7: CineFallingStars(); break;
    default: EndCinematic(); break;
  }
}
