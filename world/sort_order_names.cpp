// The labels of the item list's twelve sort keys, by key.
#include "world/menu_names.h"

const char gSortOrderNames[kSortKeyCount][kMenuNameSize] = {
    "おすすめ？",   "あいうえお",   "スキルレベル", "入手時刻",
    "希少度",       "武器のHP",     "武器の攻撃力", "武器の防御力",
    "武器の命中",   "武器の回避",   "武器のすばやさ", "武器の持久力",
};
