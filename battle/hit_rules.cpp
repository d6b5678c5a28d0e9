// The hit and damage rules: every change of hit points in a battle goes through
// CBattle::Hit, and every chance through CBattle::Roll.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "battle/battle.h"
#include "battle/battle_unit.h"
#include "battle/hit_rules.h"
#include "core/game_state.h"
#include "core/tables.h"

namespace {

BattleDrawFn gDrawSource = nullptr;

// Lies outside the slot numbers ApplyFormation tests, so such a unit gets no formation factor.
constexpr int kNoSlot = 100;            // attacker or target that stands in no combat slot
constexpr int kMaxAmount = 999;         // cap of one hit's damage or healing
constexpr int kBrittleWeaponIndex = 313;  // ItemIndex of the weapon that can break
// Row 57 of the weapon table, since 313 - 256 = 57.
constexpr int kBrittleWeaponRow = kBrittleWeaponIndex - 256;


// A bonus counter counts up to its cap; those without a cap of their own stop at
// the largest value their byte holds.
void Bump(int8_t& counter, int cap = kBonusCounterMax) {
  // Testing before adding keeps the byte from wrapping round to a negative count.
  if (counter < cap) counter = static_cast<int8_t>(counter + 1);
}

int Trunc(double v) { return static_cast<int>(v); }

void HitSound(CGameState* state, int n) {
  if (state) state->PlaySe(n);
}

// The brittle weapon breaks in the attacker's hands.
void BreakWeapon(CBattle& battle, CBattleUnit* attacker, int action) {
  CGameState* state = battle.state;
  // The party's copy of the weapon goes only when a party unit wielded it; a copy of
  // a member made by a split stands among the enemies and owns nothing.
  const bool member = attacker >= &battle.party[0] && attacker < &battle.party[kPartySlots];
  // Besides being a party object, the unit needs a who in range, because it indexes partyWeapon
  // below.
  if (state && member && attacker->who >= 0 && attacker->who < kPartySlots) {
    int& owned = state->owned[kBrittleWeaponIndex];
    if (owned > 0) owned -= 1;
    state->partyWeapon[attacker->who] = 255;
  }
  // The weapon's modifiers are taken out of the unit's own base stats, so the loss counts from the
  // next stat lookup in this battle.
  const int32_t* mod = gWeaponTable[kBrittleWeaponRow].mod;
  attacker->AddMaxHpBase(-mod[MOD_HP]);
  attacker->AddAttackBase(-mod[MOD_ATTACK]);
  attacker->AddDefenseBase(-mod[MOD_DEFENSE]);
  attacker->AddAccuracyBase(-mod[MOD_ACCURACY]);
  attacker->AddEvasionBase(-mod[MOD_EVASION]);
  attacker->AddSpeedBase(-mod[MOD_SPEED]);
  attacker->AddEnduranceBase(-mod[MOD_ENDURANCE]);
  // With the level at 0, WeaponDefence makes no further break roll for this unit.
  attacker->SetSkill(ABILITY_BRITTLE, 0);
  char name[32];
  attacker->GetName(name);
  battle.ShowLabel("Weapon was\nbroken...", name, "---", action, attacker->GetX() + 32, attacker->GetY(), 0.0);
}

// The party's formation raises or lowers the power by who strikes and who is struck.
void ApplyFormation(int formation, int sA, int sT, int kind, double& p) {
  // Striker and struck are tested separately, so a party unit hitting another gets both factors:
  // formation 3 gives 0.9 * 0.8 = 0.72. kNoSlot matches neither side.
  const bool partyA = sA < 3;
  const bool partyT = sT < 3;
  const bool weapon = kind == HIT_WEAPON;
  const bool magic = kind == HIT_MAGIC;
  auto both = [&](bool a, double fa, bool t, double ft) {
    if (a) p *= fa;
    if (t) p *= ft;
  };
  switch (formation) {
    case 1:
      if (weapon) both(partyA, 1.15, partyT, 0.85);
      break;
    case 2:
      if (magic) both(partyA, 1.15, partyT, 0.85);
      break;
    case 3: both(partyA, 0.9, partyT, 0.8); break;
    case 4: both(partyA, 1.2, partyT, 1.1); break;
    // Slot 0 gains on weapon hits and slot 2 on magic, while slot 1 has a smaller gain on every
    // kind.
    case 5:
      if (weapon) both(sA == 0, 1.15, sT == 0, 0.85);
      if (magic) both(sA == 2, 1.15, sT == 2, 0.85);
      both(sA == 1, 1.05, sT == 1, 0.95);
      break;
    case 6: both(sA == 0, 1.15, sT == 0, 0.85); break;
    case 7: both(sA == 2, 1.15, sT == 2, 0.85); break;
    case 8:
      both(sA == 0, 1.25, sT == 0, 0.75);
      both(sA == 1 || sA == 2, 0.9, sT == 1 || sT == 2, 1.1);
      break;
    case 9: both(partyA, 0.8, partyT, 1.2); break;
    default: break;
  }
}

}  // namespace

// Passing null brings back std::rand.
void SetBattleDrawSource(BattleDrawFn source) { gDrawSource = source; }

int BattleDraw() { return gDrawSource ? gDrawSource() : std::rand() % 1000; }

// With draws of 0 to 999 the result is 0 to 99, and low is good for a. A draw of 500 gives 50 at
// equal time scales, 25 when a has 2.0 against 1.0, and 74 when b has 2.0. A null unit counts as
// 1.0.
int CBattle::Roll(CBattleUnit* a, CBattleUnit* b) {
  const double r = BattleDraw() / 1000.0;
  const double ta = a ? a->TimeScale() : 1.0;
  const double tb = b ? b->TimeScale() : 1.0;
  double x;
  if (tb > ta)
    x = (0.999 - std::pow(r, tb - ta + 1)) * 100;
  else
    x = std::pow(r, ta - tb + 1) * 100;
  return Trunc(x);
}


// Gathers what the steps of Run share. With a null target it stops after the power, and Run then
// returns at once.
CHitResolver::CHitResolver(CBattle& b, CBattleUnit* attacker, CBattleUnit* target, int action, double power,
                           int kind, int element, int strength)
    : battle(b), attacker(attacker), target(target), action(action), kind(kind), element(element),
      strength(strength) {
  p = power < 0 ? 0 : power;
  if (!target) return;
  sA = attacker ? b.SlotOfUnit(attacker) : kNoSlot;
  sT = b.SlotOfUnit(target);
  if (sA < 0) sA = kNoSlot;
  if (sT < 0) sT = kNoSlot;
  stageA = sA < kStageSlots;
  stageT = sT < kStageSlots;
  if (attacker) attacker->GetName(actorName);
  target->GetName(targetName);
  if (attacker)
    dx = attacker->GetDir() - 2;
  else
    dx = target->GetDir() <= 1 ? 1 : -1;
  // A time scale of 2.0 gives a critical chance of 10; results of 5 or less leave the initial
  // value alone.
  if (attacker && Trunc(5 * attacker->TimeScale()) > 5) critical = Trunc(5 * attacker->TimeScale());
}

void CHitResolver::Label(const char* text, int dy, double drift) {
  battle.ShowLabel(text, actorName, targetName, action, target->GetX() + 32, target->GetY() + dy, drift);
}

// The attacker may be null, and then the target is null afterwards, so Run checks it after each
// step that can swap. Callers show their label first, because Label reads the target's position.
void CHitResolver::SwapRoles() {
  CBattleUnit* t = attacker;
  attacker = target;
  target = t;
  std::snprintf(actorName, sizeof actorName, "---");
  if (attacker) attacker->GetName(actorName);
  if (target) target->GetName(targetName);
  reflected = true;
}

int CHitResolver::Heal() {
  if (p > kMaxAmount) p = kMaxAmount;
  // Healing is damage with a negative amount.
  target->TakeDamage(Trunc(-p), 0, dx, 0, 0);
  char text[32];
  std::snprintf(text, sizeof text, "Heal %d", Trunc(p));
  Label(text, 0, 0.0);
  HitSound(battle.state, 11);
  if (stageA) battle.bonus[BONUS_NO_HEAL] = 0;
  return Trunc(p);
}

void CHitResolver::WeaponDefence() {
  if (kind != HIT_WEAPON) return;
  int d = 0;
  if (attacker) d = attacker->SkillLevel(ABILITY_PIERCE) - target->SkillLevel(ABILITY_ARMOUR);
  // With equal pierce and armour the factor is 1.0 and the whole defence counts. With pierce 5
  // levels ahead it is 0.55, so power 200 against defence 80 leaves 156.
  p = p - target->Defense() * (0.1 + 0.09 * (10 - d));
  if (p < 0) p = 0;
  if (attacker) {
    const int L = attacker->SkillLevel(ABILITY_BRITTLE);
    // Lower levels break more easily: level 1 breaks on a roll of 73 or more, while level 10 needs
    // 100, which Roll does not reach.
    if (L > 0 && battle.Roll(attacker, nullptr) >= 100 - 3 * (10 - L)) BreakWeapon(battle, attacker, action);
  }
  if (stageA) battle.bonus[BONUS_NO_WEAPON] = 0;
}

// Has to run before ElementFactor, which reads the element and strength set here.
void CHitResolver::AttackerFrost() {
  if (!attacker || attacker->SkillLevel(ABILITY_FROST) <= 0) return;
  if (element == ELEMENT_NONE) {
    element = ELEMENT_ICE;
    strength = 10;
  } else if (element == ELEMENT_ICE) {
    p *= 1.2;
  }
}

// f is a percentage. Resistance 3 at strength 10 gives 70, unless the attacker's breaker level is
// higher and cancels it. Weakness works the other way round: level 1 is the strongest and adds 100
// at strength 10, level 10 adds only 10.
void CHitResolver::ElementFactor() {
  if (element < 1) return;
  int f = 100;
  const int resist = target->SkillLevel(ABILITY_RESIST_BASE + element);
  const int breaker = attacker ? attacker->SkillLevel(ABILITY_RESIST_BREAKER) : 0;
  if (resist >= breaker) f -= resist * strength;
  const int weak = target->SkillLevel(ABILITY_WEAK_BASE + element);
  if (weak > 0) f += (11 - weak) * strength;
  p = f * p / 100;
  if (p < 0) p = 0;
  int8_t* bonus = battle.bonus;
  if (f >= 110) {
    if (stageA) Bump(bonus[BONUS_STRUCK_WEAKNESS], 10);
    if (stageT) Bump(bonus[BONUS_TOOK_WEAKNESS], 10);
  } else if (f <= 90) {
    if (stageA) Bump(bonus[BONUS_STRUCK_RESISTANCE], 10);
    if (stageT) Bump(bonus[BONUS_TOOK_RESISTANCE], 10);
  }
}

void CHitResolver::Modifiers() {
  if (attacker && attacker->StatusTurns(STATUS_POWER_UP) > 0) p *= 1.3;
  if (target->StatusTurns(STATUS_GUARD_UP) > 0) p *= 0.7;
  if (attacker && attacker->GaugeMode() > 0) p *= 2;
  ApplyFormation(battle.formation, sA, sT, kind, p);
  // Spreads the power between 1.1 times at roll 0 and 0.902 at roll 99; a roll of 50 leaves it
  // unchanged.
  p = (550 - battle.Roll(attacker, target)) * p / 500;
  if (target->StatusTurns(STATUS_DIVE) > 0) p = 0;
  // The levels of both units add up, so 2 and 3 give a factor of 1.5.
  p = (1 + 0.1 * (target->SkillLevel(ABILITY_FURY) + (attacker ? attacker->SkillLevel(ABILITY_FURY) : 0))) * p;
}

// Returns true when the hit goes on, which includes a weapon hit thrown back at its attacker.
bool CHitResolver::Evasion() {
  // Rolls stay below 100, so in Land no roll reaches guard and every roll is under critical: a
  // sleeper takes a critical hit, unless Support lowers guard again.
  if (target->StatusTurns(STATUS_SLEEP) > 0) {
    critical = 100;
    guard = 100;
    return true;
  }
  if (kind != HIT_WEAPON && kind != HIT_TECHNIQUE) return true;
  int h = (attacker ? attacker->Accuracy() : 0) - target->Evasion();
  if (battle.condition == CONDITION_DARKNESS) h -= 30;
  // Accuracy beyond certainty turns into critical chance: h = 150 adds 5 and is then cut to 100.
  if (h > 100) {
    critical += (h - 100) / 10;
    h = 100;
  }
  if (h < 5) h = 5;
  if (battle.Roll(attacker, target) <= h) return true;
  target->TakeDamage(0, 1, dx, 0, 0);
  const int counter = target->SkillLevel(ABILITY_COUNTER);
  // Counter level 3 needs a roll above 70; level 0 would need one above 100 and so never reflects.
  if (battle.Roll(attacker, target) > (10 - counter) * 10 && kind == HIT_WEAPON) {
    Label("Reflect!", 0, 0.0);
    dx = -dx;
    SwapRoles();
    return true;
  }
  HitSound(battle.state, 7);
  Label("Miss!", 0, 0.0);
  return false;
}

void CHitResolver::Magic() {
  if (kind != HIT_MAGIC) return;
  if (stageA) battle.bonus[BONUS_NO_MAGIC] = 0;
  if (attacker) {
    p *= 1 + 0.03 * attacker->SkillLevel(ABILITY_SORCERY);
    if (attacker->StatusTurns(STATUS_CHARGE) > 0) p *= 1.5;
  }
  if (battle.condition == CONDITION_MAGIC_FIELD) p *= 1.3;
  const int mirror = target->SkillLevel(ABILITY_MIRROR);
  // Mirror level 5 reflects on rolls above 60, level 0 never. This step runs once per hit, so a
  // reflected spell is not thrown back again.
  if (battle.Roll(attacker, target) > (10 - mirror) * 8 + 20) {
    target->TakeDamage(0, 1, dx, 0, 0);
    dx = -dx;
    Label("Reflect!", 0, 0.0);
    SwapRoles();
  }
}

// Comes after both chances to reflect, so it judges the unit that will really be struck.
bool CHitResolver::TargetFrost() {
  if (target->SkillLevel(ABILITY_FROST) <= 0) return true;
  if (element == ELEMENT_FIRE) {
    p *= 1.5;
  } else if (element == ELEMENT_ICE) {
    // The nested hit heals by the power reached so far. Its kind makes Run branch to Heal at once,
    // so it cannot come back here; false then ends the outer hit.
    battle.Hit(attacker, target, action, p, HIT_HEAL, 0, 0);
    return false;
  }
  return true;
}

void CHitResolver::Support() {
  // Every roll reaches a guard of 0, so Land halves the damage, even for a sleeper.
  if (target->StatusTurns(STATUS_GUARD) > 0) guard = 0;
  int support = 0;
  // Only the highest level counts, not the sum, and the loop takes in the bench as well.
  for (CBattleUnit& u : battle.party) {
    const int l = u.SkillLevel(ABILITY_SUPPORT);
    if (l > support) support = l;
  }
  // With support 5 and power 100, a striking party unit deals 160, and a struck one takes 70.
  if (stageA) p = p + 0.1 * support * p + 2 * support;
  if (stageT) p = p - 0.06 * support * p;
}

int CHitResolver::Land() {
  double knock = battle.condition == CONDITION_GALE ? 3.0 : 1.0;
  const int q = battle.Roll(attacker, target);
  const char* format;
  // Guard is tested before critical, so a guarded hit is never critical, whatever the critical
  // chance.
  if (q >= guard) {
    p /= 2;
    knock /= 2;
    format = "Guard !\n%d";
  } else if (q < critical) {
    p *= 1.5;
    if (attacker) {
      // The attacker's time scale adds to the action level bonus and the target's counts three
      // times against it. At 2.0 against 1.0, e is 1 and the level is added twice; when e is 0 it
      // is added once.
      double e = (attacker->TimeScale() - 1) - 3 * (target->TimeScale() - 1);
      if (e < 0) e = 0;
      p += attacker->ActionLevel() * (e + 1);
    }
    knock *= 2;
    format = "Critical !\n%d";
  } else {
    format = "%d";
  }
  if (p > kMaxAmount) p = kMaxAmount;
  const int n = Trunc(p);
  std::snprintf(amountText, sizeof amountText, format, n);

  const int q2 = battle.Roll(attacker, target);
  if (target->SkillLevel(ABILITY_MACHINE) > 0) knock = 0;
  // Must be read before the damage is dealt; CountBonuses uses it to tell a kill in one blow.
  wasFull = target->GetHp() >= target->MaxHp();
  target->TakeDamage(n, 0, dx, knock, q2);
  return n;
}

void CHitResolver::CountBonuses(int n) {
  int8_t* bonus = battle.bonus;
  if (stageT && n > 0) bonus[BONUS_NO_DAMAGE] = 0;
  // The order matters: 999 is also a multiple of 111 but counts as capped. Repeated digits are
  // numbers such as 55 or 222.
  if (stageA) {
    if (n >= kMaxAmount)
      Bump(bonus[BONUS_CAPPED], 3);
    else if (n <= 0)
      Bump(bonus[BONUS_ZERO], 30);
    else if (n == 100)
      Bump(bonus[BONUS_HUNDRED], 3);
    else if ((n < 100 && n % 11 == 0) || (n > 100 && n % 111 == 0))
      Bump(bonus[BONUS_REPDIGIT], 3);
  }
  const bool enemyT = sT >= kStageSlots && sT < kStageSlots + kEnemyUnits;
  // Runs after Land has dealt the damage, so no hit points here means the enemy is down.
  if (enemyT && target->GetHp() <= 0) {
    if (action == ACTION_POISON) Bump(bonus[BONUS_POISON_KILL]);
    if (wasFull) Bump(bonus[BONUS_ONE_BLOW]);
    if (p <= 30.0) Bump(bonus[BONUS_WEAK_BLOW]);
    if (sA >= kStageSlots && sA < kStageSlots + kEnemyUnits) Bump(bonus[BONUS_ENEMY_KILL]);
  }
}

// v raises the stun text by 10 when the status text is already shown, so that the two don't
// overlap.
void CHitResolver::AfterEffects(int n) {
  const double drift = dx * p / 200;
  if (n > 0 && attacker) {
    int v = 0;
    const int wither = attacker->SkillLevel(ABILITY_WITHER);
    if (wither > 0) {
      // Each loss is 3 percent of the current value per level, cut to a whole number: 510 max HP
      // at level 4 loses 61.
      target->AddMaxHpBase(-Trunc(target->MaxHp() * wither * 0.03));
      target->AddAttackBase(-Trunc(target->Attack() * wither * 0.03));
      target->AddDefenseBase(-Trunc(target->Defense() * wither * 0.03));
      target->AddAccuracyBase(-Trunc(target->Accuracy() * wither * 0.03));
      target->AddEvasionBase(-Trunc(target->Evasion() * wither * 0.03));
      target->AddSpeedBase(-Trunc(target->Speed() * wither * 0.03));
      Label("Status Down!", -20 - v, drift);
      v += 10;
    }
    // Stunner 4 against steady 2 gives 10, and a weapon adds 10, so rolls of 0 to 19 stun.
    int chance = 5 * attacker->SkillLevel(ABILITY_STUNNER) - 5 * target->SkillLevel(ABILITY_STEADY);
    switch (kind) {
      case HIT_WEAPON: chance += 10; break;
      case HIT_TECHNIQUE: chance += 20; break;
      case HIT_MAGIC: chance += 30; break;
      default: break;
    }
    if (target->SkillLevel(ABILITY_MACHINE) > 0) chance = 0;
    if (battle.Roll(attacker, target) < chance) {
      // Remembered before ResetAction, as EndAction is called only for a unit that was acting. An
      // action still at step 0 costs half its gauge.
      const bool acting = target->GetAction() > 0;
      if (acting && target->GetStep() <= 0) target->AddGauge(-(ActionRecord(target->GetAction()).gaugeCost / 2));
      target->ResetAction();
      if (acting) battle.EndAction(target, false);
      Label("Stun !", -20 - v, drift);
    }
  }
  Label(amountText, 0, drift);
  HitSound(battle.state, 4 + element);
}

// The steps pass p along and must keep this order. The result is the damage dealt or the amount
// healed, 0 for a reflected hit or one without a target, and -1 for a miss or for ice that healed.
int CHitResolver::Run() {
  if (!target) return 0;
  if (kind == HIT_HEAL) return Heal();
  WeaponDefence();
  AttackerFrost();
  ElementFactor();
  Modifiers();
  if (!Evasion()) return -1;
  // A weapon hit reflected from a unit that was struck without an attacker has nobody to land on.
  if (!target) return 0;
  Magic();
  if (!target) return 0;
  if (!TargetFrost()) return -1;
  Support();
  const int n = Land();
  CountBonuses(n);
  AfterEffects(n);
  return reflected ? 0 : n;
}

// Each hit gets a resolver of its own, so swapped roles and changed chances end with it.
int CBattle::Hit(CBattleUnit* attacker, CBattleUnit* target, int action, double power, int kind, int element,
                 int strength) {
  return CHitResolver(*this, attacker, target, action, power, kind, element, strength).Run();
}
