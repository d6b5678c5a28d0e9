// The names of the field skills, by field skill number.
#include "world/menu_names.h"

const char gFieldSkillNames[kFieldSkillCount][kMenuNameSize] = {
    "なし",   "発火",   "氷結",     "風刃",     "土塊",     "はしご",
    "ダッシュ", "ランプ", "爆弾",     "双眼鏡",   "方位磁針", "パーティー交代",
};
