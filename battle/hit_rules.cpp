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

constexpr int kNoSlot = 100;            // attacker or target that stands in no combat slot
constexpr int kMaxAmount = 999;         // cap of one hit's damage or healing
constexpr int kBrittleWeaponIndex = 313;  // ItemIndex of the weapon that can break
constexpr int kBrittleWeaponRow = kBrittleWeaponIndex - 256;
constexpr int kPoisonAction = 45;

// Abilities read by the rules.
constexpr int kAbFrost = 137;
constexpr int kAbMachine = 140;
constexpr int kAbPierce = 179;
constexpr int kAbStunner = 180;
constexpr int kAbSorcery = 181;
constexpr int kAbResistBreaker = 182;
constexpr int kAbResistBase = 156;   // + element
constexpr int kAbWeakBase = 162;     // + element
constexpr int kAbCounter = 191;
constexpr int kAbMirror = 192;
constexpr int kAbSteady = 193;
constexpr int kAbBrittle = 197;
constexpr int kAbFury = 199;
constexpr int kAbSupport = 205;
constexpr int kAbWither = 209;
constexpr int kAbArmour = 212;

constexpr int kWeaponPartySlots = 8;

void Bump(int8_t& counter, int cap) {
  if (counter < cap) counter = static_cast<int8_t>(counter + 1);
}

void Bump(int8_t& counter) { counter = static_cast<int8_t>(counter + 1); }

int Trunc(double v) { return static_cast<int>(v); }

void HitSound(CGameState* state, int n) {
  if (state) state->PlaySe(n);
}

// The brittle weapon breaks in the attacker's hands.
void BreakWeapon(CBattle& battle, CBattleUnit* attacker, int action) {
  CGameState* state = battle.state;
  // The party's copy of the weapon goes only when a party unit wielded it.
  if (state && attacker->who >= 0 && attacker->who < kWeaponPartySlots) {
    int& owned = state->owned[kBrittleWeaponIndex];
    if (owned > 0) owned -= 1;
    state->partyWeapon[attacker->who] = 255;
  }
  const int32_t* mod = gWeaponTable[kBrittleWeaponRow].mod;
  attacker->AddMaxHpBase(-mod[MOD_HP]);
  attacker->AddAttackBase(-mod[MOD_ATTACK]);
  attacker->AddDefenseBase(-mod[MOD_DEFENSE]);
  attacker->AddAccuracyBase(-mod[MOD_ACCURACY]);
  attacker->AddEvasionBase(-mod[MOD_EVASION]);
  attacker->AddSpeedBase(-mod[MOD_SPEED]);
  attacker->AddEnduranceBase(-mod[MOD_ENDURANCE]);
  attacker->SetSkill(kAbBrittle, 0);
  char name[32];
  attacker->GetName(name);
  battle.ShowLabel("Weapon was\nbroken...", name, "---", action, attacker->GetX() + 32, attacker->GetY(), 0.0);
}

// The party's formation raises or lowers the power by who strikes and who is struck.
void ApplyFormation(int formation, int sA, int sT, int kind, double& p) {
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

void SetBattleDrawSource(BattleDrawFn source) { gDrawSource = source; }

int BattleDraw() { return gDrawSource ? gDrawSource() : std::rand() % 1000; }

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


int CBattle::Hit(CBattleUnit* attacker, CBattleUnit* target, int action, double power, int kind, int element,
                 int strength) {
  if (!target) return 0;

  int sA = attacker ? SlotOfUnit(attacker) : kNoSlot;
  int sT = SlotOfUnit(target);
  if (sA < 0) sA = kNoSlot;
  if (sT < 0) sT = kNoSlot;
  const bool stageA = sA < 3;
  const bool stageT = sT < 3;

  char actorName[32] = "---";
  char targetName[32];
  if (attacker) attacker->GetName(actorName);
  target->GetName(targetName);

  int dx;
  if (attacker)
    dx = attacker->GetDir() - 2;
  else
    dx = target->GetDir() <= 1 ? 1 : -1;

  int critical = 5;
  int guard = 95;
  if (attacker && Trunc(5 * attacker->TimeScale()) > 5) critical = Trunc(5 * attacker->TimeScale());

  double p = power < 0 ? 0 : power;
  char text[64];

  if (kind == HIT_HEAL) {
    if (p > kMaxAmount) p = kMaxAmount;
    target->TakeDamage(Trunc(-p), 0, dx, 0, 0);
    std::snprintf(text, sizeof text, "Heal %d", Trunc(p));
    ShowLabel(text, actorName, targetName, action, target->GetX() + 32, target->GetY(), 0.0);
    HitSound(state, 11);
    if (stageA) bonus[19] = 0;
    return Trunc(p);
  }

  if (kind == HIT_WEAPON) {
    int d = 0;
    if (attacker) d = attacker->SkillLevel(kAbPierce) - target->SkillLevel(kAbArmour);
    p = p - target->Defense() * (0.1 + 0.09 * (10 - d));
    if (p < 0) p = 0;
    if (attacker) {
      const int L = attacker->SkillLevel(kAbBrittle);
      if (L > 0 && Roll(attacker, nullptr) >= 100 - 3 * (10 - L)) BreakWeapon(*this, attacker, action);
    }
    if (stageA) bonus[16] = 0;
  }

  if (attacker && attacker->SkillLevel(kAbFrost) > 0) {
    if (element == ELEMENT_NONE) {
      element = ELEMENT_ICE;
      strength = 10;
    } else if (element == ELEMENT_ICE) {
      p *= 1.2;
    }
  }

  if (element >= 1) {
    int f = 100;
    const int resist = target->SkillLevel(kAbResistBase + element);
    const int breaker = attacker ? attacker->SkillLevel(kAbResistBreaker) : 0;
    if (resist >= breaker) f -= resist * strength;
    const int weak = target->SkillLevel(kAbWeakBase + element);
    if (weak > 0) f += (11 - weak) * strength;
    p = f * p / 100;
    if (p < 0) p = 0;
    if (f >= 110) {
      if (stageA) Bump(bonus[12], 10);
      if (stageT) Bump(bonus[14], 10);
    } else if (f <= 90) {
      if (stageA) Bump(bonus[13], 10);
      if (stageT) Bump(bonus[15], 10);
    }
  }

  if (attacker && attacker->StatusTurns(STATUS_POWER_UP) > 0) p *= 1.3;
  if (target->StatusTurns(STATUS_GUARD_UP) > 0) p *= 0.7;
  if (attacker && attacker->GaugeMode() > 0) p *= 2;

  ApplyFormation(formation, sA, sT, kind, p);

  p = (550 - Roll(attacker, target)) * p / 500;
  if (target->StatusTurns(STATUS_DIVE) > 0) p = 0;
  p = (1 + 0.1 * (target->SkillLevel(kAbFury) + (attacker ? attacker->SkillLevel(kAbFury) : 0))) * p;

  bool reflected = false;
  auto swapRoles = [&]() {
    CBattleUnit* t = attacker;
    attacker = target;
    target = t;
    std::snprintf(actorName, sizeof actorName, "---");
    if (attacker) attacker->GetName(actorName);
    if (target) target->GetName(targetName);
    reflected = true;
  };

  if (target->StatusTurns(STATUS_SLEEP) > 0) {
    critical = 100;
    guard = 100;
  } else if (kind == HIT_WEAPON || kind == HIT_TECHNIQUE) {
    int h = (attacker ? attacker->Accuracy() : 0) - target->Evasion();
    if (condition == 4) h -= 30;
    if (h > 100) {
      critical += (h - 100) / 10;
      h = 100;
    }
    if (h < 5) h = 5;
    if (Roll(attacker, target) > h) {
      target->TakeDamage(0, 1, dx, 0, 0);
      const int counter = target->SkillLevel(kAbCounter);
      if (Roll(attacker, target) > (10 - counter) * 10 && kind == HIT_WEAPON) {
        ShowLabel("Reflect!", actorName, targetName, action, target->GetX() + 32, target->GetY(), 0.0);
        dx = -dx;
        swapRoles();
      } else {
        HitSound(state, 7);
        ShowLabel("Miss!", actorName, targetName, action, target->GetX() + 32, target->GetY(), 0.0);
        return -1;
      }
    }
  }
  // A weapon hit reflected from a unit that was struck without an attacker has nobody to land on.
  if (!target) return 0;

  if (kind == HIT_MAGIC) {
    if (stageA) bonus[17] = 0;
    if (attacker) {
      p *= 1 + 0.03 * attacker->SkillLevel(kAbSorcery);
      if (attacker->StatusTurns(STATUS_CHARGE) > 0) p *= 1.5;
    }
    if (condition == 7) p *= 1.3;
    const int mirror = target->SkillLevel(kAbMirror);
    if (Roll(attacker, target) > (10 - mirror) * 8 + 20) {
      target->TakeDamage(0, 1, dx, 0, 0);
      dx = -dx;
      ShowLabel("Reflect!", actorName, targetName, action, target->GetX() + 32, target->GetY(), 0.0);
      swapRoles();
      if (!target) return 0;
    }
  }

  if (target->SkillLevel(kAbFrost) > 0) {
    if (element == ELEMENT_FIRE) {
      p *= 1.5;
    } else if (element == ELEMENT_ICE) {
      Hit(attacker, target, action, p, HIT_HEAL, 0, 0);
      return -1;
    }
  }

  if (target->StatusTurns(STATUS_GUARD) > 0) guard = 0;

  int support = 0;
  for (CBattleUnit& u : party) {
    const int l = u.SkillLevel(kAbSupport);
    if (l > support) support = l;
  }
  if (stageA) p = p + 0.1 * support * p + 2 * support;
  if (stageT) p = p - 0.06 * support * p;

  double knock = condition == 9 ? 3.0 : 1.0;

  const int q = Roll(attacker, target);
  const char* format;
  if (q >= guard) {
    p /= 2;
    knock /= 2;
    format = "Guard !\n%d";
  } else if (q < critical) {
    p *= 1.5;
    if (attacker) {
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
  std::snprintf(text, sizeof text, format, n);

  const int q2 = Roll(attacker, target);
  if (target->SkillLevel(kAbMachine) > 0) knock = 0;
  const bool wasFull = target->GetHp() >= target->MaxHp();
  target->TakeDamage(n, 0, dx, knock, q2);

  if (stageT && n > 0) bonus[1] = 0;
  if (stageA) {
    if (n >= 999)
      Bump(bonus[30], 3);
    else if (n <= 0)
      Bump(bonus[31], 30);
    else if (n == 100)
      Bump(bonus[29], 3);
    else if ((n < 100 && n % 11 == 0) || (n > 100 && n % 111 == 0))
      Bump(bonus[28], 3);
  }
  if (sT >= 3 && sT <= 5 && target->GetHp() <= 0) {
    if (action == kPoisonAction) Bump(bonus[32]);
    if (wasFull) Bump(bonus[33]);
    if (p <= 30.0) Bump(bonus[34]);
    if (sA >= 3 && sA <= 5) Bump(bonus[35]);
  }

  const double drift = dx * p / 200;
  if (n > 0 && attacker) {
    int v = 0;
    const int wither = attacker->SkillLevel(kAbWither);
    if (wither > 0) {
      target->AddMaxHpBase(-Trunc(target->MaxHp() * wither * 0.03));
      target->AddAttackBase(-Trunc(target->Attack() * wither * 0.03));
      target->AddDefenseBase(-Trunc(target->Defense() * wither * 0.03));
      target->AddAccuracyBase(-Trunc(target->Accuracy() * wither * 0.03));
      target->AddEvasionBase(-Trunc(target->Evasion() * wither * 0.03));
      target->AddSpeedBase(-Trunc(target->Speed() * wither * 0.03));
      ShowLabel("Status Down!", actorName, targetName, action, target->GetX() + 32, target->GetY() - 20 - v,
                drift);
      v += 10;
    }
    int chance = 5 * attacker->SkillLevel(kAbStunner) - 5 * target->SkillLevel(kAbSteady);
    switch (kind) {
      case HIT_WEAPON: chance += 10; break;
      case HIT_TECHNIQUE: chance += 20; break;
      case HIT_MAGIC: chance += 30; break;
      default: break;
    }
    if (target->SkillLevel(kAbMachine) > 0) chance = 0;
    if (Roll(attacker, target) < chance) {
      const bool acting = target->GetAction() > 0;
      if (acting && target->GetStep() <= 0) target->AddGauge(-(ActionRecord(target->GetAction()).gaugeCost / 2));
      target->ResetAction();
      if (acting) EndAction(target, false);
      ShowLabel("Stun !", actorName, targetName, action, target->GetX() + 32, target->GetY() - 20 - v, drift);
    }
  }

  ShowLabel(text, actorName, targetName, action, target->GetX() + 32, target->GetY(), drift);
  HitSound(state, 4 + element);
  return reflected ? 0 : n;
}
