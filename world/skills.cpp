// The battle actions of the demo world, one row per skill id 0..126.
//
// Columns after the name: may aim at one ally, one opponent, the own side, the other
// side; walks up to the target (and so keeps its full charge); gauge cost; charge.
// An empty row (no flags, cost 0, charge 0) is an id the battle never performs.
// Rows 1, 3, 7, 9, 13, 38, 51 and 64 have no battle routine: a unit charges them and
// then stands down. Nothing in the world grants them.
#include "core/tables.h"

// clang-format off
constinit const CSkillData gSkillTable[kSkillCount] = {
  //         name              own oth own oth walk cost  charge
  //                           one one all all
  /*   0 */ CSkillData("なにもしない",  0, 0, 0, 0, 0,   0,      0),
  /*   1 */ CSkillData("",             0, 0, 0, 0, 0,  10,   5000),
  /*   2 */ CSkillData("大いなる癒し",  0, 0, 1, 0, 0,  80,  60000),  // every party member, healed and cured
  /*   3 */ CSkillData("",             0, 0, 0, 0, 0,  10,   5000),
  /*   4 */ CSkillData("かすめ取る",    0, 1, 0, 0, 1,  10,   3000),  // money for the prize
  /*   5 */ CSkillData("魔力集中",      0, 0, 0, 0, 0,  10,  20000),  // the next spells hit harder
  /*   6 */ CSkillData("捨て身の一撃",  0, 1, 0, 0, 1,  20,   4000),  // three times the attack, half own HP
  /*   7 */ CSkillData("",             0, 1, 0, 0, 1,  10,   3000),
  /*   8 */ CSkillData("身構える",      0, 0, 0, 0, 0,   5,   1000),  // every hit this turn is guarded
  /*   9 */ CSkillData("",             1, 0, 0, 0, 0,  10,   3000),
  /*  10 */ CSkillData("機兵に乗る",    0, 0, 0, 0, 0,  30,  10000),
  /*  11 */ CSkillData("機兵を降りる",  0, 0, 0, 0, 0,  10,   5000),
  /*  12 */ CSkillData("大地砕き",      0, 1, 0, 0, 1,  40,   8000),  // everyone near the target
  /*  13 */ CSkillData("様子を見る",    0, 0, 0, 0, 0,   0,   1000),
  /*  14 */ CSkillData(),
  /*  15 */ CSkillData(),
  /*  16 */ CSkillData("攻撃",          0, 1, 0, 0, 1,  15,   3000),
  /*  17 */ CSkillData("二段斬り",      0, 1, 0, 0, 1,  25,   3500),  // followed by row 112
  /*  18 */ CSkillData("渾身の一撃",    0, 1, 0, 0, 1,  25,   5000),
  /*  19 */ CSkillData("小手打ち",      0, 1, 0, 0, 1,   8,   2500),
  /*  20 */ CSkillData("気迫崩し",      0, 1, 0, 0, 1,  25,   4000),  // lowers the target's gauge
  /*  21 */ CSkillData("衝撃波",        0, 1, 0, 0, 1,  35,   6000),  // radius grows with the level
  /*  22 */ CSkillData("疾風突き",      0, 1, 0, 0, 1,  20,   1500),  // runs in at double speed
  /*  23 */ CSkillData("命削り",        0, 1, 0, 0, 1,  35,   5000),  // cuts the target's max HP
  /*  24 */ CSkillData("幻影連撃",      0, 1, 0, 0, 1,  40,   6000),  // one light hit per level
  /*  25 */ CSkillData("剣の舞",        0, 1, 0, 0, 1,  30,   4000),  // dances on to the nearest unit
  /*  26 */ CSkillData("紅蓮撃",        0, 1, 0, 0, 1,  20,   3500),
  /*  27 */ CSkillData("氷晶撃",        0, 1, 0, 0, 1,  20,   3500),
  /*  28 */ CSkillData("旋風撃",        0, 1, 0, 0, 1,  20,   3500),
  /*  29 */ CSkillData("岩砕撃",        0, 1, 0, 0, 1,  20,   3500),
  /*  30 */ CSkillData("光輝撃",        0, 1, 0, 0, 1,  20,   3500),
  /*  31 */ CSkillData("暗黒撃",        0, 1, 0, 0, 1,  20,   3500),
  /*  32 */ CSkillData("火球の術",      0, 1, 0, 1, 0,  20, 100000),
  /*  33 */ CSkillData("氷槍の術",      0, 1, 0, 1, 0,  20, 100000),
  /*  34 */ CSkillData("烈風の術",      0, 1, 0, 1, 0,  20, 100000),
  /*  35 */ CSkillData("石礫の術",      0, 1, 0, 1, 0,  20, 100000),
  /*  36 */ CSkillData("聖光の術",      0, 1, 0, 1, 0,  20, 100000),
  /*  37 */ CSkillData("冥闇の術",      0, 1, 0, 1, 0,  20, 100000),
  /*  38 */ CSkillData("瞑想",          0, 0, 0, 0, 0,   0,   8000),
  /*  39 */ CSkillData("混沌の術",      0, 0, 0, 1, 0,  40, 120000),  // one cast per level, any element
  /*  40 */ CSkillData("応急手当",      1, 0, 0, 0, 1,  10,   2000),
  /*  41 */ CSkillData("祝福の祈り",    0, 0, 1, 0, 0,  30,  60000),
  /*  42 */ CSkillData("浄化の祈り",    0, 0, 1, 0, 0,  20,  40000),  // cures, or heals the healthy
  /*  43 */ CSkillData("気付け",        1, 0, 0, 0, 1,   5,   2000),  // gauge for an ally
  /*  44 */ CSkillData("眠り針",        0, 1, 0, 0, 1,  15,   4000),
  /*  45 */ CSkillData("毒針",          0, 1, 0, 0, 1,  15,   4000),
  /*  46 */ CSkillData("封じの札",      0, 1, 0, 0, 1,  15,   4000),
  /*  47 */ CSkillData("惑わしの鈴",    0, 1, 0, 0, 1,  15,   4000),
  /*  48 */ CSkillData("しびれ針",      0, 1, 0, 0, 1,  15,   4000),
  /*  49 */ CSkillData("疲れの呪い",    0, 1, 0, 0, 1,  15,   4000),
  /*  50 */ CSkillData("腐れの呪い",    0, 1, 0, 0, 1,  15,   4000),
  /*  51 */ CSkillData("にらみ合い",    0, 0, 0, 0, 0,   0,   3000),
  /*  52 */ CSkillData("勇気の歌",      0, 0, 1, 0, 0,  25,  75000),
  /*  53 */ CSkillData("守りの歌",      0, 0, 1, 0, 0,  25,  75000),
  /*  54 */ CSkillData("疾風の歌",      0, 0, 1, 0, 0,  25,  75000),
  /*  55 */ CSkillData("達人の歌",      0, 0, 1, 0, 0,  30,  75000),
  /*  56 */ CSkillData("炎の付与",      1, 0, 0, 0, 1,   8,   2000),
  /*  57 */ CSkillData("氷の付与",      1, 0, 0, 0, 1,   8,   2000),
  /*  58 */ CSkillData("風の付与",      1, 0, 0, 0, 1,   8,   2000),
  /*  59 */ CSkillData("土の付与",      1, 0, 0, 0, 1,   8,   2000),
  /*  60 */ CSkillData("光の付与",      1, 0, 0, 0, 1,   8,   2000),
  /*  61 */ CSkillData("闇の付与",      1, 0, 0, 0, 1,   8,   2000),
  /*  62 */ CSkillData(),
  /*  63 */ CSkillData(),
  /*  64 */ CSkillData("未完の奥義",    0, 0, 0, 0, 0,  20,  10000),
  /*  65 */ CSkillData(),
  /*  66 */ CSkillData(),
  /*  67 */ CSkillData(),
  /*  68 */ CSkillData(),
  /*  69 */ CSkillData(),
  /*  70 */ CSkillData(),
  /*  71 */ CSkillData(),
  /*  72 */ CSkillData(),
  /*  73 */ CSkillData(),
  /*  74 */ CSkillData(),
  /*  75 */ CSkillData(),
  /*  76 */ CSkillData(),
  /*  77 */ CSkillData("蘇生の祈り",    1, 0, 0, 0, 0,  40,  30000),  // aimed at any party member
  /*  78 */ CSkillData("吸精の波動",    0, 0, 0, 1, 0,  50,  80000),  // what it drains heals the own side
  /*  79 */ CSkillData(),
  /*  80 */ CSkillData("財布狙い",      0, 1, 0, 0, 1,  10,   3000),  // takes the party's money
  /*  81 */ CSkillData("眠り胞子",      0, 0, 0, 1, 0,  20,  30000),
  /*  82 */ CSkillData("毒胞子",        0, 0, 0, 1, 0,  20,  30000),
  /*  83 */ CSkillData("潜行",          0, 0, 0, 0, 0,  10,   3000),
  /*  84 */ CSkillData("消え去る",      0, 0, 0, 0, 0,   0,   1000),
  /*  85 */ CSkillData("吸血",          0, 1, 0, 0, 1,  15,   3000),
  /*  86 */ CSkillData("毒牙",          0, 1, 0, 0, 1,  20,   3500),
  /*  87 */ CSkillData("鬨の声",        0, 0, 1, 0, 0,  40,  60000),
  /*  88 */ CSkillData("鈍足の糸",      0, 1, 0, 0, 1,  15,   3000),
  /*  89 */ CSkillData("力を溜める",    0, 0, 0, 0, 0,   0,   5000),
  /*  90 */ CSkillData("腐敗の霧",      0, 0, 0, 1, 0,  30,  50000),
  /*  91 */ CSkillData("惑い胞子",      0, 0, 0, 1, 0,  25,  30000),
  /*  92 */ CSkillData("分裂",          0, 0, 0, 0, 0,  30,  10000),
  /*  93 */ CSkillData("死者の呼び声",  0, 0, 0, 0, 0,  60,  80000),
  /*  94 */ CSkillData("墨吐き",        0, 1, 0, 0, 1,  10,   2500),
  /*  95 */ CSkillData("睨みつけ",      0, 0, 0, 1, 0,  20,  20000),
  /*  96 */ CSkillData("電撃",          0, 1, 0, 0, 0,  20,  20000),
  /*  97 */ CSkillData("伏兵狩り",      0, 0, 0, 1, 0,  50,  60000),  // fells the bench
  /*  98 */ CSkillData("死の手",        0, 1, 0, 0, 1,  40,   5000),
  /*  99 */ CSkillData("刻の咆哮",      0, 0, 0, 1, 0,  35,  50000),  // stronger every turn
  /* 100 */ CSkillData("七色の胞子",    0, 1, 0, 1, 0,  35,  40000),
  /* 101 */ CSkillData(),
  /* 102 */ CSkillData(),
  /* 103 */ CSkillData(),
  /* 104 */ CSkillData(),
  /* 105 */ CSkillData("業火の審判",    0, 0, 0, 1, 0,  80, 150000),
  /* 106 */ CSkillData("氷河の審判",    0, 0, 0, 1, 0,  80, 150000),
  /* 107 */ CSkillData("嵐の審判",      0, 0, 0, 1, 0,  80, 150000),
  /* 108 */ CSkillData("大地の審判",    0, 0, 0, 1, 0,  80, 150000),
  /* 109 */ CSkillData("天光の審判",    0, 0, 0, 1, 0,  80, 150000),
  /* 110 */ CSkillData("深淵の審判",    0, 0, 0, 1, 0,  80, 150000),
  /* 111 */ CSkillData("終焉の光",      0, 0, 0, 1, 0,  80, 150000),  // strikes the whole party, bench too
  /* 112 */ CSkillData("追撃",          0, 1, 0, 0, 1,   0,   2000),  // second strike of row 17
  /* 113 */ CSkillData(),
  /* 114 */ CSkillData(),
  /* 115 */ CSkillData(),
  /* 116 */ CSkillData(),
  /* 117 */ CSkillData(),
  /* 118 */ CSkillData(),
  /* 119 */ CSkillData(),
  /* 120 */ CSkillData(),
  /* 121 */ CSkillData(),
  /* 122 */ CSkillData(),
  /* 123 */ CSkillData(),
  /* 124 */ CSkillData(),
  /* 125 */ CSkillData(),
  /* 126 */ CSkillData(),
};
// clang-format on
