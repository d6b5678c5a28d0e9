// The basic actions: party heal, steal, charge, guard, machine boarding and the
// physical strikes. Each handler runs once per tick with a rising step: step 1 sets
// the pose, pays and acts; later steps change the pose and end the action.
#include <cmath>
#include <cstdio>

#include "battle/action_steps.h"
#include "battle/battle.h"
#include "battle/battle_effect.h"
#include "battle/battle_unit.h"
#include "battle/hit_rules.h"
#include "core/game_state.h"

namespace {

constexpr int kMachineSprite = 143;

double Distance(CBattleUnit* a, int x, int y) { return std::hypot(a->GetX() - x, a->GetY() - y); }

}  // namespace

void CBattle::LabelOn(CBattleUnit* actor, CBattleUnit* unit, int action, const char* text, int dy, double drift) {
  char actorName[32];
  char unitName[32];
  actor->GetName(actorName);
  unit->GetName(unitName);
  ShowLabel(text, actorName, unitName, action, unit->GetX() + 32, unit->GetY() + dy, drift);
}

void CBattle::EffectOn(int sprite, CBattleUnit* unit) {
  SpawnEffect(sprite, unit->GetX(), unit->GetY(), 0.0, 0.0, EFFECT_FRAMES, 0);
}

// A plain strike: pose, payment, one weapon hit on the target; follow-through
// pose at followStep and the end at endStep.
void CBattle::Strike(int step, CBattleUnit* actor, int action, double power, int queue, bool walkOff,
                     int followStep, int endStep) {
  if (step == 1) {
    BeginAction(actor, POSE_STRIKE, queue, walkOff);
    Hit(actor, GetUnit(actor->TargetSlot()), action, power, HIT_WEAPON, 0, 0);
  }
  if (step == followStep) actor->SetPose(POSE_FOLLOW);
  if (step == endStep) EndAction(actor, false);
}

// Every living unit of the target's side within the radius of the target's spot
// takes a weapon hit; the area crush marks each with a spark first.
void CBattle::AreaHit(CBattleUnit* actor, int action, int radius, double power, bool spark) {
  const int slot = actor->TargetSlot();
  CBattleUnit* target = GetUnit(slot);
  if (!target) return;
  // The centre is taken before the hits, so every unit is measured from the same spot even if a
  // hit moves the target.
  const int cx = target->GetX();
  const int cy = target->GetY();
  SpawnEffect(SPRITE_RING, cx, cy, 0.0, 0.0, EFFECT_RING_OUT, radius);
  const int first = slot < 3 ? 0 : 3;
  for (int s = first; s < first + 3; ++s) {
    CBattleUnit* u = GetUnit(s);
    // A unit exactly at the radius is hit, and the target itself stands at distance 0.
    if (!u || Distance(u, cx, cy) > radius) continue;
    if (spark) EffectOn(SPRITE_SPARK, u);
    Hit(actor, u, action, power, HIT_WEAPON, 0, 0);
  }
}

void CBattle::ActAllPartyHeal(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    // Slots from 16 up run through the kPartySlots party places rather than the three on stage.
    // Units without HP are passed over, so this heal revives nobody.
    for (int i = 0; i < kPartySlots; ++i) {
      CBattleUnit* u = GetUnit(16 + i);
      if (!u || u->GetHp() <= 0) continue;
      EffectOn(SPRITE_HEAL, u);
      Hit(actor, u, 2, u->MaxHp(), HIT_HEAL, 0, 0);
      u->CureStatuses();
    }
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActSteal(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, true);
    if (CBattleUnit* target = GetUnit(actor->TargetSlot())) {
      // StealMoney answers the amount taken, which joins the battle's prize instead of the money
      // in the game state; steals counts the tries that found a target.
      const int amount = target->StealMoney(0.1);
      prizeBase += amount;
      char text[48];
      std::snprintf(text, sizeof text, "GetMoney! \n%dMS", amount);
      LabelOn(actor, target, 4, text, 0, 0.0);
      steals += 1;
    }
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActCharge(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, true);
    if (state) state->PlaySe(1);
    actor->AddStatus(STATUS_CHARGE, 2.0);
    LabelOn(actor, actor, 5, "Charge!", 0, 0.0);
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActRecoilStrike(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, -1, 0, true);
    const int r = Hit(actor, GetUnit(actor->TargetSlot()), 6, 3.0 * actor->Attack(), HIT_WEAPON, 0, 0);
    // The recoil follows only a positive result, so a miss or a blow without damage costs the
    // actor nothing. It is half the actor's own max HP, dealt with no attacker.
    if (r > 0) Hit(nullptr, actor, 6, actor->MaxHp() / 2, HIT_FIXED, 0, 0);
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActGuard(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_GUARD, 0, true);
    if (state) state->PlaySe(1);
    actor->AddStatus(STATUS_GUARD, 1.0);
    LabelOn(actor, actor, 8, "Guard!", 0, 0.0);
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActBoard(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    actor->LoadSprites(kMachineSprite, state);
    // The two machine actions trade places: boarding drops to level 0 as getting off rises to 10,
    // and ActGetOff reverses the same three skills. Change one method and the other must follow.
    actor->SetSkill(ACTION_BOARD, 0);
    actor->SetSkill(ACTION_GET_OFF, 10);
    actor->SetSkill(ABILITY_MACHINE, 10);
    LabelOn(actor, actor, 10, "Robot!", 0, 0.0);
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActGetOff(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    // The sprites of the unit's own number replace the machine's.
    actor->LoadSprites(actor->who, state);
    actor->SetSkill(ACTION_GET_OFF, 0);
    actor->SetSkill(ABILITY_MACHINE, 0);
    actor->SetSkill(ACTION_BOARD, 10);
    LabelOn(actor, actor, 11, "Get Off...", 0, 0.0);
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActAreaCrush(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_STRIKE, 0, true);
    // The reach is a fixed 250 and the power 1.5 times the attack, whatever the action level.
    AreaHit(actor, 12, 250, 1.5 * actor->Attack(), true);
  }
  if (step == 32) actor->SetPose(POSE_FOLLOW);
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActNormalAttack(int step, CBattleUnit* actor) {
  Strike(step, actor, 16, actor->Attack(), 0, true, 32, 128);
}

void CBattle::ActDoubleAttack(int step, CBattleUnit* actor) {
  // At level 5 the blow has 0.8 of the attack, at level 10 all of it. The unit does not walk off
  // and ends at step 64, since the second strike is queued to follow.
  Strike(step, actor, 17, (0.04 * actor->ActionLevel() + 0.6) * actor->Attack(), ACTION_SECOND_STRIKE, false, 32, 64);
}

void CBattle::ActHeavyAttack(int step, CBattleUnit* actor) {
  // Level 4 gives 1.3 times the attack, and level 0 would still give all of it.
  Strike(step, actor, 18, (0.075 * actor->ActionLevel() + 1.0) * actor->Attack(), 0, true, 32, 128);
}

void CBattle::ActSimpleAttack(int step, CBattleUnit* actor) {
  // Ten levels make one full attack: level 3 strikes at 0.3.
  Strike(step, actor, 19, 0.1 * (actor->Attack() * actor->ActionLevel()), 0, true, 32, 128);
}

void CBattle::ActSmash(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_STRIKE, 0, true);
    const int r = Hit(actor, GetUnit(actor->TargetSlot()), 20, actor->Attack(), HIT_WEAPON, 0, 0);
    CBattleUnit* target = GetUnit(actor->TargetSlot());
    // A negative result is a miss, while a hit for 0 still lowers the gauge. The target was looked
    // up again after the hit, as the slot may be empty by now.
    if (r >= 0 && target) {
      // Level 5 asks for -15, and the label shows what AddGauge answered. The percent sign in the
      // text is the full-width character, so snprintf does not read it as a conversion.
      const int change = target->AddGauge(-3 * actor->ActionLevel());
      char text[48];
      std::snprintf(text, sizeof text, "AP Down!\n%d％", change);
      LabelOn(actor, target, 20, text, 20, 2 - actor->GetDir());
    }
  }
  if (step == 32) actor->SetPose(POSE_FOLLOW);
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActShockWave(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_STRIKE, 0, true);
    // The reach grows with the level: 100 at level 4, 250 at level 10.
    AreaHit(actor, 21, 25 * actor->ActionLevel(), actor->Attack(), false);
  }
  if (step == 32) actor->SetPose(POSE_FOLLOW);
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActFlashStrike(int step, CBattleUnit* actor) {
  // Same power as the double attack, but a single blow that is over at step 32 in place of 128.
  Strike(step, actor, 22, (0.04 * actor->ActionLevel() + 0.6) * actor->Attack(), 0, true, 8, 32);
}

void CBattle::ActLifeCrush(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_STRIKE, 0, true);
    const int d = Hit(actor, GetUnit(actor->TargetSlot()), 23, actor->Attack(), HIT_WEAPON, 0, 0);
    // Needs damage above 0, unlike the gauge cut of ActSmash, because the cut is a share of that
    // damage.
    CBattleUnit* target = d > 0 ? GetUnit(actor->TargetSlot()) : nullptr;
    if (target) {
      // Level 3 with 57 damage gives 17.1, so 17 comes off the max HP.
      const int cut = static_cast<int>(actor->ActionLevel() * d * 0.1);
      char text[32];
      std::snprintf(text, sizeof text, "MaxHP -%d", cut);
      LabelOn(actor, target, 23, text, 20, 0.0);
      target->AddMaxHpBase(-cut);
    }
  }
  if (step == 32) actor->SetPose(POSE_FOLLOW);
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActPhantomStrike(int step, CBattleUnit* actor) {
  if (step == 1) BeginAction(actor, -1, 0, true);
  // Blows fall at steps 1, 17, 33 and so on, each asking for a quarter of the attack, so four of
  // them add up to one full attack.
  const int r = step % 16;
  if (r == 1) {
    actor->SetPose(POSE_STRIKE);
    Hit(actor, GetUnit(actor->TargetSlot()), 24, 0.25 * actor->Attack(), HIT_WEAPON, 0, 0);
  } else if (r == 8) {
    actor->SetPose(POSE_FOLLOW);
  } else if (r == 15 && step / 16 >= actor->ActionLevel() - 1) {
    // Level 3 ends at step 47, after three blows; levels 0 and 1 both end at step 15 with one.
    EndAction(actor, false);
  }
}

void CBattle::ActSwordDance(int step, CBattleUnit* actor) {
  if (step == 1) {
    // The dance queues itself, so the target set at the end of this step is ready for the next
    // round.
    BeginAction(actor, POSE_STRIKE, ACTION_SWORD_DANCE, false);
    Hit(actor, GetUnit(actor->TargetSlot()), 25, (0.06 * actor->ActionLevel() + 0.4) * actor->Attack(),
        HIT_WEAPON, 0, 0);
    // The next partner is the nearest other combatant of either side.
    int best = 0;
    double bestDistance = 0;
    bool found = false;
    for (int s = 0; s < 6; ++s) {
      CBattleUnit* u = GetUnit(s);
      if (!u || u == actor) continue;
      const double d = std::hypot(u->GetX() - actor->GetX(), u->GetY() - actor->GetY());
      // On equal distances the lower slot stays, as only a strictly shorter one replaces it.
      if (!found || d < bestDistance) {
        best = s;
        bestDistance = d;
        found = true;
      }
    }
    actor->SetTarget(best);
  }
  if (step == 32) actor->SetPose(POSE_FOLLOW);
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActSecondStrike(int step, CBattleUnit* actor) {
  // Repeats the double attack's power, but with the walk away and the full 128 steps.
  Strike(step, actor, ACTION_SECOND_STRIKE, (0.04 * actor->ActionLevel() + 0.6) * actor->Attack(), 0, true, 32, 128);
}
