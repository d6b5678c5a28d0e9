// The equipment screen: one member's weapon, four equipment slots and innate
// skill, with the skills the selected row grants. Confirming a slot opens the item
// list for it or, with an item already in the equipping context, puts that item
// in at once while the comparison panels show the change.
#include <cstdio>

#include "battle/battle_unit.h"
#include "menus/market_common.h"
#include "menus/member_screens.h"

namespace {

using namespace members;

// The cursor row minus 1 is the equipSlot number: the weapon row gives 0, rows 2 to 5 give 1 to 4.
enum : int { kNameRow = 0, kWeaponRow = 1, kFirstSlotRow = 2, kLastSlotRow = 5, kInnateRow = 6 };
constexpr int kRows = 7;
constexpr int kFreeSpaceAbility = 128;
constexpr int kFreeSpaceLevel = 8;

// The drawn line of each cursor row.
constexpr int kCursorLine[kRows] = {0, 2, 4, 5, 6, 7, 9};

// The frame starts one row step lower for each party slot.
int Top(const CWindow* w) { return screen::kRowStep * w->mode + 32; }
// Item 0 counts as an item; a negative number means nothing is being equipped.
bool Equipping(const CWindow* w) { return w->equipItem >= 0; }
bool OnSlotRow(const CWindow* w) { return w->cursor >= kFirstSlotRow && w->cursor <= kLastSlotRow; }

int InnateSkill(const CGameState* s, int slot) {
  int c = CharacterOf(s, slot);
  return c < 0 ? -1 : gCharacterTable[c].GetInnateSkill(s->innateVariant[c]);
}

// Gives -1 for a slot or position out of range, which callers treat like an empty slot.
int ItemInSlot(const CGameState* s, int slot, int position) {
  if (slot < 0 || slot >= kPartySlots || position < 0 || position >= kEquipSlots) return -1;
  return s->partyEquip[slot][position];
}

// The after-snapshot: on an equipment slot row with the item in that slot,
// elsewhere the member as equipped now.
void RebuildAfter(CGameState* s, CWindow* w) {
  // The snapshots exist just when the window was set up with an item, so without them there is
  // nothing to rebuild.
  int slot = w->mode;
  if (!After(w) || CharacterOf(s, slot) < 0) return;
  if (!OnSlotRow(w)) {
    SetupPreview(s, After(w), slot);
    return;
  }
  // SetupPreview is given a party slot and no item, so the item is put into the live equipment for
  // the call and the old one restored after. Without the restore, moving the cursor would equip
  // it. Cursor row 3, for example, swaps position 1.
  int& held = s->partyEquip[slot][w->cursor - kFirstSlotRow];
  int kept = held;
  held = w->equipItem;
  SetupPreview(s, After(w), slot);
  held = kept;
}

// The name and innate rows have no equipment slot and give -1.
void FollowCursor(CWindow* w) {
  w->equipSlot = w->cursor >= kWeaponRow && w->cursor <= kLastSlotRow ? w->cursor - 1 : -1;
}

}  // namespace

void CGameState::SetupEquipmentWindow(CWindow* w, int partySlot) {
  w->mode = partySlot;
  if (Equipping(w) && CharacterOf(this, partySlot) >= 0) {
    CreateSnapshots(w);
    SetupPreview(this, Before(w), partySlot);
    // Both snapshots start as the member is now; the after one changes once a cursor move calls
    // RebuildAfter.
    SetupPreview(this, After(w), partySlot);
  }
}

void CGameState::DrawEquipmentWindow(CWindow* w) {
  using namespace screen;
  int slot = w->mode;
  if (CharacterOf(this, slot) < 0) return;
  int y0 = Top(w);
  auto line = [y0](int i) { return y0 + 4 + kRowStep * i; };

  DrawBox(this, 40, y0, 280, y0 + 224);
  DrawText(MemberName(this, slot), 74, line(0));
  DrawText("武器", 44, line(1));
  const CItemData* weapon = ItemRecord(WeaponOf(this, slot));
  DrawText(weapon ? weapon->name : kEmptyEntry, 74, line(2));
  DrawText("装備", 44, line(3));
  for (int k = 0; k < kEquipSlots; ++k) {
    const CItemData* item = ItemRecord(ItemInSlot(this, slot, k));
    DrawText(item ? item->name : kEmptyEntry, 74, line(4 + k));
  }
  DrawText("固有スキル", 44, line(8));
  DrawText(shop::SkillName(InnateSkill(this, slot)), 74, line(9));
  if (w->cursor >= 0 && w->cursor < kRows) DrawCursor(this, 44, line(kCursorLine[w->cursor]));

  // The skill panel normally sits beside the member's box. While comparing it moves to 15 and ends
  // at 15 + 117 = 132, just above the comparison panel at 135.
  int y1 = y0 + 55;
  if (Equipping(w) && OnSlotRow(w) && Before(w) && After(w)) {
    DrawStatCompare(300, 135, w);
    DrawSkillCompare(300, 295, w, w->equipItem, slot, w->cursor - 1);
    y1 = 15;
  }
  DrawBox(this, 300, y1, 550, y1 + 25);
  DrawText("セットされているスキル", 302, y1 + 2);
  DrawBox(this, 300, y1 + 25, 550, y1 + 117);
  int x = 304, y = y1 + 29;
  if (w->cursor == kWeaponRow) {
    DrawSkillLines(weapon, x, y, 548);
  } else if (OnSlotRow(w)) {
    DrawSkillLines(ItemRecord(ItemInSlot(this, slot, w->cursor - kFirstSlotRow)), x, y, 548);
  } else if (w->cursor == kInnateRow) {
    for (int i = 0; i < 4; ++i) {
      int ty = y + kRowStep * i;
      // The free-space ability is the one innate skill that lists a granted skill, on the first
      // line at a fixed level; the other lines stay empty entries.
      if (i == 0 && InnateSkill(this, slot) == kFreeSpaceAbility) {
        DrawText(shop::SkillName(freeSpaceSkill), x, ty);
        DrawSkillLevel(kFreeSpaceLevel, 548, ty);
      } else {
        DrawText(kEmptyEntry, x, ty);
      }
    }
  }
}

void CGameState::InputEquipmentWindow(int button, CWindow* w) {
  using namespace screen;
  // Handled before the member check, so the snapshots are freed even when the party slot is empty.
  if (button == BTN_Z) {
    FreeSnapshots(w);
    return;
  }
  int slot = w->mode;
  if (CharacterOf(this, slot) < 0) return;
  if (MoveCursorWrapped(this, w, button, kRows)) {
    FollowCursor(w);
    if (Equipping(w)) RebuildAfter(this, w);
    return;
  }

  if (button == BTN_C && w->cursor >= kWeaponRow && w->cursor <= kLastSlotRow) {
    // Only weapons go into the weapon slot, and weapons only there.
    bool weapon = IsWeaponIndex(w->equipItem);
    // Refuses when row and item kind disagree: a weapon on row 2 compares false with true. Without
    // an item the test is skipped, since there is no kind to match.
    if (Equipping(w) && (w->cursor == kWeaponRow) != weapon) {
      PlaySe(SE_REFUSE);
      return;
    }
    // The chosen member and slot are set on the window before EquipFromWindow and the item list
    // are called, and cleared once the confirm is done.
    w->memberSlot = slot;
    w->equipSlot = w->cursor - 1;
    int result = EquipFromWindow(w);
    if (result > 0)
      CloseWindows(WND_ITEM_DETAIL);
    else if (result == -1)
      OpenWindow(WND_ITEM_LIST, 0);
    else
      PlaySe(SE_REFUSE);
    w->memberSlot = -1;
    // It stays -1 until the next cursor move or confirm sets it again, even though the cursor is
    // still on a slot row.
    w->equipSlot = -1;
    return;
  }
  // Confirm passes here just for the name and innate rows, the others being handled above; BTN_X
  // passes on every row.
  if (button != BTN_X && !(button == BTN_C && (w->cursor == kNameRow || w->cursor == kInnateRow))) return;

  switch (w->cursor) {
    case kNameRow:
      // The member menu is refused while an item is being equipped, as is the innate skill's
      // detail below.
      if (Equipping(w))
        PlaySe(SE_REFUSE);
      else
        OpenWindow(WND_MEMBER_MENU, 0)->mode = slot;
      break;
    case kWeaponRow:
      // An empty weapon slot has no detail to open, so the button does nothing.
      if (WeaponOf(this, slot) >= 0) OpenWindow(WND_ITEM_DETAIL, WeaponOf(this, slot));
      break;
    case kInnateRow:
      if (Equipping(w))
        PlaySe(SE_REFUSE);
      else
        OpenWindow(WND_SKILL_DETAIL, InnateSkill(this, slot));
      break;
    default:
      if (OnSlotRow(w)) {
        int item = ItemInSlot(this, slot, w->cursor - kFirstSlotRow);
        if (item >= 0) OpenWindow(WND_ITEM_DETAIL, item);
      }
      break;
  }
}
