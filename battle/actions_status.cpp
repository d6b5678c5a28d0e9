// Status actions: the single-target ailments, the spores, the songs and the rally,
// dive and ink, the venom strike and the shock, and the weapon enchantments.
// Rolled statuses last (100 - roll) x factor / 100 turns, rounded; the labels show
// the turns the unit holds afterwards, or "Miss!" when the status did not take.
#include <cstdio>

#include "battle/action_steps.h"
#include "battle/battle.h"
#include "battle/battle_effect.h"
#include "battle/battle_unit.h"
#include "battle/hit_rules.h"

namespace {

// Plays each action from a step counter: step 1 picks the targets and applies the whole effect,
// and step 128 ends the action whether or not a target was found. A rolled status passes through
// RolledStatus, which turns a roll into turns, and then StatusLabel, which reports them. Dive, Ink
// and the enchantments skip the roll and work from the level alone. Panic needs a further step,
// PanicRetarget, once the status is on the unit. The venom strike and the shock add their ailments
// only after Hit has landed.
constexpr int kFirstAilment = 44;
constexpr int kFirstSong = 44;     // songs carry their status as id - 44
constexpr int kFirstEnchant = 55;  // enchantments carry their element as id - 55
constexpr int kElementStrikeBase = 25;

// Adds a rolled status to u; answers the turns u holds of it afterwards.
int RolledStatus(CBattle& b, CBattleUnit* actor, CBattleUnit* u, int kind, double factor) {
  const int roll = b.Roll(actor, u);
  // A low roll means a long status. At level 1 the ailments' factor is (1 + 2) x 0.4 = 1.2, so a
  // roll of 40 gives 0.72 + 0.5 = 1.22, or 1 turn, while a roll of 70 gives 0.36 + 0.5 = 0.86 and
  // adds nothing. The 0.5 makes dropping the fraction round to the nearest turn.
  return u->AddStatus(kind, (100 - roll) * factor * 0.01 + 0.5);
}

// The label of a status: the message with the turns, or "Miss!" (with its own drift).
void StatusLabel(CBattle& b, CBattleUnit* actor, CBattleUnit* u, int action, const char* format, int turns,
                 int dy, double drift) {
  // The count is what the unit holds now, not what this roll added, so a failed roll on a unit
  // that already has the status shows its turns instead of a miss.
  if (turns > 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, turns);
    b.LabelOn(actor, u, action, text, dy, drift);
  } else {
    // A miss loses the caller's drift but keeps dy, so after a strike it still sits clear of the
    // hit's own label.
    b.LabelOn(actor, u, action, "Miss!", dy, 0.0);
  }
}

// A unit that fell into Panic picks a new target for its current action at once;
// Panic swaps the sides it picks from.
void PanicRetarget(CBattle& b, CBattleUnit* u) {
  // The address alone tells the side: a unit inside the enemy array is an enemy, and anything else
  // counts as party.
  const bool enemy = u >= &b.enemies[0] && u < &b.enemies[3];
  // Callers must have added Panic already, or the new target would be picked from the usual side.
  b.ChooseTarget(u, !enemy, false, true, true);
}

// Indexed by status kind, so the order must follow the STATUS_ values from 0 to 6. Each text takes
// exactly one int.
const char* const kAilmentLabels[7] = {
    "Sleep...\n%dTurn",   "Poison!\n%dTurn",    "Seal!\n%dTurn", "Panic!\n%dTurn",
    "Paralysis!\n%dTurn", "Fatigue...\n%dTurn", "Rot...\n%dTurn",
};

// Spores of one status on every target, with the ailments' factor.
void Spores(CBattle& b, int step, CBattleUnit* actor, int action, int kind, int sprite, const char* format) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    // Level 3 gives (3 + 2) x 0.4 = 2.0, so a roll of 20 yields 1.6 + 0.5 = 2.1, or 2 turns.
    const double factor = (actor->ActionLevel() + 2) * 0.4;
    CBattleUnit* units[3];
    const int n = ActionTargets(b, actor->TargetSlot(), units);
    for (int i = 0; i < n; ++i) {
      CBattleUnit* u = units[i];
      // The sprite is passed apart from the kind because the two need not match: the panic spores
      // show the sleep one.
      b.EffectOn(sprite, u);
      PlayBattleSound(b, 1);
      // Every target gets its own roll, so one cast can take on some units and miss others.
      const int turns = RolledStatus(b, actor, u, kind, factor);
      StatusLabel(b, actor, u, action, format, turns, 0, 0.0);
      if (kind == STATUS_PANIC && turns > 0) PanicRetarget(b, u);
    }
  }
  if (step == 128) b.EndAction(actor, false);
}

// Paralysis after a landed hit, labelled below the hit's own label.
void ParalysisAfterHit(CBattle& b, CBattleUnit* actor, CBattleUnit* u, int action, double factor) {
  // The drift of -2.0 runs against the 2.0 of the venom strike's poison label, so the two texts
  // part when both ailments take.
  const int turns = RolledStatus(b, actor, u, STATUS_PARALYSIS, factor);
  StatusLabel(b, actor, u, action, "Paralysis!\n%dTurn", turns, 30, -2.0);
}

}  // namespace

void CBattle::ActInflictStatus(int step, CBattleUnit* actor) {
  const int action = actor->GetAction();
  // Ids 44 to 50 become kinds 0 to 6; action 47, for example, gives 3, the Panic entry of the
  // label table.
  const int kind = action - kFirstAilment;
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, true);
    CBattleUnit* target = GetUnit(actor->TargetSlot());
    // The range check protects the label table and the sprite offset. Outside it the actor only
    // poses until step 128.
    if (target && kind >= 0 && kind < 7) {
      EffectOn(SPRITE_STATUS + kind, target);
      PlayBattleSound(*this, 1);
      const int turns = RolledStatus(*this, actor, target, kind, (actor->ActionLevel() + 2) * 0.4);
      if (kind == STATUS_PANIC && turns > 0) PanicRetarget(*this, target);
      StatusLabel(*this, actor, target, action, kAilmentLabels[kind], turns, 0, 0.0);
    }
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActSong(int step, CBattleUnit* actor) {
  static const char* const kSongLabels[4] = {"Power Up!\n%dTurn", "Guard Up!\n%dTurn", "Speed Up!\n%dTurn",
                                             "SkillLv Up!\n%dTurn"};
  const int action = actor->GetAction();
  const int kind = action - kFirstSong;
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    if (kind >= STATUS_POWER_UP && kind <= STATUS_SKILL_UP) {
      // The level as sung: a SkillLv Up that reaches the singer does not raise the rest.
      const int L = actor->ActionLevel();
      // SkillLv Up is shorter than the other songs: at level 4 its factor is 2.0 against 2.8, so a
      // roll of 20 gives 2.1 against 2.74 before the fraction is dropped.
      const double factor = L * (kind == STATUS_SKILL_UP ? 0.5 : 0.7);
      CBattleUnit* units[3];
      const int n = LivingSide(*this, actor->TargetSlot(), units);
      for (int i = 0; i < n; ++i) {
        EffectOn(SPRITE_BUFF, units[i]);
        PlayBattleSound(*this, 12);
        const int turns = RolledStatus(*this, actor, units[i], kind, factor);
        // The label table starts at Power Up, not at status 0, hence the subtraction; the range
        // check above keeps the index within its four entries.
        StatusLabel(*this, actor, units[i], action, kSongLabels[kind - STATUS_POWER_UP], turns, 0, 0.0);
      }
    }
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActEnchantWeapon(int step, CBattleUnit* actor) {
  struct Enchant {
    // Stat points gained per level of the action.
    double m;
    const char* label;
  };
  // Entry 0 is a filler that lets the element number index the table directly. The order must
  // match the ELEMENT_ values.
  static const Enchant kEnchants[7] = {
      {0, nullptr},          {0.4, "Fire Weapon!"},  {0.3, "Ice Weapon!"},  {0.3, "Wind Weapon!"},
      {0.5, "Earth Weapon!"}, {1.0, "Right Weapon!"}, {0.5, "Dark Weapon!"},
  };
  const int action = actor->GetAction();
  const int element = action - kFirstEnchant;
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, true);
    CBattleUnit* target = GetUnit(actor->TargetSlot());
    if (target && element >= ELEMENT_FIRE && element <= ELEMENT_DARK) {
      const int L = actor->ActionLevel();
      // The fraction is dropped, so low levels may gain nothing: Fire at level 2 gives 0.8, hence
      // 0, and at level 3 gives 1.2, hence 1.
      const int gain = static_cast<int>(L * kEnchants[element].m);
      switch (element) {
        case ELEMENT_FIRE: target->AddAttackBase(gain); break;
        case ELEMENT_ICE: target->AddDefenseBase(gain); break;
        case ELEMENT_WIND: target->AddSpeedBase(gain); break;
        case ELEMENT_EARTH: target->AddMaxHpBase(gain); break;
        case ELEMENT_LIGHT: target->AddAccuracyBase(gain); break;
        // Only darkness reaches this case, since the check above admits nothing beyond the six
        // elements.
        default: target->AddEvasionBase(gain); break;
      }
      // The matching strike skill is set to the action's level even when the stat gain came to 0.
      // Fire, entry 1 of the table, gives skill 26.
      target->SetSkill(kElementStrikeBase + element, L);
      PlayBattleSound(*this, 4 + element);
      LabelOn(actor, target, action, kEnchants[element].label, 0, 0.0);
    }
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActSleepSpores(int step, CBattleUnit* actor) {
  Spores(*this, step, actor, 81, STATUS_SLEEP, SPRITE_STATUS + STATUS_SLEEP, "Sleep...\n%dTurn");
}

void CBattle::ActPoisonSpores(int step, CBattleUnit* actor) {
  Spores(*this, step, actor, 82, STATUS_POISON, SPRITE_STATUS + STATUS_POISON, "Poson!\n%dTurn");
}

void CBattle::ActPanicSpores(int step, CBattleUnit* actor) {
  Spores(*this, step, actor, 91, STATUS_PANIC, SPRITE_STATUS + STATUS_SLEEP, "Panic!\n%dTurn");
}

void CBattle::ActMixedSpores(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    // Half the factor of the single spores, to make up for seven chances: at level 3 it is 1.0, so
    // a roll of 30 gives 1 turn and a roll of 60 gives none.
    const double factor = (actor->ActionLevel() + 2) * 0.2;
    CBattleUnit* units[3];
    const int n = ActionTargets(*this, actor->TargetSlot(), units);
    for (int i = 0; i < n; ++i) {
      CBattleUnit* u = units[i];
      EffectOn(SPRITE_SPORES, u);
      PlayBattleSound(*this, 1);
      int turns[7];
      // Each ailment is rolled separately, so a target may end up with several at once or with
      // none.
      for (int k = 0; k < 7; ++k) turns[k] = RolledStatus(*this, actor, u, k, factor);
      char text[256];
      // One label carries all seven counts, so an ailment that did not take shows as 0 turns and
      // not as a miss.
      std::snprintf(text, sizeof text,
                    "Sleep... %dTurn\nPoison! %dTurn\nSeal! %dTurn\nPanic! %dTurn\nParalysis! %dTurn\n"
                    "Fatigue... %dTurn\nRot... %dTurn",
                    turns[0], turns[1], turns[2], turns[3], turns[4], turns[5], turns[6]);
      LabelOn(actor, u, 100, text, 0, 0.0);
      if (turns[STATUS_PANIC] > 0) PanicRetarget(*this, u);
    }
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActDive(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_GUARD, 0, true);
    PlayBattleSound(*this, 1);
    // Dive has no roll. Integer division gives one turn for every two levels, rounded up: levels 1
    // and 2 give 1, level 3 gives 2.
    const int n = (actor->ActionLevel() + 1) / 2;
    const int turns = actor->AddStatus(STATUS_DIVE, n + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "Dive!\n%dTurn", turns);
    LabelOn(actor, actor, 83, text, 0, 0.0);
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActInk(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, true);
    if (CBattleUnit* target = GetUnit(actor->TargetSlot())) {
      PlayBattleSound(*this, 1);
      // The same turn count as Dive, here by dropping the fraction: level 2 gives 1.5, hence 1.
      // With no roll, a miss shows only if the target holds no turns afterwards.
      const int n = static_cast<int>((actor->ActionLevel() + 1) * 0.5);
      const int turns = target->AddStatus(STATUS_INK, n + 0.5);
      StatusLabel(*this, actor, target, 94, "Hit Down...\n%dTurn", turns, 0, 0.0);
    }
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActVenomStrike(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_STRIKE, 0, true);
    const int r = Hit(actor, GetUnit(actor->TargetSlot()), 86, actor->Attack(), HIT_WEAPON, 0, 0);
    // Hit answers -1 for a miss, while a hit for 0 still carries the venom. The slot is looked up
    // again because the blow may have felled the target, and a fallen unit takes no ailments.
    CBattleUnit* target = r >= 0 ? GetUnit(actor->TargetSlot()) : nullptr;
    if (target) {
      EffectOn(SPRITE_STATUS + STATUS_POISON, target);
      PlayBattleSound(*this, 1);
      const double factor = (actor->ActionLevel() + 2) * 0.3;
      const int turns = RolledStatus(*this, actor, target, STATUS_POISON, factor);
      StatusLabel(*this, actor, target, 86, "Poison!\n%dTurn", turns, 30, 2.0);
      // Paralysis is rolled apart from the poison with the same factor, so either can take without
      // the other.
      ParalysisAfterHit(*this, actor, target, 86, factor);
    }
  }
  if (step == 32) actor->SetPose(POSE_FOLLOW);
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActRallyAllies(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    const double factor = (actor->ActionLevel() + 2) * 0.3;
    CBattleUnit* units[3];
    const int n = LivingSide(*this, actor->TargetSlot(), units);
    for (int i = 0; i < n; ++i) {
      CBattleUnit* u = units[i];
      EffectOn(SPRITE_BUFF, u);
      PlayBattleSound(*this, 12);
      // Three separate rolls share one factor, so an ally may gain only some of the buffs. The
      // drifts of 2, 0 and -2 spread the labels, which all start at the same height.
      int turns = RolledStatus(*this, actor, u, STATUS_POWER_UP, factor);
      StatusLabel(*this, actor, u, 87, "Power Up!\n%dTurn", turns, 0, 2.0);
      turns = RolledStatus(*this, actor, u, STATUS_GUARD_UP, factor);
      StatusLabel(*this, actor, u, 87, "Guard Up!\n%dTurn", turns, 0, 0.0);
      turns = RolledStatus(*this, actor, u, STATUS_SPEED_UP, factor);
      StatusLabel(*this, actor, u, 87, "Speed Up!\n%dTurn", turns, 0, -2.0);
    }
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActElectricShock(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    // Attack sets the power, but the blow counts as a technique. As with the venom strike, a miss
    // or a felled target ends the effect here, before the paralysis roll.
    const int r = Hit(actor, GetUnit(actor->TargetSlot()), 96, actor->Attack(), HIT_TECHNIQUE, 0, 0);
    CBattleUnit* target = r >= 0 ? GetUnit(actor->TargetSlot()) : nullptr;
    if (target) {
      EffectOn(SPRITE_STATUS + STATUS_PARALYSIS, target);
      ParalysisAfterHit(*this, actor, target, 96, (actor->ActionLevel() + 2) * 0.3);
    }
  }
  if (step == 128) EndAction(actor, false);
}
