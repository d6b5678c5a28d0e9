// Kinds and elements of a battle hit, and the random source behind CBattle::Roll.
#pragma once

// How CBattle::Hit treats a power: weapon hits meet the target's defence, technique
// hits only its evasion, magic its reflection; fixed hits skip all tests; a heal
// restores the amount.
enum HitKind : int {
  HIT_WEAPON = 0,
  HIT_TECHNIQUE = 1,
  HIT_MAGIC = 2,
  HIT_FIXED = 3,
  HIT_HEAL = 8,
};

// Elements in the order of the resistance (157..162) and weakness (163..168) abilities.
enum Element : int {
  ELEMENT_NONE = 0,
  ELEMENT_FIRE = 1,
  ELEMENT_ICE = 2,
  ELEMENT_WIND = 3,
  ELEMENT_EARTH = 4,
  ELEMENT_LIGHT = 5,
  ELEMENT_DARK = 6,
};

// Every battle roll draws one value 0..999 from this source (rand() % 1000 by
// default). Tests put in a scripted source to fix the rolls; nullptr restores rand.
using BattleDrawFn = int (*)();
void SetBattleDrawSource(BattleDrawFn source);
int BattleDraw();
