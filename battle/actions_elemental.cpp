// Elemental strikes and spells, the random-element spell and the healing and
// support actions. Each handler runs once per tick with a rising step: step 1 sets
// the pose, pays and acts; the random-element spell casts again every 64 steps.
#include <cstdio>
#include <cstdlib>

#include "battle/action_steps.h"
#include "battle/battle.h"
#include "battle/battle_effect.h"
#include "battle/battle_unit.h"
#include "battle/hit_rules.h"

namespace {

constexpr int kFirstStrike = 26;  // fire strike; element = id - 25
constexpr int kBlessing = 41;
constexpr int kMassage = 43;
constexpr int kSpellStrength = 10;

int ElementSprite(int element) { return SPRITE_ELEMENT + element - 1; }

}  // namespace

int SpellPower(int level) { return level * (level + 5); }

// A weapon hit carrying the strike's element, its strength the action level.
void CBattle::ActElementStrike(int step, CBattleUnit* actor) {
  if (step == 1) {
    const int action = actor->GetAction();
    const int element = action - kFirstStrike + 1;
    BeginAction(actor, POSE_STRIKE, 0, true);
    if (CBattleUnit* target = GetUnit(actor->TargetSlot())) {
      EffectOn(ElementSprite(element), target);
      Hit(actor, target, action, actor->Attack(), HIT_WEAPON, element, actor->ActionLevel());
    }
  }
  if (step == 32) actor->SetPose(POSE_FOLLOW);
  if (step == 128) EndAction(actor, false);
}

// A magic hit on one unit or on a whole side; the spell's power is shared out, so
// two targets take two thirds each and three half each.
void CBattle::ActElementSpell(int step, CBattleUnit* actor) {
  if (step == 1) {
    const int action = actor->GetAction();
    const int element = action - ACTION_FIRST_SPELL + 1;
    BeginAction(actor, POSE_CAST, 0, false);
    CBattleUnit* units[3];
    const int n = ActionTargets(*this, actor->TargetSlot(), units);
    if (n > 0) {
      const int power = 2 * SpellPower(actor->ActionLevel()) / (n + 1);
      for (int i = 0; i < n; ++i) {
        CBattleUnit* u = units[i];
        EffectOn(ElementSprite(element), u);
        Hit(actor, u, action, power, HIT_MAGIC, element, kSpellStrength);
      }
    }
  }
  if (step == 128) EndAction(actor, false);
}

// Casts max(L, 1) times, 64 steps apart; every cast picks a living unit of the
// side, a power from a roll and an element (none included) at random.
void CBattle::ActRandomElementCasts(int step, CBattleUnit* actor) {
  if (step == 1) {
    actor->SetAction(0, true);
    actor->SetPose(POSE_CAST);
  }
  const int r = step % 64;
  if (r == 1) {
    CBattleUnit* units[3];
    const int n = LivingSide(*this, actor->TargetSlot(), units);
    if (n > 0) {
      CBattleUnit* u = units[std::rand() % n];
      const double power = (100 - Roll(actor, u)) * 0.4 + 10;
      const int element = std::rand() % 7;
      if (element > 0) EffectOn(ElementSprite(element), u);
      Hit(actor, u, ACTION_RANDOM_SPELL, power, HIT_MAGIC, element, kSpellStrength);
    }
  } else if (r == 63 && step / 64 >= actor->ActionLevel() - 1) {
    EndAction(actor, false);
  }
}

void CBattle::ActFirstAid(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, true);
    if (CBattleUnit* target = GetUnit(actor->TargetSlot())) {
      EffectOn(SPRITE_HEAL, target);
      Hit(actor, target, ACTION_FIRST_AID, target->MaxHp() * actor->ActionLevel() / 10, HIT_HEAL, 0, 0);
    }
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActBlessing(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    CBattleUnit* units[3];
    const int n = LivingSide(*this, actor->TargetSlot(), units);
    for (int i = 0; i < n; ++i) {
      CBattleUnit* u = units[i];
      EffectOn(SPRITE_HEAL, u);
      Hit(actor, u, kBlessing, (u->MaxHp() * actor->ActionLevel()) * 0.08, HIT_HEAL, 0, 0);
    }
  }
  if (step == 128) EndAction(actor, false);
}

// Each unit of the side, on its own roll, is missed, cured of its statuses or,
// having none, healed by a fifth of its max HP.
void CBattle::ActTreatment(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, true);
    CBattleUnit* units[3];
    const int n = LivingSide(*this, actor->TargetSlot(), units);
    for (int i = 0; i < n; ++i) {
      CBattleUnit* u = units[i];
      EffectOn(SPRITE_HEAL, u);
      if (Roll(actor, nullptr) > 10 * actor->ActionLevel())
        LabelOn(actor, u, ACTION_TREATMENT, "Miss!", 0, 0.0);
      else if (u->CureStatuses())
        LabelOn(actor, u, ACTION_TREATMENT, "Cure!", 0, 0.0);
      else
        Hit(actor, u, ACTION_TREATMENT, 0.2 * u->MaxHp(), HIT_HEAL, 0, 0);
    }
  }
  if (step == 128) EndAction(actor, false);
}

// The label shows the gain asked of the gauge, before it is clamped at the top.
void CBattle::ActMassage(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, true);
    if (CBattleUnit* target = GetUnit(actor->TargetSlot())) {
      EffectOn(SPRITE_HEAL, target);
      const int gain = target->AddGauge(3 * actor->ActionLevel());
      char text[32];
      std::snprintf(text, sizeof text, "AP %+d％", gain);
      LabelOn(actor, target, kMassage, text, 0, 0.0);
    }
  }
  if (step == 128) EndAction(actor, false);
}
