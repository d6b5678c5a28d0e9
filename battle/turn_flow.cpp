// The phase machine, the start of a fight, the fight's per-tick tests, the turn
// end and the rest after the last enemy falls.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "battle/action_label.h"
#include "battle/battle.h"
#include "battle/hit_rules.h"
#include "battle/unit_levels.h"
#include "core/game_state.h"
#include "core/tables.h"

namespace {
// Steers a fight through its phases. BeginFight gives each unit on stage an action and a target,
// FightStep watches the clock and both sides on every tick, and EndTurn applies the closing
// effects and picks the next phase from who is left. RestStep then holds the victory back until
// the party has come to rest. The turn counter moves on only in EndTurn.
constexpr int kBloodCurseInterval = 120;
}  // namespace

// The new phase is stored before the handler runs, because BeginFight calls SetPhase again and
// leaves phase at PHASE_FIGHT. BuildMenu receives the phase that was left.
void CBattle::SetPhase(int p) {
  const int old = phase;
  phase = p;
  if (p <= 21)
    BuildMenu(old);
  else if (p == PHASE_BEGIN_FIGHT)
    BeginFight();
}

void CBattle::OpeningStep() {
  int music = 8;
  if (state->battleKind == 1)
    music = 16;
  else if (condition == CONDITION_BOSS_B)
    music = 24;
  state->PlayBgm(music);
  SetPhase(PHASE_PREPARATION);
}

void CBattle::BeginFight() {
  ticks = 0;
  SetPhase(PHASE_FIGHT);

  int k = 0;
  for (int s = 0; s < 3; ++s) {
    CBattleUnit* u = GetUnit(s);
    if (!u) continue;
    ++k;
    // A panicking member ignores the menu choice. The action comes first because ChooseTarget
    // reads the flags of the action just set.
    if (u->StatusTurns(STATUS_PANIC) > 0) {
      u->ChooseRandomAction();
      ChooseTarget(u, true, false, true, true);
    } else {
      u->SetAction(chosenAction[s], false);
      u->SetTarget(chosenTarget[s]);
      u->SetActionLevel(u->SkillLevel(chosenAction[s]));
    }
    if (u->SkillLevel(ABILITY_LONE_WOLF) > 0) {
      int living = 0;
      for (int t = 0; t < 3; ++t)
        if (GetUnit(t)) ++living;
      if (living <= 1) {
        u->AddStatus(STATUS_POWER_UP, 1.0);
        u->AddStatus(STATUS_GUARD_UP, 1.0);
      }
    }
    if (u->SkillLevel(ABILITY_RALLY) > 0) {
      for (int t = 0; t < 3; ++t)
        if (CBattleUnit* m = GetUnit(t)) m->AddStatus(STATUS_POWER_UP, 1.0);
    }
    // Action 0 is a rest: it earns half the unit's endurance as gauge, and the idle bonus counts
    // at most five of them.
    const bool rests = u->GetAction() == 0;
    if (rests) {
      u->AddGauge(u->Endurance() / 2);
      if (bonus[BONUS_IDLE] < 5) ++bonus[BONUS_IDLE];
    }
    u->SlowDown(rests);

    const int who = u->who;
    // who indexes the party list, which yields the character. These bonuses are only withdrawn
    // here: one male on stage in any turn ends BONUS_FEMALE_ONLY for the whole fight.
    const int character = who >= 0 && who < kPartySlots ? state->party[who] : -1;
    if (character >= 0 && character < kCharacterCount) {
      if (gCharacterTable[character].IsMale())
        bonus[BONUS_FEMALE_ONLY] = 0;
      else
        bonus[BONUS_MALE_ONLY] = 0;
      if (character == 0) bonus[BONUS_HERO_ABSENT] = 0;
    }
  }
  if (k > 1) bonus[BONUS_ALONE] = 0;

  for (int s = 3; s < 6; ++s) {
    CBattleUnit* u = GetUnit(s);
    if (!u) continue;
    int t;
    if (u->StatusTurns(STATUS_PANIC) > 0) {
      u->ChooseRandomAction();
      t = ChooseTarget(u, false, false, true, true);
    } else {
      // Both stay false when ChooseAiAction finds nothing affordable.
      bool single = false, all = false;
      u->ChooseAiAction(turn, &single, &all);
      t = ChooseTarget(u, false, false, single, all);
    }
    // Formation 6 redirects 40 % of the attacks on slots 1 and 2 to slot 0. Formation 7 redirects
    // 60 % of those on slot 2, shared evenly between slots 0 and 1.
    if (formation == 6) {
      if ((t == 1 || t == 2) && std::rand() % 100 < 40) u->SetTarget(0);
    } else if (formation == 7) {
      if (t == 2 && std::rand() % 100 < 60) u->SetTarget(std::rand() % 2);
    }
    const bool rests = u->GetAction() == 0;
    if (rests) u->AddGauge(u->Endurance() / 2);
    u->SlowDown(rests);
  }

  if (condition == CONDITION_GENERAL) {
    for (int s = 0; s < 6; ++s)
      if (CBattleUnit* u = GetUnit(s)) u->AddStatus(STATUS_SEAL, 9.0);
  }
  for (int s = SLOT_BENCH; s < SLOT_PARTY_UNIT; ++s) {
    CBattleUnit* u = GetUnit(s);
    if (!u) continue;
    u->AddGauge(u->Endurance());
    u->UpdateGaugeMode();
  }
  SetHighlight(-1);
  if (speed == 6) speed = 5;
  if (labels) labels->FreeList();
  labels = nullptr;
}

// Returns false only when time runs out; a turn ended by the tests below still returns true.
bool CBattle::FightStep() {
  detailUnit = nullptr;
  if (ticks >= kTicksPerTurn) {
    EndTurn();
    ShowLabel("Time Up!\n Turn End... ", "---", "---", 0, 320, 240, 0.0);
    bonus[BONUS_TIME_UP] = 1;
    return false;
  }
  // True on ticks 1, 121, 241 and so on. A level 3 curse then costs 10 - 3 = 7 as a fixed hit.
  const bool curseTick = ticks % kBloodCurseInterval == 1;
  int absent = 0, done = 0;
  for (int s = 0; s < 6; ++s) {
    // absent is counted for each side separately, done across all six slots. Three absent party
    // members end the turn before any enemy is looked at.
    if (s == 3) absent = 0;
    CBattleUnit* u = GetUnit(s);
    if (!u) {
      ++absent;
      ++done;
    } else {
      int levels[2];
      u->SkillLevels({ABILITY_BLOOD_CURSE, ABILITY_NO_PRESENCE}, levels);
      const int curse = levels[0];
      int presence = levels[1];
      if (curseTick && curse > 0) {
        Hit(nullptr, u, 0, 10 - curse, HIT_FIXED, 0, 0);
        presence = u->SkillLevel(ABILITY_NO_PRESENCE);  // the hit may have changed the unit's statuses
      }
      if (u->IsDone()) ++done;
      if (presence > 0) ++absent;
    }
    if (absent >= 3 || done >= 6) {
      EndTurn();
      break;
    }
  }
  return true;
}

void CBattle::EndTurn() {
  for (int s = 0; s < 6; ++s) {
    CBattleUnit* u = GetUnit(s);
    if (!u) continue;
    u->SetAction(0, false);
    const int regen = u->SkillLevel(ABILITY_REGENERATE);
    // Healing comes before the damage below, so what it restores can help a unit survive poison.
    // At 300 max HP the waterfall heals 30, poison takes 150 and frost starts from its cap of 30.
    if (regen > 0) Hit(u, u, -1, static_cast<int>(u->MaxHp() * 0.03 * regen), HIT_HEAL, 0, 0);
    if (condition == CONDITION_WATERFALL) Hit(nullptr, u, 0, std::min(u->MaxHp() * 0.1, 50.0), HIT_HEAL, 0, 0);
    if (u->StatusTurns(STATUS_POISON) > 0)
      Hit(nullptr, u, ACTION_POISON, std::min(u->MaxHp() * 0.5, 200.0), HIT_FIXED, 0, 0);
    if (condition == CONDITION_FROST)
      Hit(nullptr, u, 0, std::min(u->MaxHp() * 0.2, 30.0), HIT_FIXED, ELEMENT_ICE, 10);
    if (condition == CONDITION_SUNSHINE)
      Hit(nullptr, u, 0, std::min(u->MaxHp() * 0.2, 30.0), HIT_FIXED, ELEMENT_FIRE, 10);
    if (u->StatusTurns(STATUS_ROT) > 0) {
      // Takes 30 % of max HP, at most 500: 1000 loses 300, 2000 loses 500. The loss goes into the
      // base value, not into current HP.
      const int n = std::min(static_cast<int>(u->MaxHp() * 0.3), 500);
      char text[32], name[32];
      std::snprintf(text, sizeof text, "MaxHP -%d", n);
      u->GetName(name);
      ShowLabel(text, "---", name, ACTION_ROT, u->GetX() + 32, u->GetY(), 0.0);
      u->AddMaxHpBase(-n);
    }
    const int my = std::rand() % 320;
    const int mx = s < 3 ? std::rand() % 576 : 320 + std::rand() % 256;
    u->SetMoveTarget(mx, my);
    const int cure = u->SkillLevel(ABILITY_AUTO_CURE);
    // The roll is made even at level 0; CureStatuses runs only if it succeeds, and the label
    // appears only if something was cured.
    if (Roll(u, nullptr) < 10 * cure && u->CureStatuses()) {
      char name[32];
      u->GetName(name);
      ShowLabel("Cure!", name, name, ACTION_TREATMENT, u->GetX() + 32, u->GetY(), 0.0);
    }
    u->EndTurn();
  }
  for (int s = 3; s < 6; ++s) {
    CBattleUnit* u = GetUnit(s);
    if (!u) continue;
    u->AddGauge(u->Endurance());
    u->UpdateGaugeMode();
  }

  // Counted after the closing effects, so units felled by poison or frost are included. The
  // enemies are tested first: when both sides are gone, the fight counts as won.
  int absentParty = 0, absentEnemy = 0;
  for (int s = 0; s < 6; ++s) {
    CBattleUnit* u = GetUnit(s);
    const bool absent = !u || u->SkillLevel(ABILITY_NO_PRESENCE) > 0;
    if (absent) ++(s < 3 ? absentParty : absentEnemy);
  }
  if (absentEnemy >= 3) {
    state->PlayBgm(0);
    SetPhase(PHASE_ENEMIES_DOWN);
  } else if (absentParty >= 3) {
    SetPhase(PHASE_LINEUP);
  } else {
    SetPhase(PHASE_TURN_MENU);
  }
  // Raised after SetPhase, so a menu built there still sees the number of the turn just finished.
  ++turn;
}

void CBattle::RestStep() {
  for (int s = 0; s < 3; ++s) {
    CBattleUnit* u = GetUnit(s);
    // Empty slots do not hold the victory back; one member still acting or moving does.
    if (u && !(u->IsDone() && u->IsIdle() && u->IsStopped())) return;
  }
  state->PlayBgm(state->resumeBgm);
  for (int s = 0; s < 3; ++s)
    if (CBattleUnit* u = GetUnit(s)) u->SetPose(POSE_VICTORY);
  phase = PHASE_VICTORY;
}
