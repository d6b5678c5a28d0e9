// The who-equips list: the members wearing one item or weapon, each with a change
// action (that member's equipment screen) and a remove action (takes it off at
// once), with comparison panels while the cursor is on a remove action.
#include <cstdio>

#include "battle/battle_unit.h"
#include "menus/market_common.h"
#include "menus/member_screens.h"

namespace {

using namespace members;

constexpr int kCountParam = 0;
constexpr int kChangeColumn = 0;
constexpr int kRemoveColumn = 1;

int Count(const CWindow* w) {
  int n = w->params[kCountParam];
  return n < 0 ? 0 : n > kPartySlots ? kPartySlots : n;
}
int Entry(const CWindow* w) { return w->cursor / 2; }
int Column(const CWindow* w) { return w->cursor % 2; }
int SlotOf(const CWindow* w, int entry) { return w->params[1 + 2 * entry]; }
int PositionOf(const CWindow* w, int entry) { return w->params[2 + 2 * entry]; }
int Top(const CWindow* w) {
  int n = Count(w);
  return 190 - screen::kRowStep * (n < 1 ? 1 : n);
}

// Whether the entry's member still wears the searched thing where it was found.
bool StillWorn(const CGameState* s, const CWindow* w, int entry) {
  int slot = SlotOf(w, entry);
  if (IsWeaponIndex(w->mode)) return WeaponOf(s, slot) == w->mode;
  return s->partyEquip[slot][PositionOf(w, entry)] == w->mode;
}

// Takes the searched thing off the entry's member (when still worn there).
void TakeOff(CGameState* s, const CWindow* w, int entry) {
  if (!StillWorn(s, w, entry)) return;
  int slot = SlotOf(w, entry);
  if (IsWeaponIndex(w->mode))
    s->partyWeapon[slot] = kNoWeapon;
  else
    s->partyEquip[slot][PositionOf(w, entry)] = -1;
}

// On a remove action: before as now equipped, after with the thing taken off.
void RebuildSnapshots(CGameState* s, CWindow* w) {
  if (Column(w) != kRemoveColumn || !Before(w) || !After(w)) return;
  int entry = Entry(w);
  int slot = SlotOf(w, entry);
  SetupPreview(s, Before(w), slot);
  uint8_t keptWeapon = s->partyWeapon[slot];
  int keptEquip[kEquipSlots];
  for (int k = 0; k < kEquipSlots; ++k) keptEquip[k] = s->partyEquip[slot][k];
  TakeOff(s, w, entry);
  SetupPreview(s, After(w), slot);
  s->partyWeapon[slot] = keptWeapon;
  for (int k = 0; k < kEquipSlots; ++k) s->partyEquip[slot][k] = keptEquip[k];
}

}  // namespace

void CGameState::SetupEquippedByWindow(CWindow* w, int item) {
  w->mode = item;
  int n = 0;
  for (int p = 0; p < kPartySlots; ++p) {
    if (party[p] == -1) continue;
    if (IsWeaponIndex(item)) {
      if (WeaponOf(this, p) != item) continue;
      w->params[1 + 2 * n] = p;
      w->params[2 + 2 * n] = 0;
      ++n;
    } else if (item >= 0 && item < kWeaponIndexBase) {
      for (int k = 0; k < kEquipSlots; ++k) {
        if (partyEquip[p][k] != item) continue;
        w->params[1 + 2 * n] = p;
        w->params[2 + 2 * n] = k;
        ++n;
        break;
      }
    }
  }
  w->params[kCountParam] = n;
  if (n > 0) CreateSnapshots(w);
}

void CGameState::DrawEquippedByWindow(CWindow* w) {
  using namespace screen;
  int y0 = Top(w);
  DrawBox(this, 160, y0, 480, 240);
  char buf[64];
  bool known = ItemRecord(w->mode) != nullptr;
  std::snprintf(buf, sizeof buf, "%s%s", known && favourite[w->mode] ? "★" : "", shop::ItemName(w->mode));
  DrawText(buf, 166, y0 + 6);
  int n = Count(w);
  if (n == 0) {
    DrawText("該当者はいませんでした。", 166, y0 + 46);
    return;
  }
  for (int i = 0; i < n; ++i) {
    int y = y0 + 46 + kRowStep * i;
    DrawText(MemberName(this, SlotOf(w, i)), 166, y);
    DrawText("装備変更", 316, y);
    DrawText("はずす", 416, y);
  }
  DrawCursor(this, 296 + 100 * Column(w), y0 + 45 + kRowStep * Entry(w));
  if (Column(w) == kRemoveColumn && Before(w) && After(w)) {
    int entry = Entry(w);
    DrawStatCompare(280, 240, w);
    DrawSkillCompare(30, 240, w, -1, SlotOf(w, entry), IsWeaponIndex(w->mode) ? 0 : PositionOf(w, entry) + 1);
  }
}

void CGameState::InputEquippedByWindow(int button, CWindow* w) {
  if (button == BTN_Z) {
    FreeSnapshots(w);
    return;
  }
  int n = Count(w);
  if (n == 0) return;
  int entry = Entry(w), column = Column(w);
  switch (button) {
    case BTN_DOWN:
    case BTN_UP:
      entry = (entry + (button == BTN_DOWN ? 1 : n - 1)) % n;
      w->cursor = 2 * entry + column;
      PlaySe(SE_CURSOR);
      RebuildSnapshots(this, w);
      return;
    case BTN_LEFT:
    case BTN_RIGHT:
      w->cursor = 2 * entry + (1 - column);
      PlaySe(SE_CURSOR);
      RebuildSnapshots(this, w);
      return;
    case BTN_C:
      break;
    default:
      return;
  }
  int slot = SlotOf(w, entry);
  if (column == kChangeColumn) {
    // The equipment screen works on this member, with no slot and no item chosen.
    int keptMember = w->memberSlot, keptSlot = w->equipSlot, keptItem = w->equipItem;
    w->memberSlot = slot;
    w->equipSlot = -1;
    w->equipItem = -1;
    OpenWindow(WND_EQUIPMENT, slot);
    w->memberSlot = keptMember;
    w->equipSlot = keptSlot;
    w->equipItem = keptItem;
    return;
  }
  TakeOff(this, w, entry);
  PlaySe(SE_CLOSE);
  RebuildSnapshots(this, w);
}
