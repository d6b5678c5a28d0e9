// The party member list: the members of the party slots, picked for equipping
// (mode 0), as the field leader (mode 1) or for the member menu (mode 2). While a
// weapon is being equipped it shows the member's current weapon and the
// comparison panels for the member under the cursor.
#include <cstdio>

#include "battle/battle_unit.h"
#include "menus/member_screens.h"

namespace {

using namespace members;

enum : int { kModeEquip = 0, kModeLeader = 1, kModeMemberMenu = 2 };
constexpr int kCountParam = 0;
constexpr int kSlotsParam = 5;  // params[5..12]: party slots of the listed members

int Count(const CWindow* w) {
  int n = w->params[kCountParam];
  return n < 0 ? 0 : n > kPartySlots ? kPartySlots : n;
}

// The party slot of the row under the cursor, or -1.
int SlotUnderCursor(const CWindow* w) {
  if (w->cursor < 0 || w->cursor >= Count(w)) return -1;
  return w->params[kSlotsParam + w->cursor];
}

bool EquippingWeapon(const CWindow* w) { return w->equipItem >= kWeaponIndexBase; }

// Before: the member as equipped now; after: holding the weapon being equipped.
void RebuildSnapshots(CGameState* s, CWindow* w) {
  int slot = SlotUnderCursor(w);
  if (slot < 0 || !Before(w) || !After(w)) return;
  SetupPreview(s, Before(w), slot);
  uint8_t kept = s->partyWeapon[slot];
  s->partyWeapon[slot] = static_cast<uint8_t>(w->equipItem - kWeaponIndexBase);
  SetupPreview(s, After(w), slot);
  s->partyWeapon[slot] = kept;
}

}  // namespace

void CGameState::SetupMemberListWindow(CWindow* w) {
  int n = 0;
  for (int p = 0; p < kPartySlots; ++p)
    if (party[p] != -1) w->params[kSlotsParam + n++] = p;
  w->params[kCountParam] = n;
  if (EquippingWeapon(w) && n > 0) {
    CreateSnapshots(w);
    RebuildSnapshots(this, w);
  }
}

void CGameState::DrawMemberListWindow(CWindow* w) {
  using namespace screen;
  int n = Count(w);
  DrawBox(this, 40, 32, 200, kRowStep * n + 36);
  for (int i = 0; i < n; ++i) {
    int slot = w->params[kSlotsParam + i];
    bool refused = EquippingWeapon(w) && !CanWield(this, slot, w->equipItem);
    DrawText(MemberName(this, slot), 72, 34 + kRowStep * i, refused ? kDisabledColor : kTextColor);
  }
  DrawCursor(this, 44, 36 + kRowStep * w->cursor);

  int slot = SlotUnderCursor(w);
  if (!EquippingWeapon(w) || slot < 0) return;
  const CItemData* current = ItemRecord(WeaponOf(this, slot));
  DrawBox(this, 200, 30, 440, 55);
  if (current) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "変更前：%s", current->name);
    DrawText(buf, 204, 34);
  } else {
    DrawText("変更前： - - - ", 204, 34);
  }
  DrawBox(this, 200, 55, 440, 147);
  DrawSkillLines(current, 204, 59, 438);
  if (Before(w) && After(w)) {
    DrawStatCompare(280, 200, w);
    DrawSkillCompare(30, 200, w, w->equipItem, slot, 0);
  }
}

void CGameState::InputMemberListWindow(int button, CWindow* w) {
  using namespace screen;
  if (button == BTN_Z) {
    FreeSnapshots(w);
    return;
  }
  if (MoveCursorWrapped(this, w, button, Count(w))) {
    if (EquippingWeapon(w)) RebuildSnapshots(this, w);
    return;
  }
  int slot = SlotUnderCursor(w);
  if (slot < 0) return;

  if (button == BTN_X) {
    OpenUnitStatus(this, slot);
    return;
  }
  if (button != BTN_C) return;

  if (w->mode == kModeLeader) {
    leaderCharacter = party[slot];
    leaderChanged = 1;
    CloseWindows(-2);
    PlaySe(SE_OPEN);
    return;
  }
  if (w->mode == kModeMemberMenu) {
    CWindow* menu = OpenWindow(WND_MEMBER_MENU, 0);
    menu->mode = slot;
    menu->params[0] = 1;
    return;
  }
  if (w->mode != kModeEquip) return;

  int result = EquipFromWindow(w);
  if (result > 0) {
    CloseWindows(WND_ITEM_LIST);
    return;
  }
  if (result != -1) {
    PlaySe(SE_REFUSE);
    return;
  }
  if (!EquippingWeapon(w)) {
    // The equipment screen inherits the item being equipped, if any.
    OpenWindow(WND_EQUIPMENT, slot);
    return;
  }
  if (!CanWield(this, slot, w->equipItem)) {
    PlaySe(SE_REFUSE);
    return;
  }
  w->memberSlot = slot;
  w->equipSlot = 0;
  if (EquipFromWindow(w) > 0)
    CloseWindows(WND_ITEM_DETAIL);
  else
    PlaySe(SE_REFUSE);
  w->equipSlot = -1;
}
