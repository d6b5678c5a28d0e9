// The special actions: revivals, the draining wave and bite, robbery, vanishing,
// the speed thread, the gauge charge, the rot cloud, splitting, the glare, the
// bench strike, the death touch and the turn-scaled blast.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "battle/action_steps.h"
#include "battle/battle.h"
#include "battle/battle_effect.h"
#include "battle/battle_unit.h"
#include "battle/hit_rules.h"
#include "core/game_state.h"

namespace {

enum : int {
  ACTION_DRAIN_WAVE = 78,
  ACTION_ROB = 80,
  ACTION_VANISH = 84,
  ACTION_DRAIN_BLOOD = 85,
  ACTION_SLOW_TARGET = 88,
  ACTION_CHARGE_UP = 89,
  ACTION_ROT_CLOUD = 90,
  ACTION_RESURRECTION = 93,
  ACTION_GLARE = 95,
  ACTION_DEATH_TOUCH = 98,
  ACTION_TURN_SCALED_BLAST = 99,
};

constexpr int kWaveEnd = 256;
constexpr int kWaveBandColour = 0xFFFFE0;  // pale yellow
constexpr int kGlareWave = 16;             // steps between the glare's waves
constexpr double kGlarePower = 1.2;

// The opposite side's living units: the stage when the target slot names the
// enemies (7), else the enemies.
int OtherSide(CBattle& b, int targetSlot, CBattleUnit* out[3]) {
  return LivingSide(b, targetSlot == SLOT_ENEMY_SIDE ? SLOT_PARTY_SIDE : SLOT_ENEMY_SIDE, out);
}

// One piece of the draining wave's shower, drifting across the screen from the
// edge the actor faces away from.
void WaveParticle(CBattle& b, CBattleUnit* actor) {
  const int d = actor->GetDir();
  const int k = std::rand() % 32 + 2;
  const int x = (d <= 2 ? 640 : -48) + static_cast<int>(b.scrollX);
  const int q = std::rand() % 4;
  const double vy = (std::rand() % 100) * 0.001 * k;
  const double vx = ((std::rand() % 100) * 0.0005 + 0.1) * k * (d - 2);
  const int y = std::rand() % 400 - 200;
  b.SpawnEffect(SPRITE_DEBRIS, x, y, vx, vy, EFFECT_SPIN, q + 4 * k);
}

}  // namespace

void CBattle::ActReviveAlly(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    PlayBattleSound(*this, 11);
    CBattleUnit* t = GetUnit(actor->TargetSlot());
    if (t && t->MaxHp() > 0) {
      const int n = actor->ActionLevel() - 5;
      if (n <= 0 || t->GetHp() > 0) {
        LabelOn(actor, t, ACTION_REVIVE_ALLY, "Miss!", 0, 0.0);
      } else {
        EffectOn(SPRITE_HEAL, t);
        t->Revive(t->MaxHp() * n / 10);
        LabelOn(actor, t, ACTION_REVIVE_ALLY, "Resurrect!", 0, 0.0);
      }
    }
  }
  if (step == 128) EndAction(actor, false);
}

// Technique hits on the target's side; what they dealt is shared out as healing
// on the other side. A miss counts as -1.
void CBattle::ActDrainWave(int step, CBattleUnit* actor) {
  if (step % 2 == 0 && step <= kWaveEnd) WaveParticle(*this, actor);
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    const int L = actor->ActionLevel();
    CBattleUnit* hit[3];
    const int nHit = LivingSide(*this, actor->TargetSlot(), hit);
    int total = 0;
    for (int i = 0; i < nHit; ++i) total += Hit(actor, hit[i], ACTION_DRAIN_WAVE, 3 * L * L, HIT_TECHNIQUE, 0, 0);
    CBattleUnit* healed[3];
    const int nHealed = OtherSide(*this, actor->TargetSlot(), healed);
    for (int i = 0; i < nHealed; ++i) Hit(actor, healed[i], ACTION_DRAIN_WAVE, total / nHealed, HIT_HEAL, 0, 0);
    PlayBattleSound(*this, 9);
    SpawnEffect(SPRITE_NONE, 0, actor->GetY() + 32, 0.0, 0.0, EFFECT_BAND, kWaveBandColour);
  }
  if (step == kWaveEnd) EndAction(actor, false);
}

// Takes L / 50 of the party's money, less a tenth for each level of ability 198 on
// the stage. Money at 0 or below has nothing to take.
void CBattle::ActRob(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, true);
    if (CBattleUnit* t = GetUnit(actor->TargetSlot())) {
      const int64_t money = state ? state->money : 0;
      int64_t amount = money > 0 ? int64_t(actor->ActionLevel()) * money / 50 : 0;
      int guard = 0;
      for (int s = 0; s < kStageSlots; ++s)
        if (CBattleUnit* u = GetUnit(s)) guard = std::max(guard, u->SkillLevel(ABILITY_PURSE_GUARD));
      amount = (10 - guard) * amount / 10;
      amount = std::clamp<int64_t>(amount, 0, std::max<int64_t>(money, 0));
      if (state) state->money -= static_cast<int>(amount);
      char text[48];
      std::snprintf(text, sizeof text, "Robbed!\n %d MS ", static_cast<int>(amount));
      LabelOn(actor, t, ACTION_ROB, text, 0, 0.0);
    }
  }
  if (step == 128) EndAction(actor, false);
}

// Leaves the battle at once: no payment and no end step.
void CBattle::ActVanish(int step, CBattleUnit* actor) {
  LabelOn(actor, actor, ACTION_VANISH, "Vanish...", 0, 0.0);
  actor->Die();
}

// A technique hit that grows with the actor's wounds; the actor heals what it dealt.
void CBattle::ActDrainBlood(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, -1, 0, true);
    const int L = actor->ActionLevel();
    const int wounds = actor->MaxHp() - actor->GetHp();
    const double power = L + wounds * 0.1 * L;
    const int e = Hit(actor, GetUnit(actor->TargetSlot()), ACTION_DRAIN_BLOOD, power, HIT_TECHNIQUE, 0, 0);
    if (e != 0) Hit(actor, actor, ACTION_DRAIN_BLOOD, e, HIT_HEAL, 0, 0);
  }
  if (step == 128) EndAction(actor, false);
}

void CBattle::ActSlowTarget(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, true);
    if (CBattleUnit* t = GetUnit(actor->TargetSlot())) {
      const int change = -10 * actor->ActionLevel();
      t->AddSpeedBase(change);
      PlayBattleSound(*this, 1);
      char text[32];
      std::snprintf(text, sizeof text, "Speed %d", change);
      LabelOn(actor, t, ACTION_SLOW_TARGET, text, 30, 0.0);
    }
  }
  if (step == 128) EndAction(actor, false);
}

// The label shows the gain asked for, before Fatigue halves it or the top clamps it.
void CBattle::ActChargeUp(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, true);
    const int gain = 10 * actor->ActionLevel();
    actor->AddGauge(gain);
    PlayBattleSound(*this, 12);
    char text[32];
    std::snprintf(text, sizeof text, "AP +%d％ !", gain);
    LabelOn(actor, actor, ACTION_CHARGE_UP, text, 30, 0.0);
  }
  if (step == 256) EndAction(actor, false);
}

void CBattle::ActRotCloud(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    const int cut = 5 * actor->ActionLevel();
    CBattleUnit* units[3];
    const int n = LivingSide(*this, actor->TargetSlot(), units);
    for (int i = 0; i < n; ++i) {
      EffectOn(SPRITE_STATUS + STATUS_ROT, units[i]);
      PlayBattleSound(*this, 1);
      char text[32];
      std::snprintf(text, sizeof text, "MaxHP -%d", cut);
      LabelOn(actor, units[i], ACTION_ROT_CLOUD, text, 0, 0.0);
      units[i]->AddMaxHpBase(-cut);
    }
  }
  if (step == 128) EndAction(actor, false);
}

// A copy of the actor takes the first free enemy slot. The fallen enemy that held it
// writes what was learned about it to its file first; a copy of a party member
// is set up from the party but never changes it (see the hit rules' weapon break).
void CBattle::ActSplit(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, -1, 0, false);
    for (int i = 0; i < kEnemyUnits; ++i) {
      if (GetUnit(kStageSlots + i)) continue;
      CBattleUnit& copy = enemies[i];
      copy.SaveEnemyRecord();
      copy.Setup(actor->who, state, condition, formation);
      copy.LoadSprites(actor->who, state);
      copy.SetPosition(actor->GetX() + 10, actor->GetY());
      copy.SetHp(actor->GetHp() * actor->ActionLevel() / 10);
      break;
    }
  }
  if (step == 128) EndAction(actor, false);
}

// Every fallen enemy unit with a record rises again, whichever side casts it.
void CBattle::ActResurrection(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    PlayBattleSound(*this, 11);
    for (CBattleUnit& e : enemies) {
      if (e.MaxHp() <= 0) continue;
      if (e.GetHp() <= 0) {
        EffectOn(SPRITE_HEAL, &e);
        e.Revive(e.MaxHp() * actor->ActionLevel() / 10);
        LabelOn(actor, &e, ACTION_RESURRECTION, "Resurrect!", 0, 0.0);
      } else {
        LabelOn(actor, &e, ACTION_RESURRECTION, "Miss!", 0, 0.0);
      }
    }
  }
  if (step == 128) EndAction(actor, false);
}

// max(L, 1) waves of weak technique hits on the side, 16 steps apart.
void CBattle::ActGlare(int step, CBattleUnit* actor) {
  if (step == 1) BeginAction(actor, POSE_CAST, 0, true);
  const int r = step % kGlareWave;
  if (r == 1) {
    CBattleUnit* units[3];
    const int n = LivingSide(*this, actor->TargetSlot(), units);
    for (int i = 0; i < n; ++i) Hit(actor, units[i], ACTION_GLARE, kGlarePower, HIT_TECHNIQUE, 0, 0);
  } else if (r == kGlareWave - 1 && step / kGlareWave >= actor->ActionLevel() - 1) {
    EndAction(actor, false);
  }
}

// Every living bench member falls.
void CBattle::ActBenchStrike(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    for (int i = 0; i < kBenchSlots; ++i)
      if (CBattleUnit* u = GetUnit(SLOT_BENCH)) u->Die();
    PlayBattleSound(*this, 1);
  }
  if (step == 128) EndAction(actor, false);
}

// Kills on a roll below L squared, else strikes as a plain attack.
void CBattle::ActDeathTouch(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_STRIKE, 0, true);
    if (CBattleUnit* t = GetUnit(actor->TargetSlot())) {
      const int L = actor->ActionLevel();
      if (Roll(actor, t) < L * L) {
        t->Die();
        LabelOn(actor, t, ACTION_DEATH_TOUCH, "Death...", 20, 0.0);
      } else {
        Hit(actor, t, ACTION_DEATH_TOUCH, actor->Attack(), HIT_WEAPON, 0, 0);
      }
    }
  }
  if (step == 32) actor->SetPose(POSE_FOLLOW);
  if (step == 128) EndAction(actor, false);
}

// Technique hits whose power grows with the turn number.
void CBattle::ActTurnScaledBlast(int step, CBattleUnit* actor) {
  if (step == 1) {
    BeginAction(actor, POSE_CAST, 0, false);
    CBattleUnit* units[3];
    const int n = LivingSide(*this, actor->TargetSlot(), units);
    for (int i = 0; i < n; ++i) {
      EffectOn(SPRITE_BLAST, units[i]);
      Hit(actor, units[i], ACTION_TURN_SCALED_BLAST, actor->ActionLevel() * turn, HIT_TECHNIQUE, 0, 0);
    }
  }
  if (step == 128) EndAction(actor, false);
}
