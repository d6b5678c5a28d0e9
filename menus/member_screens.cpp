/*
 * Gives the member screens checked access to party slots and handles the battle units they use for
 * previews. Character, name and weapon lookups turn a bad slot into -1 or an empty name, so
 * callers can test one value. Snapshots live in the first two buffers of a window: they are
 * created, filled through SetupPreview and later freed.
 */
#include "menus/member_screens.h"

#include "battle/battle_unit.h"
#include "menus/market_common.h"

const uint32_t gAptitudeColors[12] = {
    0x80000000, 0x80000000, 0x80000000, 0x80000000, 0x800000FF, 0x800060E0,
    0x8000C0C0, 0x8000FF80, 0x8080FF40, 0x80FFC000, 0x80FF8000, 0x80FF0000,
};

namespace members {

CBattleUnit* Before(CWindow* w) { return static_cast<CBattleUnit*>(w->buffers[0]); }
CBattleUnit* After(CWindow* w) { return static_cast<CBattleUnit*>(w->buffers[1]); }

void CreateSnapshots(CWindow* w) {
  // Allocates only what is absent, so a repeated call keeps the existing units.
  if (!w->buffers[0]) w->buffers[0] = new CBattleUnit;
  if (!w->buffers[1]) w->buffers[1] = new CBattleUnit;
}

void FreeSnapshots(CWindow* w) {
  delete Before(w);
  delete After(w);
  // Cleared so that a second call deletes nothing and drawing code can see that no snapshots
  // exist.
  w->buffers[0] = nullptr;
  w->buffers[1] = nullptr;
}

void SetupPreview(CGameState* s, CBattleUnit* unit, int partySlot) {
  if (unit) unit->Setup(partySlot, s, 0, -1);
}

int CharacterOf(const CGameState* s, int partySlot) {
  if (partySlot < 0 || partySlot >= kPartySlots) return -1;
  int c = s->party[partySlot];
  return c >= 0 && c < kCharacterCount ? c : -1;
}

const char* MemberName(const CGameState* s, int partySlot) {
  int c = CharacterOf(s, partySlot);
  return c < 0 ? "" : gCharacterTable[c].GetName();
}

int WeaponOf(const CGameState* s, int partySlot) {
  if (partySlot < 0 || partySlot >= kPartySlots) return -1;
  int row = s->partyWeapon[partySlot];
  // A stored row past the weapon table means no weapon.
  return row < kWeaponRowCount ? kWeaponIndexBase + row : -1;
}

bool CanWield(const CGameState* s, int partySlot, int weaponIndex) {
  int c = CharacterOf(s, partySlot);
  if (c < 0 || !IsWeaponIndex(weaponIndex)) return false;
  return gWeaponTable[weaponIndex - kWeaponIndexBase].usable[c] != 0;
}

void DrawSkillLines(const CItemData* record, int x, int y, int levelRight) {
  using namespace screen;
  for (int i = 0; i < 4; ++i, y += kRowStep) {
    // Without a record, all four lines show the empty text.
    int id = record ? record->skill[i] : -1;
    if (id < 0) {
      DrawText(kEmptyEntry, x, y);
      continue;
    }
    DrawText(shop::SkillName(id), x, y);
    DrawSkillLevel(record->level[i], levelRight, y);
  }
}

void OpenUnitStatus(CGameState* s, int partySlot) {
  CBattleUnit* unit = new CBattleUnit;
  SetupPreview(s, unit, partySlot);
  unit->LoadSprites(-1, s);
  CWindow* status = s->OpenWindow(WND_UNIT_STATUS, 0);
  status->mode = 1;
  // The window keeps the pointer to the new unit; it is not deleted here.
  status->buffers[0] = unit;
}

}  // namespace members
