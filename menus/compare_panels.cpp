// The two panels the equipment-changing screens show while an item is chosen:
// HP and the six stats before and after, and the skills the item would bring and
// take away with the member's levels before and after. The calling screen keeps
// the two snapshot units in its window: buffers entry 0 as equipped now, entry 1
// with the candidate put on.
#include <cstdio>

#include "battle/battle_unit.h"
#include "core/tables.h"
#include "menus/screen_common.h"

namespace {

constexpr uint32_t kLowerColor = 0xFF0000FF;
constexpr uint32_t kEqualColor = 0xFF008000;
constexpr uint32_t kHigherColor = 0xFFFF0000;
constexpr int kNoWeapon = 255;
constexpr int kCompareRows = 8;

CBattleUnit* Snapshot(CWindow* w, int which) { return static_cast<CBattleUnit*>(w->buffers[which]); }

uint32_t ChangeColor(int before, int after) {
  return after < before ? kLowerColor : after == before ? kEqualColor : kHigherColor;
}

const char* SkillOrAbilityName(int id) {
  if (id >= 0 && id < kSkillCount) return gSkillTable[id].name;
  if (id >= kFirstAbilityId && id <= kLastAbilityId) return gAbilityNames[id - kFirstAbilityId];
  return nullptr;
}

// The record of the item now worn in a party slot's equipment slot, or null.
const CItemData* WornRecord(const CGameState* s, int partySlot, int equipSlot) {
  if (partySlot < 0 || partySlot >= kPartySlots) return nullptr;
  if (equipSlot == 0) {
    const int row = s->partyWeapon[partySlot];
    return row == kNoWeapon ? nullptr : ItemRecord(kWeaponIndexBase + row);
  }
  if (equipSlot >= 1 && equipSlot <= 4) return ItemRecord(s->partyEquip[partySlot][equipSlot - 1]);
  return nullptr;
}

}  // namespace

void CGameState::DrawStatCompare(int x, int y, CWindow* w) {
  using namespace screen;
  DrawBox(this, x, y, x + 320, y + 158);
  CBattleUnit* before = Snapshot(w, 0);
  CBattleUnit* after = Snapshot(w, 1);
  if (!before || !after) return;
  const int r = x + 318;
  // Plain functions, not member pointers: GCC's bounds sanitizer calls the wrong
  // member through a table of member pointers read in a counted loop.
  struct Row {
    const char* label;
    int (*value)(CBattleUnit& u);
  };
  static const Row kRows[] = {
      {"HP", [](CBattleUnit& u) { return u.MaxHp(); }},
      {"攻撃力", [](CBattleUnit& u) { return u.Attack(); }},
      {"防御力", [](CBattleUnit& u) { return u.Defense(); }},
      {"命中", [](CBattleUnit& u) { return u.Accuracy(); }},
      {"回避", [](CBattleUnit& u) { return u.Evasion(); }},
      {"すばやさ", [](CBattleUnit& u) { return u.Speed(); }},
      {"持久力", [](CBattleUnit& u) { return u.Endurance(); }},
  };
  char buf[32];
  for (int i = 0; i < 7; ++i) {
    const int ty = y + 4 + kRowStep * i;
    const int b = kRows[i].value(*before);
    const int a = kRows[i].value(*after);
    DrawText(kRows[i].label, x + 4, ty);
    std::snprintf(buf, sizeof buf, "%d", b);
    DrawTextRight(buf, x + 144, ty);
    DrawText("→", x + 154, ty);
    std::snprintf(buf, sizeof buf, "%d", a);
    DrawTextRight(buf, x + 214, ty);
    if (a == b) {
      DrawText("→ Even", r - 80, ty, kEqualColor);
      continue;
    }
    const uint32_t color = ChangeColor(b, a);
    DrawText(a < b ? "↓" : "↑", r - 80, ty, color);
    std::snprintf(buf, sizeof buf, "%d", a < b ? b - a : a - b);
    DrawText(buf, r - 60, ty, color);
  }
}

void CGameState::DrawSkillCompare(int x, int y, CWindow* w, int item, int partySlot, int equipSlot) {
  using namespace screen;
  DrawBox(this, x, y, x + 250, y + 179);
  CBattleUnit* before = Snapshot(w, 0);
  CBattleUnit* after = Snapshot(w, 1);
  if (!before || !after) return;
  const int r = x + 248;

  // First what the candidate brings, then what the worn item has that it does not.
  int list[kCompareRows] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int filled = 0;
  if (item >= 0)
    if (const CItemData* rec = ItemRecord(item))
      for (int k = 0; k < 4; ++k)
        if (rec->skill[k] >= 0) list[filled++] = rec->skill[k];
  if (const CItemData* worn = WornRecord(this, partySlot, equipSlot)) {
    for (int k = 0; k < 4 && filled < kCompareRows; ++k) {
      const int id = worn->skill[k];
      bool listed = false;
      for (int j = 0; j < 4; ++j) listed = listed || list[j] == id;
      if (!listed) list[filled++] = id;
    }
  }

  char buf[32];
  for (int j = 0; j < kCompareRows; ++j) {
    const int ty = y + 4 + kRowStep * j;
    const char* name = SkillOrAbilityName(list[j]);
    if (!name) {
      DrawText(kEmptyEntry, x + 4, ty);
      continue;
    }
    DrawText(name, x + 4, ty);
    DrawTextRight("SLv.", x + 184, ty);
    const int b = before->SkillLevel(list[j]);
    const int a = after->SkillLevel(list[j]);
    std::snprintf(buf, sizeof buf, "%d ", b);
    DrawTextRight(buf, x + 204, ty);
    DrawText("→", x + 209, ty);
    std::snprintf(buf, sizeof buf, "%d ", a);
    DrawTextRight(buf, r - 5, ty, ChangeColor(b, a));
  }
}
