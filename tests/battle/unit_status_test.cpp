// Timed statuses: the turns a status takes under resistance and frailty, slots,
// the count-down at the end of a turn, what damage and cures end, the effects that
// live in the unit, and the shown status icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "battle/battle_unit.h"
#include "tests/battle/unit_fixture.h"

namespace {

using unittest::MakeBare;
using unittest::PutStatus;

// The rows fit half a turn lost per resistance level, then the frailty's factor, then the fraction
// dropped. Poison for 3.0 with 170 at level 4 gives 3.0 - 2.0 = 1; panic for 4.0 with 172 at level
// 2 has 3.0 left, which 178 at level 6 lifts to 4.
TEST(UnitStatus, TurnsGiven) {
  struct Case {
    const char* what;
    int kind;
    double turns;
    std::vector<std::pair<int, int>> abilities;
    int before;  // turns the unit already has of the kind, -1 none
    // What AddStatus returns and what StatusTurns then reads. They part in the guard row: 14 turns
    // are returned, but the read stops at 10.
    int result, after;
  } cases[] = {
      {"plain", STATUS_POISON, 3.0, {}, -1, 3, 3},
      {"whole turns only", STATUS_POISON, 3.9, {}, -1, 3, 3},
      {"resisted by 170", STATUS_POISON, 3.0, {{170, 4}}, -1, 1, 1},
      {"resisted to nothing", STATUS_SLEEP, 2.0, {{169, 4}}, -1, 0, 0},
      {"resisted below nothing", STATUS_SLEEP, 1.0, {{169, 10}}, -1, 0, 0},
      {"rot resisted by 175", STATUS_ROT, 2.0, {{175, 2}}, -1, 1, 1},
      {"frailty 178 at 1 doubles", STATUS_POISON, 3.0, {{178, 1}}, -1, 6, 6},
      {"frailty 178 at 10", STATUS_ROT, 3.0, {{178, 10}}, -1, 3, 3},
      {"resisted, then frailty", STATUS_PANIC, 4.0, {{172, 2}, {178, 6}}, -1, 4, 4},
      {"buffs have no resistance", STATUS_POWER_UP, 3.0, {{177, 10}}, -1, 3, 3},
      {"longer count stays", STATUS_POISON, 3.0, {}, 5, 5, 5},
      {"shorter count grows", STATUS_SEAL, 4.0, {}, 2, 4, 4},
      {"shown at most 10", STATUS_GUARD, 14.0, {}, -1, 14, 10},
      {"negative turns", STATUS_DIVE, -2.0, {}, -1, 0, 0},
  };
  for (const Case& c : cases) {
    CBattleUnit u;
    MakeBare(u);
    for (auto [id, level] : c.abilities) u.SetSkill(id, level);
    if (c.before >= 0) PutStatus(u, c.kind, c.before);
    // The return value is the count the unit ends up with, not the turns added: giving 3 to a unit
    // that holds 5 returns 5.
    EXPECT_EQ(u.AddStatus(c.kind, c.turns), c.result) << c.what;
    EXPECT_EQ(u.StatusTurns(c.kind), c.after) << c.what;
  }
}

// The kind is looked for in all six slots at once: the first slot holding it
// counts, whatever the slots around it hold.
TEST(UnitStatus, TurnsAreReadFromTheFirstSlotHoldingTheKind) {
  struct Case {
    const char* what;
    // A kind of -1 marks an empty slot. Several rows put kinds that differ in a single bit side by
    // side, such as 4 and 5 or -1 and 127, so a comparison that mixes up neighbouring bytes gives
    // a wrong count. Kind 256 cut down to a byte would be 0 and wrongly find the 5 turns.
    int8_t kinds[kUnitStatusSlots], turns[kUnitStatusSlots];
    int kind, expected;
  } cases[] = {
      {"no slot holds it", {-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}, STATUS_SLEEP, 0},
      {"kind 0 in none of six full slots", {1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1}, STATUS_SLEEP, 0},
      {"kind 0 in the last slot", {1, 2, 3, 4, 5, 0}, {1, 1, 1, 1, 1, 7}, STATUS_SLEEP, 7},
      {"the first of two slots", {3, -1, 3, -1, -1, -1}, {2, -1, 9, -1, -1, -1}, 3, 2},
      {"a neighbour one apart", {4, 5, -1, -1, -1, -1}, {6, 1, -1, -1, -1, -1}, 5, 1},
      {"kind 1 above a kind 0", {0, 1, -1, -1, -1, -1}, {2, 8, -1, -1, -1, -1}, 1, 8},
      {"a kind with the high bit", {-1, 31, 127, -1, -1, -1}, {-1, 3, 4, -1, -1, -1}, 127, 4},
      {"past ten shows ten", {12, -1, -1, -1, -1, -1}, {14, -1, -1, -1, -1, -1}, 12, 10},
      {"held with no turns", {2, -1, -1, -1, -1, -1}, {-3, -1, -1, -1, -1, -1}, 2, 0},
      {"a kind no byte holds", {0, 0, 0, 0, 0, 0}, {5, 5, 5, 5, 5, 5}, 256, 0},
  };
  for (const Case& c : cases) {
    CBattleUnit u;
    MakeBare(u);
    // The slots are written directly because AddStatus would not build these layouts: it reuses
    // the slot of a held kind and gives no negative turns.
    std::copy(std::begin(c.kinds), std::end(c.kinds), u.statusKinds);
    std::copy(std::begin(c.turns), std::end(c.turns), u.statusTurns);
    EXPECT_EQ(u.StatusTurns(c.kind), c.expected) << c.what;
  }
}

TEST(UnitStatus, SlotsTakenAndRefused) {
  CBattleUnit u;
  MakeBare(u);
  // A status resisted to a fraction holds its slot with 0 turns until the turn ends.
  u.SetSkill(169, 5);
  // Level 5 takes 2.5 of the 3.0 turns; the 0.5 left counts as no whole turn, yet the slot is
  // taken.
  EXPECT_EQ(u.AddStatus(STATUS_SLEEP, 3.0), 0);
  EXPECT_EQ(u.StatusIdAt(0), STATUS_SLEEP);
  EXPECT_EQ(u.StatusTurnsAt(0), 0);
  // Poison goes to slot 1 because the sleep with 0 turns still occupies slot 0.
  EXPECT_EQ(u.AddStatus(STATUS_POISON, 2.0), 2);
  EXPECT_EQ(u.StatusIdAt(1), STATUS_POISON);
  // The freed slot 0 stays empty: poison is counted down in slot 1 and does not move up.
  u.EndTurn();
  EXPECT_EQ(u.StatusIdAt(0), -1);
  EXPECT_EQ(u.StatusTurnsAt(1), 1);

  // Six slots: a seventh kind finds none and changes nothing.
  MakeBare(u);
  const int kinds[] = {STATUS_POISON, STATUS_SEAL, STATUS_PANIC, STATUS_OVERWORK, STATUS_ROT,
                       STATUS_INK};
  for (int k : kinds) EXPECT_EQ(u.AddStatus(k, 3.0), 3);
  // An odd level shows the rounding: half of 7 goes up to 4.
  u.SetActionLevel(7);
  EXPECT_EQ(u.AddStatus(STATUS_PARALYSIS, 3.0), 0);
  EXPECT_EQ(u.StatusTurns(STATUS_PARALYSIS), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(u.StatusIdAt(i), kinds[i]) << i;
  // The action level is halved all the same.
  EXPECT_EQ(u.ActionLevel(), 4);
  EXPECT_EQ(u.AddStatus(STATUS_SEAL, 5.0), 5);  // a held kind still takes its slot

  // Numbers that are no status kind are refused with 0, even below zero.
  EXPECT_EQ(u.AddStatus(-1, 3.0), 0);
  EXPECT_EQ(u.AddStatus(40, 3.0), 0);
  // All six slots are full here, so these -1 results come from the position being out of range,
  // not from an empty slot.
  EXPECT_EQ(u.StatusIdAt(6), -1);
  EXPECT_EQ(u.StatusTurnsAt(-1), -1);
}

// Paralysis halves the action level, rounding up, and Skill Up doubles it to at most 10. This
// differs from SkillLevel, where Skill Up adds 3.
TEST(UnitStatus, ActionLevelChanges) {
  struct Case {
    int kind;
    double turns;
    int level, after;
  } cases[] = {
      {STATUS_PARALYSIS, 2.0, 7, 4},  {STATUS_PARALYSIS, 2.0, 1, 1},
      {STATUS_PARALYSIS, 0.9, 7, 7},  // took no whole turn: no change
      {STATUS_SKILL_UP, 2.0, 6, 10},  {STATUS_SKILL_UP, 2.0, 3, 6},
      {STATUS_POISON, 2.0, 6, 6},
  };
  for (const Case& c : cases) {
    CBattleUnit u;
    MakeBare(u);
    // The level has to be set first, since AddStatus changes it at the moment the status is given.
    u.SetActionLevel(c.level);
    u.AddStatus(c.kind, c.turns);
    EXPECT_EQ(u.ActionLevel(), c.after) << c.kind << " " << c.level;
  }
}

TEST(UnitStatus, GivingAStatusKeepsHpWithinTheMaximum) {
  CBattleUnit u;
  MakeBare(u);
  // Written directly to put HP above the bare unit's maximum of 100.
  u.hp = 500;
  u.AddStatus(STATUS_POWER_UP, 2.0);
  EXPECT_EQ(u.GetHp(), 100);
}

TEST(UnitStatus, EndOfTurnCountsDown) {
  CBattleUnit u;
  MakeBare(u);
  PutStatus(u, STATUS_POISON, 1);
  PutStatus(u, STATUS_SEAL, 3);
  // A slot already at 0 turns is freed by EndTurn too, rather than counted below zero.
  PutStatus(u, STATUS_GUARD, 0);
  u.charge = 500;
  u.queuedAction = 16;
  u.EndTurn();
  EXPECT_EQ(u.StatusTurns(STATUS_POISON), 0);
  EXPECT_EQ(u.StatusIdAt(0), -1);
  EXPECT_EQ(u.StatusIdAt(2), -1);
  EXPECT_EQ(u.StatusTurns(STATUS_SEAL), 2);
  EXPECT_EQ(u.charge, 0);
  EXPECT_EQ(u.queuedAction, 0);
  // shownStatus is a slot position, not a kind; slot 1 is the only one still live.
  EXPECT_EQ(u.shownStatus, 1);
  u.EndTurn();
  u.EndTurn();
  EXPECT_EQ(u.StatusTurns(STATUS_SEAL), 0);
  // An emptied slot reads -1 turns, while a held slot that has run out reads 0.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(u.StatusTurnsAt(i), -1) << i;
  EXPECT_EQ(u.shownStatus, -1);
}

TEST(UnitStatus, WhatEndsAStatus) {
  struct Case {
    int kind;
    bool endedByDamage;
  } cases[] = {
      {STATUS_SLEEP, true},     {STATUS_PANIC, true},     {STATUS_POISON, false},
      {STATUS_SEAL, false},     {STATUS_PARALYSIS, false}, {STATUS_OVERWORK, false},
      {STATUS_ROT, false},      {STATUS_POWER_UP, false}, {STATUS_GUARD, false},
      {STATUS_DIVE, false},     {STATUS_INK, false},
  };
  for (const Case& c : cases) {
    CBattleUnit u;
    MakeBare(u);
    u.AddStatus(c.kind, 3.0);
    // The order matters: healing and the dodge come before the real hit, which may remove the
    // status they are checked against.
    u.TakeDamage(-10, 0, 1, 1.0, 0);  // healing ends nothing
    EXPECT_EQ(u.StatusTurns(c.kind), 3) << c.kind;
    u.TakeDamage(0, 1, 1, 0.0, 0);    // nor does a dodge
    EXPECT_EQ(u.StatusTurns(c.kind), 3) << c.kind;
    u.TakeDamage(5, 0, 1, 1.0, 0);
    EXPECT_EQ(u.StatusTurns(c.kind), c.endedByDamage ? 0 : 3) << c.kind;
    // Nothing is left to cure after such a hit, so CureStatuses could not return true.
    if (c.endedByDamage) continue;
    EXPECT_TRUE(u.CureStatuses()) << c.kind;
    EXPECT_EQ(u.StatusTurns(c.kind), 0) << c.kind;
    EXPECT_FALSE(u.CureStatuses()) << c.kind;
  }
  // Death keeps the statuses.
  CBattleUnit u;
  MakeBare(u);
  u.AddStatus(STATUS_POISON, 2.0);
  u.TakeDamage(1000, 0, 1, 1.0, 0);
  EXPECT_EQ(u.GetHp(), 0);
  EXPECT_EQ(u.StatusTurns(STATUS_POISON), 2);
}

TEST(UnitStatus, PanicEndsWithTheUnitsAction) {
  CBattleUnit u;
  MakeBare(u);
  u.gauge = 100;
  u.AddStatus(STATUS_PANIC, 3.0);
  u.SetAction(16, false);
  u.charge = 900;
  // No step is running, so ending the panic clears the action and its charge at once.
  EXPECT_TRUE(u.CureStatuses());
  EXPECT_EQ(u.GetAction(), 0);
  EXPECT_EQ(u.charge, 0);

  // Damage while an action runs: the cleared action waits in the queue.
  u.AddStatus(STATUS_PANIC, 3.0);
  u.SetAction(16, false);
  // A step under way marks the action as running, which makes the clearing wait: action 16 stays
  // current and 0, meaning no action, is queued.
  u.SetStep(3);
  u.TakeDamage(5, 0, 1, 0.0, 0);
  EXPECT_EQ(u.StatusTurns(STATUS_PANIC), 0);
  EXPECT_EQ(u.GetAction(), 16);
  EXPECT_EQ(u.queuedAction, 0);

  // A status with no turns left is not cured.
  MakeBare(u);
  PutStatus(u, STATUS_PANIC, 0);
  u.SetAction(16, false);
  EXPECT_FALSE(u.CureStatuses());
  EXPECT_EQ(u.GetAction(), 16);
}

TEST(UnitStatus, SleepAndOverwork) {
  CBattleUnit u;
  MakeBare(u);
  u.gauge = 50;
  u.SetAction(16, false);
  // Without this check the unit might be done before it sleeps, and the next expectation would
  // prove nothing.
  ASSERT_FALSE(u.IsDone());
  u.AddStatus(STATUS_SLEEP, 2.0);
  EXPECT_TRUE(u.IsDone());
  EXPECT_TRUE(u.CanAct());

  MakeBare(u);
  u.AddStatus(STATUS_OVERWORK, 2.0);
  // AddGauge returns the change really made: 15 halved and cut to 7.
  EXPECT_EQ(u.AddGauge(15), 7);
  EXPECT_EQ(u.GetGauge(), 7);
  EXPECT_EQ(u.AddGauge(-5), -5);  // losses are not halved
  EXPECT_EQ(u.GetGauge(), 2);
}

TEST(UnitStatus, ShownIconCyclesThroughLiveSlots) {
  CBattleUnit u;
  MakeBare(u);
  PutStatus(u, STATUS_POISON, 0);
  PutStatus(u, STATUS_SEAL, 2);
  PutStatus(u, STATUS_INK, 0);
  PutStatus(u, STATUS_ROT, 1);
  // Slots 0 and 2 have no turns left and are skipped, so the icon alternates between slots 1 and
  // 3.
  const int shown[] = {1, 3, 1, 3};
  for (int s : shown) {
    u.NextStatusIcon();
    EXPECT_EQ(u.shownStatus, s);
  }
  // From the last slot the search wraps round to slot 0, passes it and stops at 1.
  u.shownStatus = 5;
  u.NextStatusIcon();
  EXPECT_EQ(u.shownStatus, 1);
  MakeBare(u);
  // With no live slot the search must still end, and a stale position is reset to -1.
  u.shownStatus = 2;
  u.NextStatusIcon();
  EXPECT_EQ(u.shownStatus, -1);
}

}  // namespace
