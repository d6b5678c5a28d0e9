// The numbers the battle reads by meaning, each declared once: unit counts, poses,
// AI states, the abilities and actions with a rule of their own, the battle
// conditions (core/battle_conditions.h) and the rows of the prize bonus list.
#pragma once

#include "core/battle_conditions.h"
#include "core/party_slots.h"

// Units of a battle: three stage slots, three enemies, the party's units
// (kPartySlots) of which those not on stage form the bench.
constexpr int kStageSlots = 3;
constexpr int kEnemyUnits = 3;
constexpr int kBenchSlots = 8;

// The box units stand in: 576 x 320 pixels from its corner (CBattle::boxX, boxY).
constexpr int kBattleBoxWidth = 576;
constexpr int kBattleBoxHeight = 320;

// Poses (CBattleUnit::pose): the picture cell a unit shows.
enum : int {
  POSE_STAND = 0,
  POSE_WALK_FIRST = 8,
  POSE_WALK_LAST = 32,
  POSE_CHARGE = 64,
  POSE_STRIKE = 68,
  POSE_FOLLOW = 72,
  POSE_CAST = 76,
  POSE_KNOCKED = 80,
  POSE_GUARD = 84,  // and dodging
  POSE_DOWN = 88,
  POSE_VICTORY = 92,  // and above: the unit no longer turns or walks
  POSE_PRIZE = 96,
};

// AI states (CBattleUnit::aiState) that the scene sets by name.
enum : int {
  AI_OWN_SPOT = 7,     // goes back to its formation spot
  AI_WANDER = 16,      // walks off after acting; above this it wanders
  AI_SETTLE = 100,     // an enemy that keeps wandering before the fight
  AI_WANDER_LAST = 512,
};

// Abilities with a rule in the battle (ids 127 and up, read by CBattleUnit::SkillLevel).
enum : int {
  ABILITY_RALLY = 130,           // Power Up on every stage member at fight start
  ABILITY_LONE_WOLF = 131,       // Power and Guard Up when fighting alone
  ABILITY_FROST = 137,           // ice on plain hits; fire hurts more, ice heals
  ABILITY_SKILL_DOUBLER = 138,
  ABILITY_STOP_ANYWHERE = 139,   // may stop to act from any distance
  ABILITY_MACHINE = 140,         // a boarded machine: no knock-back, no stun
  ABILITY_RESIST_BASE = 156,     // + element 1..6
  ABILITY_WEAK_BASE = 162,       // + element 1..6
  ABILITY_AUTO_CURE = 177,       // may shake off statuses at turn end
  ABILITY_PIERCE = 179,
  ABILITY_STUNNER = 180,
  ABILITY_SORCERY = 181,
  ABILITY_RESIST_BREAKER = 182,
  ABILITY_QUICK_SPELL = 183,     // spells cost money; their charge is halved
  ABILITY_REGENERATE = 187,      // heals a share of max HP at turn end
  ABILITY_COUNTER = 191,
  ABILITY_MIRROR = 192,
  ABILITY_STEADY = 193,
  ABILITY_EXTRA_ACTION = 194,
  ABILITY_HIT_AND_AWAY = 195,
  ABILITY_MIRRORED_TARGETS = 196,
  ABILITY_BRITTLE = 197,         // the weapon may break
  ABILITY_PURSE_GUARD = 198,     // less money robbed
  ABILITY_FURY = 199,
  ABILITY_BLOOD_CURSE = 200,     // fixed damage every 120 ticks
  ABILITY_SUPPORT = 205,
  ABILITY_STAND_FIRM = 207,      // never moves
  ABILITY_STRIDE = 208,
  ABILITY_WITHER = 209,
  ABILITY_NO_PRESENCE = 211,     // never keeps its side present
  ABILITY_ARMOUR = 212,
};

// Action ids the scene names outside their own handler.
enum : int {
  ACTION_BOARD = 10,
  ACTION_GET_OFF = 11,
  ACTION_NORMAL_ATTACK = 16,
  ACTION_FLASH_STRIKE = 22,  // doubles the moving speed
  ACTION_SWORD_DANCE = 25,
  ACTION_FIRST_SPELL = 32,   // 32..37 fire to dark, 39 a random element
  ACTION_RANDOM_SPELL = 39,
  ACTION_FIRST_AID = 40,
  ACTION_TREATMENT = 42,
  ACTION_POISON = 45,
  ACTION_ROT = 50,
  ACTION_REVIVE_ALLY = 77,
  ACTION_FIRST_CATACLYSM = 105,  // 105..110 fire to dark
  ACTION_PARTY_WIDE_BLAST = 111,
  ACTION_SECOND_STRIKE = 112,
};

// Rows of the prize bonus list (CBattle::bonus, gBonusTable).
enum : int {
  BONUS_HP_LEFT = 0,
  BONUS_NO_DAMAGE = 1,
  BONUS_ALL_SAFE = 2,
  BONUS_TWO_DOWN = 3,
  BONUS_THREE_DOWN = 4,
  BONUS_FOUR_DOWN = 5,
  BONUS_MUTUAL_KILL = 6,
  BONUS_TURN_ONE = 8,  // 8..10 won in the first, second, third turn
  BONUS_LONG_FIGHT = 11,
  BONUS_STRUCK_WEAKNESS = 12,
  BONUS_STRUCK_RESISTANCE = 13,
  BONUS_TOOK_WEAKNESS = 14,
  BONUS_TOOK_RESISTANCE = 15,
  BONUS_NO_WEAPON = 16,
  BONUS_NO_MAGIC = 17,
  BONUS_NEITHER = 18,
  BONUS_NO_HEAL = 19,
  BONUS_MANY_SKILLS = 20,
  BONUS_MANY_WEAPON = 21,
  BONUS_MANY_MAGIC = 22,
  BONUS_MANY_STEALS = 23,
  BONUS_MALE_ONLY = 24,
  BONUS_FEMALE_ONLY = 25,
  BONUS_ALONE = 26,
  BONUS_REPDIGIT = 28,
  BONUS_HUNDRED = 29,
  BONUS_CAPPED = 30,
  BONUS_ZERO = 31,
  BONUS_POISON_KILL = 32,
  BONUS_ONE_BLOW = 33,
  BONUS_WEAK_BLOW = 34,
  BONUS_ENEMY_KILL = 35,
  BONUS_IDLE = 40,
  BONUS_HERO_ABSENT = 41,
  BONUS_TIME_UP = 42,
  BONUS_PLAIN_ONLY = 43,
  BONUS_LAST_FORMATION = 63,
};
// A bonus counter is a signed byte; counting stops here.
constexpr int kBonusCounterMax = 127;
