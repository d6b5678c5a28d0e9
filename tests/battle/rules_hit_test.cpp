// The hit and damage rules with scripted rolls: each modifier alone and in
// combination, misses, reflects, guards, criticals, knock-back, the bonus counters,
// status down, stun and weapon break; and the skew of the roll.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "battle/hit_rules.h"
#include "core/tables.h"
#include "tests/battle/rules_fixture.h"

namespace {

using rulestest::RulesBattle;
using unittest::PutStatus;

// Roll orders. Weapon and technique: spread, hit test, outcome, knock roll, stun.
// Magic: spread, reflect, outcome, knock roll, stun. Fixed: spread, outcome, knock, stun.
const std::vector<int> kPlain = {50, 0, 50, 0, 99};
const std::vector<int> kFixed = {50, 50, 0, 99};

// One row of the modifier table. setup is given the party unit as its attacker and the enemy as
// its target even when reverse is set, so in a reversed row a skill put "on the attacker" would
// land on the unit being struck.
struct HitCase {
  const char* name;
  std::function<void(RulesBattle&, CBattle&, CBattleUnit&, CBattleUnit&)> setup;
  int kind;
  int element;
  double power;
  std::vector<int> rolls;
  int expected;
  bool reverse = false;  // the enemy strikes the party unit
};

// Script loads a list of rolls, turning each roll r into the draw 10 * r + 5, which gives exactly
// r while both time scales are equal. It hides the namespace function of the same name, hence the
// qualified calls inside. Loading clears what was left, so TearDown can only notice undrawn rolls
// of the last script loaded.
class HitRules : public RulesBattle {
 public:
  void Script(const std::vector<int>& rolls) {
    rulestest::Script().clear();
    for (int r : rolls) rulestest::Script().push_back(r * 10 + 5);
  }
};

// These helpers build setup functions for the table. They capture by value because the function
// returned is called long after the helper's own arguments are gone.
auto Skill = [](bool onAttacker, int id, int level) {
  return [=](RulesBattle&, CBattle&, CBattleUnit& a, CBattleUnit& t) {
    (onAttacker ? a : t).SetSkill(id, level);
  };
};
auto Status = [](bool onAttacker, int kind) {
  return [=](RulesBattle&, CBattle&, CBattleUnit& a, CBattleUnit& t) { PutStatus(onAttacker ? a : t, kind, 3); };
};
auto Formation = [](int f) { return [=](RulesBattle&, CBattle& b, CBattleUnit&, CBattleUnit&) { b.formation = f; }; };
// Runs f and then g on the same battle, so g would win if both set the same field.
auto Both = [](auto f, auto g) {
  return [=](RulesBattle& r, CBattle& b, CBattleUnit& a, CBattleUnit& t) {
    f(r, b, a, t);
    g(r, b, a, t);
  };
};
auto Nothing = [](RulesBattle&, CBattle&, CBattleUnit&, CBattleUnit&) {};

// Powers are chosen so that the cut to a whole number shows the factor. Pierce 5 takes 0.55 of the
// defence of 10, so 100 - 5.5 = 94.5 gives 94; armour 5 takes 1.45 of it, and 85.5 gives 85. Each
// row runs in its own battle.
TEST_F(HitRules, PowerThroughEveryModifier) {
  // The same numbers as kPlain, but the second is the reflect roll here, not the hit test.
  const std::vector<int> kMagic = {50, 0, 50, 0, 99};
  // Several rows fix the order of the stages. Formation 1 with weakness 10 gives (100 - 10) x 1.15
  // + 10 = 113.5, so 113: defence first, then the formation, then the element's flat step. Fury
  // levels add up before they multiply: 2 and 3 give x1.5, not 1.2 x 1.3. The support bonus has a
  // flat part, which is why 10 remains after dive has zeroed the power.
  const HitCase cases[] = {
      // Defence (target defence 10): share 0.1 + 0.09 * (10 - d).
      {"weapon subtracts defence", Nothing, HIT_WEAPON, 0, 100, kPlain, 90},
      {"pierce lowers the defence share", Skill(true, 179, 5), HIT_WEAPON, 0, 100, kPlain, 94},
      {"armour raises it", Skill(false, 212, 5), HIT_WEAPON, 0, 100, kPlain, 85},
      {"defence above the power leaves 0", Nothing, HIT_WEAPON, 0, 5, kPlain, 0},
      {"technique ignores defence", Nothing, HIT_TECHNIQUE, 0, 100, kPlain, 100},
      {"fixed skips defence and the hit test", Nothing, HIT_FIXED, 0, 100, kFixed, 100},
      {"negative power counts as 0", Nothing, HIT_TECHNIQUE, 0, -50, kPlain, 0},
      // Elements with strength 10.
      {"resistance 3", Skill(false, 157, 3), HIT_TECHNIQUE, 1, 100, kPlain, 70},
      {"resistance 10 zeroes the element", Skill(false, 157, 10), HIT_TECHNIQUE, 1, 100, kPlain, 0},
      {"resistance to another element", Skill(false, 158, 10), HIT_TECHNIQUE, 1, 100, kPlain, 100},
      {"weakness 1 adds ten steps", Skill(false, 163, 1), HIT_TECHNIQUE, 1, 100, kPlain, 200},
      {"weakness 10 adds one step", Skill(false, 163, 10), HIT_TECHNIQUE, 1, 100, kPlain, 110},
      {"dark weakness", Skill(false, 168, 10), HIT_TECHNIQUE, 6, 100, kPlain, 110},
      {"breaker above the resistance", Both(Skill(true, 182, 5), Skill(false, 157, 3)), HIT_TECHNIQUE, 1, 100,
       kPlain, 100},
      {"breaker equal to the resistance", Both(Skill(true, 182, 3), Skill(false, 157, 3)), HIT_TECHNIQUE, 1, 100,
       kPlain, 70},
      {"frost target takes fire x1.5", Skill(false, 137, 1), HIT_TECHNIQUE, 1, 100, kPlain, 150},
      {"frost attacker turns plain hits to ice", Both(Skill(true, 137, 1), Skill(false, 164, 10)), HIT_TECHNIQUE, 0,
       100, kPlain, 110},
      {"frost attacker's ice x1.2", Skill(true, 137, 1), HIT_TECHNIQUE, 2, 106, kPlain, 127},
      // Statuses and the gauge.
      {"power up", Status(true, STATUS_POWER_UP), HIT_TECHNIQUE, 0, 100, kPlain, 130},
      {"guard up", Status(false, STATUS_GUARD_UP), HIT_TECHNIQUE, 0, 100, kPlain, 70},
      {"full gauge doubles",
       [](RulesBattle&, CBattle&, CBattleUnit& a, CBattleUnit&) { a.gaugeMode = 1; }, HIT_TECHNIQUE, 0, 100,
       kPlain, 200},
      {"power up and full gauge",
       Both(Status(true, STATUS_POWER_UP), [](RulesBattle&, CBattle&, CBattleUnit& a, CBattleUnit&) {
         // Mode 2 doubles just as mode 1 does in the row above, and the factors multiply: 100 x
         // 1.3 x 2 = 260.
         a.gaugeMode = 2;
       }),
       HIT_TECHNIQUE, 0, 100, kPlain, 260},
      // Formations.
      {"formation 1 weapon", Formation(1), HIT_WEAPON, 0, 100, kPlain, 103},
      {"formation 1 leaves techniques", Formation(1), HIT_TECHNIQUE, 0, 100, kPlain, 100},
      {"formation 2 magic", Formation(2), HIT_MAGIC, 0, 110, kMagic, 126},
      {"formation 3 party attacker", Formation(3), HIT_TECHNIQUE, 0, 105, kPlain, 94},
      {"formation 3 party target", Formation(3), HIT_TECHNIQUE, 0, 106, kPlain, 84, true},
      {"formation 4 party attacker", Formation(4), HIT_TECHNIQUE, 0, 106, kPlain, 127},
      {"formation 5 weapon from slot 0", Formation(5), HIT_WEAPON, 0, 100, kPlain, 103},
      {"formation 5 technique from slot 0", Formation(5), HIT_TECHNIQUE, 0, 100, kPlain, 100},
      {"formation 5 from slot 1",
       Both(Formation(5),
            [](RulesBattle&, CBattle& b, CBattleUnit& a, CBattleUnit&) {
              // Slot 0 is emptied so that the unit stands on the stage once, in slot 1. There the
              // formation gives 106 x 1.05 = 111.3, so 111.
              b.stage[0] = nullptr;
              b.stage[1] = &a;
            }),
       HIT_TECHNIQUE, 0, 106, kPlain, 111},
      {"formation 8 slot 0 attacker", Formation(8), HIT_TECHNIQUE, 0, 106, kPlain, 132},
      {"formation 8 slot 0 target", Formation(8), HIT_TECHNIQUE, 0, 106, kPlain, 79, true},
      {"formation 9 party attacker", Formation(9), HIT_TECHNIQUE, 0, 106, kPlain, 84},
      {"formation and weakness", Both(Formation(1), Skill(false, 163, 10)), HIT_WEAPON, 1, 100, kPlain, 113},
      // Spread.
      {"lowest spread roll", Nothing, HIT_TECHNIQUE, 0, 100, {0, 0, 50, 0, 99}, 110},
      {"highest spread roll", Nothing, HIT_TECHNIQUE, 0, 100, {99, 0, 50, 0, 99}, 90},
      // Abilities on both sides.
      {"fury of both", Both(Skill(true, 199, 2), Skill(false, 199, 3)), HIT_TECHNIQUE, 0, 100, kPlain, 150},
      {"party support for the stage attacker",
       [](RulesBattle& r, CBattle&, CBattleUnit&, CBattleUnit&) { r.PartyUnit(5, 0, 0).SetSkill(205, 5); },
       HIT_TECHNIQUE, 0, 100, kPlain, 160},
      {"party support for the stage target",
       [](RulesBattle& r, CBattle&, CBattleUnit&, CBattleUnit&) { r.PartyUnit(5, 0, 0).SetSkill(205, 5); },
       HIT_TECHNIQUE, 0, 105, kPlain, 73, true},
      {"dive zeroes the power", Status(false, STATUS_DIVE), HIT_TECHNIQUE, 0, 100, kPlain, 0},
      {"dive still takes the support bonus",
       Both(Status(false, STATUS_DIVE),
            [](RulesBattle& r, CBattle&, CBattleUnit&, CBattleUnit&) { r.PartyUnit(5, 0, 0).SetSkill(205, 5); }),
       HIT_TECHNIQUE, 0, 100, kPlain, 10},
      // Magic.
      {"sorcery 10", Skill(true, 181, 10), HIT_MAGIC, 0, 100, kMagic, 130},
      {"charge", Status(true, STATUS_CHARGE), HIT_MAGIC, 0, 100, kMagic, 150},
      {"charge is for magic only", Status(true, STATUS_CHARGE), HIT_TECHNIQUE, 0, 100, kPlain, 100},
      {"great magic condition", [](RulesBattle&, CBattle& b, CBattleUnit&, CBattleUnit&) { b.condition = 7; },
       HIT_MAGIC, 0, 100, kMagic, 130},
      // Outcome rolls.
      {"guard roll halves", Nothing, HIT_WEAPON, 0, 100, {50, 0, 95, 0, 99}, 45},
      {"guard stance guards every hit", Status(false, STATUS_GUARD), HIT_WEAPON, 0, 100, {50, 0, 0, 0, 99}, 45},
      {"critical roll", [](RulesBattle&, CBattle&, CBattleUnit& a, CBattleUnit&) { a.actionLevel = 4; },
       HIT_WEAPON, 0, 100, {50, 0, 4, 0, 99}, 139},
      {"roll 5 is no critical", Nothing, HIT_WEAPON, 0, 100, {50, 0, 5, 0, 99}, 90},
      {"accuracy lead 130 raises the critical threshold to 8",
       [](RulesBattle&, CBattle&, CBattleUnit& a, CBattleUnit&) { a.accuracyBase = 150; }, HIT_WEAPON, 0, 100,
       {50, 0, 7, 0, 99}, 135},
      {"and no further",
       [](RulesBattle&, CBattle&, CBattleUnit& a, CBattleUnit&) { a.accuracyBase = 150; }, HIT_WEAPON, 0, 100,
       {50, 99, 8, 0, 99}, 90},
      {"a sleeper is struck critically without a hit test",
       Both(Status(false, STATUS_SLEEP), [](RulesBattle&, CBattle&, CBattleUnit& a, CBattleUnit&) {
         // A critical multiplies by 1.5 and then adds the action level: 100 x 1.5 + 4 = 154. The
         // row scripts no hit-test roll, and its outcome roll of 99 would be a guard against a
         // target that is awake.
         a.actionLevel = 4;
       }),
       HIT_TECHNIQUE, 0, 100, {50, 99, 0, 99}, 154},
      {"a guarding sleeper guards", Both(Status(false, STATUS_SLEEP), Status(false, STATUS_GUARD)), HIT_TECHNIQUE, 0,
       100, {50, 0, 0, 99}, 50},
      {"the cap", Nothing, HIT_TECHNIQUE, 0, 5000, kPlain, 999},
      {"the cap after a critical", Nothing, HIT_TECHNIQUE, 0, 900, {50, 0, 0, 0, 99}, 999},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.setup(*this, *b, A(), T());
    // Only the roles in the hit are swapped; the setup above has already been applied to the party
    // unit and the enemy as they stand.
    CBattleUnit* attacker = c.reverse ? &T() : &A();
    CBattleUnit* target = c.reverse ? &A() : &T();
    // Maximum and current HP are raised together, after the setup, so that even a hit at the cap
    // of 999 leaves the target standing and the loss can be read in full.
    target->maxHpBase = target->hp = 5000;
    // A hit that deals nothing draws no stun roll.
    std::vector<int> rolls = c.rolls;
    // The stun roll is the last entry in each of the roll orders, so cutting the tail keeps the
    // others in place. Left in, it would stay undrawn and fail the check in TearDown.
    if (c.expected == 0) rolls.pop_back();
    Script(rolls);
    // The last argument is the element strength: at 10, weakness 10 adds 10 to the power and
    // weakness 1 adds 100.
    const int n = b->Hit(attacker, target, 16, c.power, c.kind, c.element, 10);
    EXPECT_EQ(n, c.expected);
    EXPECT_EQ(target->GetHp(), 5000 - c.expected);
    TearDown();
  }
}

// A plain hit, a guard and a critical with the same power differ only in the outcome roll: 100
// less the defence of 10 is 90, halved to 45 by the guard and raised to 135 by the critical. Each
// writes a single label.
TEST_F(HitRules, LabelsNameTheOutcome) {
  struct Case {
    std::vector<int> rolls;
    const char* text;
  } cases[] = {{kPlain, "90"}, {{50, 0, 99, 0, 99}, "Guard !\n45"}, {{50, 0, 0, 0, 99}, "Critical !\n135"}};
  for (const Case& c : cases) {
    SetUp();
    Script(c.rolls);
    b->Hit(&A(), &T(), 16, 100, HIT_WEAPON, 0, 0);
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_EQ(Labels()[0], c.text);
    EXPECT_EQ(b->labels->actionId, 16);
    EXPECT_STREQ(b->labels->targetName, T().name);
    TearDown();
  }
}

// The chance is accuracy less evasion, 120 - 40 = 80, and a roll equal to it still hits. Darkness
// lowers it to 50. After a failed hit test one more roll is drawn for the counter, even when the
// target has no counter ability, so each miss scripts three rolls and each hit five.
TEST_F(HitRules, MissesAndTheHitChance) {
  struct Case {
    const char* name;
    int accuracyBase;
    int condition;
    int kind;
    int counter;  // target's ability 191
    std::vector<int> rolls;
    int expected;
  } cases[] = {
      {"roll above the chance of 80 misses", 100, 0, HIT_WEAPON, 0, {50, 81, 99}, -1},
      {"roll at the chance hits", 100, 0, HIT_WEAPON, 0, {50, 80, 50, 0, 99}, 90},
      {"darkness takes 30", 100, 4, HIT_WEAPON, 0, {50, 51, 0}, -1},
      {"darkness at 50 hits", 100, 4, HIT_WEAPON, 0, {50, 50, 50, 0, 99}, 90},
      {"a chance below 5 is raised to 5", 0, 0, HIT_WEAPON, 0, {50, 5, 50, 0, 99}, 90},
      {"and 6 misses", 0, 0, HIT_WEAPON, 0, {50, 6, 0}, -1},
      {"a dodged technique is a miss despite the counter", 100, 0, HIT_TECHNIQUE, 10, {50, 81, 99}, -1},
      {"the counter needs a second roll above 0", 100, 0, HIT_WEAPON, 10, {50, 81, 0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    A().accuracyBase = c.accuracyBase;
    // Accuracy also counts speed, so both are zeroed to leave the attacker with no accuracy at
    // all; the chance then falls below the floor of 5.
    if (c.accuracyBase == 0) A().speedBase = 0;
    b->condition = c.condition;
    if (c.counter) T().SetSkill(191, c.counter);
    Script(c.rolls);
    EXPECT_EQ(b->Hit(&A(), &T(), 16, 100, c.kind, 0, 0), c.expected);
    // A miss answers -1, which keeps it apart from a hit that dealt 0.
    if (c.expected < 0) {
      EXPECT_EQ(T().GetHp(), 100);
      EXPECT_EQ(T().pose, 84);  // the dodge
      EXPECT_EQ(Labels().back(), "Miss!");
    }
    TearDown();
  }
}

TEST_F(HitRules, ReflectedHitsLandOnTheAttacker) {
  // A weapon hit dodged by a counter of 10: the second roll 1 turns it back.
  T().SetSkill(191, 10);
  // Set beforehand so the test can see whether it is cleared. Damage to a stage member normally
  // clears it, but here the party unit is hurt by its own reflected hit and the counter stays.
  b->bonus[1] = 1;
  // In order: spread, the failed hit test, the counter roll, then outcome, knock and stun for the
  // hit as it lands on the attacker. The call answers 0, although the attacker loses 90.
  Script({50, 81, 1, 50, 0, 99});
  EXPECT_EQ(b->Hit(&A(), &T(), 16, 100, HIT_WEAPON, 0, 0), 0);
  EXPECT_EQ(A().GetHp(), 10);
  EXPECT_EQ(T().GetHp(), 100);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Reflect!", "90"}));
  EXPECT_EQ(b->bonus[1], 1) << "the bonus counters judge by the slots before the reflect";
  TearDown();

  // Magic against a mirror of 10: any roll above 20 reflects.
  SetUp();
  T().SetSkill(192, 10);
  // Magic draws no hit test, so the second roll is the mirror's. It reflects at 21, and the
  // outcome, knock and stun rolls are still drawn for the unit struck instead.
  Script({50, 21, 50, 0, 99});
  EXPECT_EQ(b->Hit(&A(), &T(), 32, 60, HIT_MAGIC, 0, 0), 0);
  EXPECT_EQ(A().GetHp(), 40);
  EXPECT_EQ(T().GetHp(), 100);
  EXPECT_EQ(Labels().front(), "Reflect!");
  TearDown();

  SetUp();
  T().SetSkill(192, 10);
  // The other side of the limit: at 20 the mirror fails and the target takes the full 60, as magic
  // ignores defence.
  Script({50, 20, 50, 0, 99});
  EXPECT_EQ(b->Hit(&A(), &T(), 32, 60, HIT_MAGIC, 0, 0), 60);
}

// No script is loaded for the plain heals, since a heal draws no roll; a draw would fail the test
// through the empty script.
TEST_F(HitRules, HealsAndTheFrostHeal) {
  T().hp = 40;
  EXPECT_EQ(b->Hit(&A(), &T(), 2, 50, HIT_HEAL, 0, 0), 50);
  EXPECT_EQ(T().GetHp(), 90);
  EXPECT_EQ(Labels().back(), "Heal 50");
  // The answer is the heal after the cap of 999, not the HP gained: the target goes from 90 to its
  // maximum of 100.
  EXPECT_EQ(b->Hit(&A(), &T(), 2, 5000, HIT_HEAL, 0, 0), 999);
  EXPECT_EQ(T().GetHp(), 100);
  b->bonus[19] = 1;
  b->Hit(&A(), &T(), 2, 1, HIT_HEAL, 0, 0);
  EXPECT_EQ(b->bonus[19], 0) << "a stage healer clears counter 19";
  TearDown();

  // Ice magic on a frost unit heals it by the power reached, and answers -1.
  SetUp();
  T().SetSkill(137, 1);
  T().hp = 40;
  // Only the spread and the reflect roll are drawn. The hit turns into a heal before the outcome
  // stage, so 40 + 50 = 90 and nothing is left for knock or stun.
  Script({50, 0});
  EXPECT_EQ(b->Hit(&A(), &T(), 33, 50, HIT_MAGIC, 2, 10), -1);
  EXPECT_EQ(T().GetHp(), 90);
  EXPECT_EQ(Labels().back(), "Heal 50");
}

// The timers fit 64 + 128 x factor: plain 192, critical 64 + 256 = 320, guard 64 + 64 = 128, gale
// 64 + 384 = 448. The factor works on the 128 alone, so a critical does not double the whole time.
TEST_F(HitRules, KnockBackByOutcome) {
  struct Case {
    const char* name;
    std::vector<int> rolls;
    int condition;
    bool machine;
    int knockTimer;
  } cases[] = {
      {"plain", kPlain, 0, false, 192},     {"critical doubles", {50, 0, 0, 0, 99}, 0, false, 320},
      {"guard halves", {50, 0, 99, 0, 99}, 0, false, 128}, {"gale triples", kPlain, 9, false, 448},
      {"machine stands firm", kPlain, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    b->condition = c.condition;
    T().maxHpBase = T().hp = 5000;
    // A machine still uses up the knock and stun rolls, which is why its row scripts all five;
    // only the effect is left out.
    if (c.machine) T().SetSkill(140, 10);
    Script(c.rolls);
    b->Hit(&A(), &T(), 16, 200, HIT_WEAPON, 0, 0);
    EXPECT_EQ(T().KnockTimer(), c.knockTimer);
    if (c.knockTimer) {
      EXPECT_EQ(T().GetDir(), 1) << "pushed away from an attacker facing right";
      EXPECT_GT(T().vx, 0);
    }
    TearDown();
  }
}

// Damage of equal digits counts in 28, exactly 100 in 29, 999 in 30 and 0 in 31. 999 has equal
// digits too, but must count in 30 alone, and 101 and 110 count nowhere.
TEST_F(HitRules, BonusCountersOfDamageDealt) {
  struct Case {
    double power;
    int counter;  // -1 none
  } cases[] = {{11, 28}, {99, 28}, {222, 28}, {100, 29}, {999, 30}, {0, 31}, {101, -1}, {110, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    SetUp();
    T().maxHpBase = T().hp = 2000;
    // A technique at spread 50 ignores defence, so the power is the damage itself. At power 0 no
    // stun roll is drawn and the script is one shorter.
    Script(c.power > 0 ? kPlain : std::vector<int>{50, 0, 50, 0});
    b->Hit(&A(), &T(), 16, c.power, HIT_TECHNIQUE, 0, 0);
    for (int i = 28; i <= 31; ++i) EXPECT_EQ(b->bonus[i], i == c.counter ? 1 : 0) << "counter " << i;
    TearDown();
  }

  // Counters 28 to 30 stop at 3 and 31 at 30.
  SetUp();
  // Both counters start at their limits, so the hits of 999 and 0 below must leave them as they
  // are.
  b->bonus[30] = 3;
  b->bonus[31] = 30;
  T().maxHpBase = T().hp = 5000;
  Script(kPlain);
  b->Hit(&A(), &T(), 16, 999, HIT_TECHNIQUE, 0, 0);
  Script({50, 0, 50, 0});
  b->Hit(&A(), &T(), 16, 0, HIT_TECHNIQUE, 0, 0);
  EXPECT_EQ(b->bonus[30], 3);
  EXPECT_EQ(b->bonus[31], 30);
}

TEST_F(HitRules, BonusCountersOfKindsElementsAndKills) {
  // These three start at 1 and are cleared by what happens in the battle: 16 by the weapon hit, 17
  // by the magic hit, and 1 once a stage member takes damage.
  for (int i : {1, 16, 17}) b->bonus[i] = 1;
  Script(kPlain);
  b->Hit(&A(), &T(), 16, 100, HIT_WEAPON, 0, 0);
  EXPECT_EQ(b->bonus[16], 0);
  EXPECT_EQ(b->bonus[17], 1);
  Script({50, 0, 50, 0, 99});
  b->Hit(&A(), &T(), 32, 10, HIT_MAGIC, 0, 0);
  EXPECT_EQ(b->bonus[17], 0);
  EXPECT_EQ(b->bonus[1], 1) << "only a stage member's damage clears counter 1";
  Script(kPlain);
  b->Hit(&T(), &A(), 16, 10, HIT_TECHNIQUE, 0, 0);
  EXPECT_EQ(b->bonus[1], 0);

  // Weakness on the enemy: counter 12 for the stage attacker; resistance: 13.
  T().SetSkill(163, 10);
  // Ability 158 resists element 2, so the second hit's power of 1 is halved and cut to 0, while
  // the weakness is tested with element 1.
  T().SetSkill(158, 5);
  Script(kPlain);
  b->Hit(&A(), &T(), 26, 1, HIT_TECHNIQUE, 1, 10);
  Script({50, 0, 50, 0});  // halved to nothing: no stun roll
  b->Hit(&A(), &T(), 27, 1, HIT_TECHNIQUE, 2, 10);
  EXPECT_EQ(b->bonus[12], 1);
  EXPECT_EQ(b->bonus[13], 1);
  EXPECT_EQ(b->bonus[14], 0);
  EXPECT_EQ(b->bonus[15], 0);
  TearDown();

  // Poison (action 45) bringing an enemy down from full with a power of at most 30.
  SetUp();
  // Full at 20 HP, so a fixed hit of 25 brings it down in one blow while its power stays within
  // 30.
  T().maxHpBase = T().hp = 20;
  Script(kFixed);
  b->Hit(&A(), &T(), 45, 25, HIT_FIXED, 0, 0);
  EXPECT_LE(T().GetHp(), 0);
  EXPECT_EQ(b->bonus[32], 1);
  EXPECT_EQ(b->bonus[33], 1);
  EXPECT_EQ(b->bonus[34], 1);
  EXPECT_EQ(b->bonus[35], 0);
  TearDown();

  // An enemy brought down by another enemy, not from full, with a strong hit.
  SetUp();
  CBattleUnit& other = EnemyUnit(1, 420, 100);
  // At 20 of 100 HP the target is not full, and the power of 40 is above 30, so counters 32 to 34
  // must stay 0. Counter 35 rises because the killer is an enemy too.
  T().maxHpBase = 100;
  T().hp = 20;
  Script(kFixed);
  b->Hit(&other, &T(), 16, 40, HIT_FIXED, 0, 0);
  EXPECT_EQ(b->bonus[32], 0);
  EXPECT_EQ(b->bonus[33], 0);
  EXPECT_EQ(b->bonus[34], 0);
  EXPECT_EQ(b->bonus[35], 1);
  TearDown();

  // The kill counters are bytes: at their largest value they stay there.
  SetUp();
  CBattleUnit& killer = EnemyUnit(1, 420, 100);
  // 127 is the largest value of a signed byte; one more would wrap to a negative count. The hit
  // below joins the conditions of the two cases above: action 45, a full target, a power of 25 and
  // an enemy as the killer.
  for (int row : {32, 33, 34, 35}) b->bonus[row] = 127;
  T().maxHpBase = T().hp = 20;
  Script(kFixed);
  b->Hit(&killer, &T(), 45, 25, HIT_FIXED, 0, 0);
  // Without the kill the counters would stay at 127 for the wrong reason, so the test stops here
  // if the target is still up.
  ASSERT_LE(T().GetHp(), 0);
  for (int row : {32, 33, 34, 35}) EXPECT_EQ(b->bonus[row], 127) << row;
}

// Level 5 cuts 15 %, with the cut itself rounded down: attack 50 loses 7, defence 10 loses 1.
// Accuracy and evasion are cut by 15 % of the derived values, 120 and 40, so the bases lose 18 and
// 6. Speed must be cut after them: with speed already at 34, accuracy would read 117 and lose only
// 17. Endurance is left alone.
TEST_F(HitRules, StatusDownCutsSixBases) {
  A().SetSkill(209, 5);
  Script(kPlain);
  b->Hit(&A(), &T(), 16, 30, HIT_TECHNIQUE, 0, 0);
  // Each cut is 3 % per level of the derived value read just before it.
  EXPECT_EQ(T().maxHpBase, 85);
  EXPECT_EQ(T().attackBase, 43);
  EXPECT_EQ(T().defenseBase, 9);
  EXPECT_EQ(T().accuracyBase, 82);  // accuracy 120 still counts the speed of 40
  EXPECT_EQ(T().evasionBase, 14);
  EXPECT_EQ(T().speedBase, 34);
  EXPECT_EQ(T().enduranceBase, 10);
  EXPECT_TRUE(HasLabel("Status Down!"));
}

// The chance is 10 and a roll must be below it: 9 stuns, 10 does not. Steadiness 2 brings the
// chance down to 0, so even a roll of 0 fails.
TEST_F(HitRules, StunBreaksOffTheTargetsAction) {
  struct Case {
    const char* name;
    int step;
    int stunRoll;
    bool steady;
    bool stunned;
  } cases[] = {
      {"charging target", 0, 9, false, true},
      {"target in mid-action (the knock-back has already broken it off)", 3, 9, false, true},
      {"roll at the chance of 10", 0, 10, false, false},
      {"steadiness 2 takes 10", 0, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    T().gauge = 50;
    // The stun takes half the gauge cost of the action the target holds, so it needs one with a
    // known cost.
    T().action = 16;
    T().step = c.step;
    if (c.steady) T().SetSkill(193, 2);
    if (c.stunned)  // the stunned target's action ends: extra-action and hit-and-away rolls
      Script({50, 0, 50, 0, c.stunRoll, 99, 99});
    else
      Script({50, 0, 50, 0, c.stunRoll});
    b->Hit(&A(), &T(), 16, 100, HIT_WEAPON, 0, 0);
    EXPECT_EQ(T().GetGauge(), c.stunned ? 50 - gSkillTable[16].gaugeCost / 2 : 50);
    EXPECT_EQ(HasLabel("Stun !"), c.stunned);
    if (c.stunned) {
      EXPECT_EQ(T().GetAction(), 0);
      EXPECT_EQ(T().GetStep(), -10);
    }
    TearDown();
  }

  // A machine is never stunned, whatever the stunner's level.
  SetUp();
  A().SetSkill(180, 10);
  T().SetSkill(140, 10);
  T().action = 16;
  // Roll 0 is the best the stunner can get, and it is still drawn. No rolls follow for the end of
  // an action, because the machine's action goes on.
  Script({50, 0, 50, 0, 0});
  b->Hit(&A(), &T(), 16, 100, HIT_TECHNIQUE, 0, 0);
  EXPECT_FALSE(HasLabel("Stun !"));
}

// The limits fit 70 + 3 x level, with a break at or above them: 85 at level 5, 73 at level 1. At
// level 10 the limit is 100, which no roll reaches.
TEST_F(HitRules, BrittleWeaponBreaks) {
  struct Case {
    int level;
    int roll;
    bool breaks;
  } cases[] = {{5, 85, true}, {5, 84, false}, {1, 73, true}, {10, 99, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " roll " << c.roll);
    SetUp();
    // Weapon 57 is counted under item 313, which is 256 + 57. With two owned, a break must take
    // exactly one.
    gs->owned[313] = 2;
    gs->partyWeapon[0] = 57;
    A().SetSkill(197, c.level);
    // The break roll comes before the spread. The hit then goes on with its usual five rolls
    // whether the weapon broke or not.
    Script({c.roll, 50, 0, 50, 0, 99});
    b->Hit(&A(), &T(), 16, 100, HIT_WEAPON, 0, 0);
    EXPECT_EQ(gs->owned[313], c.breaks ? 1 : 2);
    // 255 stands for an empty weapon slot. The weapon's attack and HP leave the unit's bases, and
    // ability 197 goes with it.
    EXPECT_EQ(gs->partyWeapon[0], c.breaks ? 255 : 57);
    EXPECT_EQ(A().attackBase, c.breaks ? 50 - gWeaponTable[57].mod[MOD_ATTACK] : 50);
    EXPECT_EQ(A().maxHpBase, c.breaks ? 100 - gWeaponTable[57].mod[MOD_HP] : 100);
    EXPECT_EQ(A().SkillLevel(197) > 0, !c.breaks);
    EXPECT_EQ(HasLabel("Weapon was\nbroken..."), c.breaks);
    TearDown();
  }
}

TEST_F(HitRules, NoTargetChangesNothing) {
  // A null target answers 0 before any roll is drawn; with no script loaded, a draw would fail the
  // test.
  EXPECT_EQ(b->Hit(&A(), nullptr, 16, 100, HIT_WEAPON, 0, 0), 0);
  EXPECT_TRUE(Labels().empty());
}

// The draw over 1000 is raised to the ratio of the time scales, so a faster first unit gets lower
// rolls: 0.5 cubed is 0.125, roll 12. When the second is faster the curve is mirrored from 0.999,
// which turns draw 0 into roll 99. A missing unit counts as scale 1.
TEST_F(HitRules, RollSkewsTowardTheFasterFirstUnit) {
  struct Case {
    double first, second;  // time scales; 0 means no unit
    int draw;
    int roll;
  } cases[] = {
      {1, 1, 0, 0},   {1, 1, 999, 99}, {1, 1, 505, 50}, {0, 0, 505, 50},
      {3, 1, 500, 12},  // 0.5^3
      {1, 3, 500, 87},  // 0.999 - 0.5^3
      {3, 0, 500, 12}, {1, 3, 0, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " vs " << c.second << " draw " << c.draw);
    A().baseTimeScale = c.first;
    T().baseTimeScale = c.second;
    // Loaded as a raw draw, not through the fixture's Script, because the draw itself is under
    // test here.
    rulestest::Script().assign({c.draw});
    EXPECT_EQ(b->Roll(c.first ? &A() : nullptr, c.second ? &T() : nullptr), c.roll);
  }
}

TEST(HitRulesRand, EqualScalesGiveEveryRollAboutEvenly) {
  // Without a scripted source the roll draws rand() % 1000.
  SetBattleDrawSource(nullptr);
  // A fixed seed makes the run repeatable. 20000 draws over 100 rolls give about 200 each, so the
  // bound of 100 allows for chance but not for a roll that is rarely given.
  std::srand(7);
  CBattle battle;
  int counts[100] = {};
  for (int i = 0; i < 20000; ++i) {
    int r = battle.Roll(nullptr, nullptr);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 99);
    counts[r]++;
  }
  for (int c : counts) EXPECT_GT(c, 100);
}

// The stages of a hit can be run one at a time, without the rolls of the others.
TEST_F(RulesBattle, HitStagesRunOnTheirOwn) {
  T().SetSkill(163, 4);  // weak to fire at level 4: (11 - 4) x strength more
  CHitResolver fire(*b, &A(), &T(), 26, 100, HIT_TECHNIQUE, ELEMENT_FIRE, 10);
  // Level 4 gives 100 + 7 x 10 = 170, and the bonus counter for a struck weakness rises in this
  // stage, before any damage is dealt.
  fire.ElementFactor();
  EXPECT_DOUBLE_EQ(fire.p, 170);
  EXPECT_EQ(b->bonus[BONUS_STRUCK_WEAKNESS], 1);

  T().AddStatus(STATUS_SLEEP, 2.0);  // a sleeper is neither missed nor guarded, always struck hard
  CHitResolver onSleeper(*b, &A(), &T(), 16, 50, HIT_WEAPON, 0, 0);
  // True means the hit goes on. A roll must be below the critical limit to be a critical, so 100
  // takes in all rolls from 0 to 99, and a guard limit of 100 lies beyond them.
  EXPECT_TRUE(onSleeper.Evasion());
  EXPECT_EQ(onSleeper.critical, 100);
  EXPECT_EQ(onSleeper.guard, 100);
}

}  // namespace
