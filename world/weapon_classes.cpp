#include "world/weapon_classes.h"

// In the order of the weapon table's classes of twenty rows.
const char gWeaponCategoryNames[kWeaponClassCount][kWeaponClassNameSize] = {
    "長剣", "槍", "斧", "短剣", "手袋", "杖", "特殊武器",
};
