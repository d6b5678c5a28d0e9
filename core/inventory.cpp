// Owned things and equipment: gaining, counting worn copies, equipping with its
// result codes, the sorted and filtered item list of a list window and the pages of
// the obtained-skill list.
#include <cstdint>

#include "core/game_state.h"
#include "core/tables.h"

namespace {

constexpr int kEquipSlots = 4;
constexpr int kEquipSound = 6;

// Opening flag of the reservation pick, which lists by market supply.
constexpr int kReservationPick = 0x2000;
constexpr int kFilterFavourites = 0x10000;
constexpr int kFilterSkill = 0x20000;

// Non-zero when the character in a party slot may wield the weapon; a slot without a
// valid character wields nothing.
int Usable(const CGameState& s, int partySlot, int weaponIndex) {
  if (!IsWeaponIndex(weaponIndex) || partySlot < 0 || partySlot >= kPartySlots) return 0;
  int c = s.party[partySlot];
  if (c < 0 || c >= kCharacterCount) return 0;
  return gWeaponTable[weaponIndex - kWeaponIndexBase].usable[c];
}

bool Grants(const CItemData& row, int skill) {
  for (int i = 0; i < 4; ++i)
    if (row.skill[i] == skill) return true;
  return false;
}

// The value an ItemIndex is sorted on under a sort key (higher comes first).
int SortValue(const CGameState& s, int e, int key, int filter) {
  const CItemData* row = ItemRecord(e);
  if (!row) return INT32_MIN;
  bool weapon = IsWeaponIndex(e);
  const int32_t* mod = weapon ? gWeaponTable[e - kWeaponIndexBase].mod : nullptr;
  switch (key) {
    case 0: return weapon ? -e : row->order;
    case 1: return row->kanaKey;
    case 2: {
      int level = -1;
      for (int i = 0; i < 4; ++i)
        if (row->skill[i] == (filter & 0xFFFF)) level = row->level[i];
      return level;
    }
    case 3: return s.obtainedTime[e];
    case 4: return GetRarityGrade(row->price);
    case 5: return weapon ? mod[MOD_HP] : -1000;
    case 6: return weapon ? mod[MOD_ATTACK] : -1000;
    case 7: return weapon ? mod[MOD_DEFENSE] : -1000;
    case 8: return weapon ? mod[MOD_ACCURACY] + mod[MOD_SPEED] / 2 : -1000;
    case 9: return weapon ? mod[MOD_EVASION] + mod[MOD_SPEED] / 2 : -1000;
    case 10: return weapon ? mod[MOD_SPEED] : -1000;
    case 11: return weapon ? mod[MOD_ENDURANCE] : -1000;
    default: return 0;
  }
}

}  // namespace

void CGameState::GainItem(int itemId, int count) {
  // Ids that name no row (-1, 1023 and anything out of range) gain nothing.
  int e = ItemIndexFromId(itemId);
  if (e < 0) return;
  const CItemData* row = ItemRecord(e);
  for (int i = 0; i < 4; ++i) {
    int s = row->skill[i];
    if (s >= 0 && s <= kLastAbilityId) skillKnown[s] = 1;
  }
  // Counts are not clamped; they wrap like the 32-bit integers they are.
  owned[e] = static_cast<int>(static_cast<uint32_t>(owned[e]) + static_cast<uint32_t>(count));
  if (marketSupply[e] == 0) marketSupply[e] = 1;
  obtainedTime[e] = playTime;
}

int CGameState::CountEquipped(int item) {
  int n = 0;
  for (int p = 0; p < kPartySlots; ++p) {
    if (party[p] < 0) continue;
    if (item < kWeaponIndexBase) {
      for (int k = 0; k < kEquipSlots; ++k)
        if (partyEquip[p][k] == item) ++n;
    } else if (partyWeapon[p] == item - kWeaponIndexBase) {
      ++n;
    }
  }
  return n;
}

int CGameState::Equip(int partySlot, int equipSlot, int item, uint8_t sound) {
  if (partySlot < 0 || equipSlot < 0 || item < 0) return -1;
  // Out of range for the arrays: refused like a bad argument.
  if (partySlot >= kPartySlots || item >= kItemIndexCount) return -1;
  if (CountEquipped(item) >= owned[item]) return -2;
  if (equipSlot == 0) {
    if (Usable(*this, partySlot, item) == 0) return -3;
    partyWeapon[partySlot] = static_cast<uint8_t>(item - kWeaponIndexBase);
  } else if (equipSlot <= kEquipSlots) {
    partyEquip[partySlot][equipSlot - 1] = item;
  } else {
    return -4;
  }
  if (sound) PlaySe(kEquipSound);
  return 1;
}

int CGameState::EquipFromWindow(CWindow* window) {
  if (!window) return -1;
  return Equip(window->memberSlot, window->equipSlot, window->equipItem, 1);
}

void CGameState::BuildItemList(CWindow* window, int key, int filter) {
  if (!window) return;
  window->params[1] = 1;
  int* order = static_cast<int*>(window->buffers[3]);
  int* list = static_cast<int*>(window->buffers[2]);
  if (!order || !list) return;

  int values[kItemIndexCount];
  for (int i = 0; i < kItemIndexCount; ++i) values[i] = SortValue(*this, order[i], key, filter);
  // Bubble sort from high to low; equal values never swap, so ties keep the last order.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < kItemIndexCount; ++i) {
      if (values[i] < values[i + 1]) {
        int v = values[i];
        values[i] = values[i + 1];
        values[i + 1] = v;
        int e = order[i];
        order[i] = order[i + 1];
        order[i + 1] = e;
        swapped = true;
      }
    }
  }

  const int* counts = window->params[4] >= kReservationPick ? marketSupply : owned;
  bool equipping = window->memberSlot >= 0;
  // Room is kept for the removal entry at the end of an equipping list.
  int capacity = equipping ? kItemIndexCount - 1 : kItemIndexCount;
  int n = 0;
  for (int i = 0; i < kItemIndexCount && n < capacity; ++i) {
    int e = order[i];
    const CItemData* row = ItemRecord(e);
    if (!row || counts[e] < 1) continue;
    if ((filter & 0xFF0000) == kFilterFavourites && !favourite[e]) continue;
    if ((filter & 0xFF0000) == kFilterSkill && !Grants(*row, filter & 0xFFFF)) continue;
    if (equipping) {
      if (window->equipSlot == 0) {
        if (Usable(*this, window->memberSlot, e) == 0) continue;
      } else if (window->equipSlot <= kEquipSlots && IsWeaponIndex(e)) {
        continue;
      }
    }
    list[n++] = e;
  }
  if (equipping) list[n++] = -1;
  window->params[2] = n;
}

void CGameState::PageSkillList(CWindow* window, int direction) {
  if (!window) return;
  int* rows = &window->params[5];
  int& page = window->params[1];
  int& pages = window->params[2];
  if (direction != 0) {
    page += direction;
    if (page > pages) {
      page = pages;
      return;
    }
    if (page < 1) {
      page = 1;
      return;
    }
  }

  constexpr int kFirst = 16, kGapFirst = 79, kGapLast = 142, kLast = 205;
  int step = direction < 0 ? -1 : 1;
  int id = direction == 0 ? kFirst : direction > 0 ? rows[9] + 1 : rows[0] - 1;
  if (id >= kGapFirst && id <= kGapLast) id = step > 0 ? kGapLast + 1 : kGapFirst - 1;

  for (int r = 0; r < 10; ++r) rows[r] = -1;
  int free = 10;
  int known = 0;
  while (id >= 0 && id <= kLast) {
    if (skillKnown[id]) {
      if (free > 0) {
        rows[step > 0 ? 10 - free : free - 1] = id;
        --free;
      }
      ++known;
      if (direction != 0 && free == 0) break;
    }
    id += step;
    if (id >= kGapFirst && id <= kGapLast) id = step > 0 ? kGapLast + 1 : kGapFirst - 1;
  }
  int filled = 10 - free;
  // Walking down fills rows 9, 8, ...; a partly filled page moves up to row 0.
  if (step < 0 && free > 0) {
    for (int r = 0; r < filled; ++r) rows[r] = rows[free + r];
    for (int r = filled; r < 10; ++r) rows[r] = -1;
  }
  if (direction == 0) pages = (known - 1) / 10 + 1;
  window->params[0] = filled;
}
