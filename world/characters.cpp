// The sixteen characters of the demo world. Row 0 is the hero; name entry and
// loading a game replace the hero's name and sex.
#include "core/tables.h"

// clang-format off
constinit CCharacterData gCharacterTable[kCharacterCount] = {
  //              name        HP  atk def  acc eva spd end  innate     male
  CCharacterData("ハルト",     70,  50, 15, 100, 20, 35, 15, 128, 128, true),   // the hero, a courier's son
  CCharacterData("セリオ",     85,  62, 14, 110, 18, 40, 14, 134, 134, true),   // swordsman of the river guard
  CCharacterData("ミルフィ",   45,  18,  6,  90, 22, 42, 16, 141, 141, false),  // scholar of the four winds
  CCharacterData("ガルド",    120,  58, 22,  95,  8, 25, 15, 130, 130, true),   // captain of the town watch
  CCharacterData("ヴェイン",   95,  70, 16, 105, 24, 45, 12, 131, 131, true),   // lone mercenary
  CCharacterData("ポポ",       60,  22, 10,  80, 30, 30, 17, 187, 187, false),  // herbalist of the moss folk
  CCharacterData("テオ",       65,  40, 12, 120, 15, 38, 13, 139,  10, true),   // tinkerer; variant 1 rides his machine
  CCharacterData("リン",       40,  30,  8, 100, 35, 55, 11, 138, 138, false),  // child prodigy
  CCharacterData("シズク",     55,  28,  9,  95, 28, 48, 14, 137, 137, false),  // spirit of the frozen lake
  CCharacterData("マルコ",     60,  25, 10,  90, 15, 32, 13, 183, 183, true),   // merchant who pays for his spells
  CCharacterData("ドルガ",    150,  75, 25,  70,  5, 15, 17, 176, 176, true),   // old stone-breaker
  CCharacterData("フウカ",     55,  45,  8, 130, 50, 75, 12, 194, 194, false),  // dancer of the wind shrine
  CCharacterData("クロウ",     60,  48, 10, 160, 40, 90, 10, 195, 195, true),   // rooftop thief
  CCharacterData("エレナ",     65,  20, 12,  85, 20, 30, 16, 205, 205, false),  // priestess of the lantern
  CCharacterData("ザイン",    110,  85, 20, 100, 10, 28, 14, 209, 209, true),   // knight of the black banner
  CCharacterData("ピピン",     50,  40,  8, 140, 35, 80, 10, 208, 208, true),   // scout of the mountain road
};
// clang-format on
