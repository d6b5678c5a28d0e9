// The battle conditions with a rule of their own. The field chooses one when a
// script names none and hands it over in CGameState::battleCondition; the battle
// keeps it in CBattle::condition.
#pragma once

enum : int {
  CONDITION_NONE = 0,
  CONDITION_HEAT = 1,
  CONDITION_SNOW = 2,  // snowfall, and everyone moves slower; weather on the field
  CONDITION_DARKNESS = 4,
  CONDITION_SUNSHINE = 5,
  CONDITION_WATERFALL = 6,
  CONDITION_MAGIC_FIELD = 7,
  CONDITION_FROST = 8,
  CONDITION_GALE = 9,
  CONDITION_AFTER_CLIMB = 10,
  CONDITION_GENERAL = 11,
  CONDITION_BOSS_A = 17,
  CONDITION_BOSS_B = 18,
};
