// The item list: owned things ten to a page under a filter box and a sort box,
// with the skills of the entry under the cursor. It serves plain browsing,
// equipping (with a member and an equipment slot in the context, plus a removal
// entry), the market's consign and reservation picks, and the search by skill.
#include "menus/item_list.h"

#include <algorithm>
#include <cstdio>

#include "battle/battle_unit.h"
#include "core/tables.h"
#include "menus/market_common.h"
#include "world/menu_names.h"

namespace itemlist {

// The key and filter are stored as well as passed on, because the header boxes and the menus
// opened from them read them back from params.
void Rebuild(CGameState* state, CWindow* list, int key, int filter) {
  list->params[kSortKey] = key;
  list->params[kFilter] = filter;
  state->BuildItemList(list, key, filter);
}

}  // namespace itemlist

namespace {

using namespace itemlist;

constexpr int kListSize = kItemIndexCount;
constexpr int kEquipSlots = 4;
constexpr int kNoWeapon = 255;
constexpr int kRemovalEntry = -1;
constexpr int kReservations = 8;
constexpr int kListX = 314;
constexpr int kListY = 64;

int* List(CWindow* w) { return static_cast<int*>(w->buffers[2]); }

int Count(const CWindow* w) { return std::clamp(w->params[kCount], 0, kListSize); }
// Pages count from 1 and an empty list still has one: (0 - 1) / 10 truncates to 0, plus 1. Ten
// entries also give 1 page, eleven give 2.
int Pages(const CWindow* w) { return (Count(w) - 1) / kEntriesPerPage + 1; }
int FirstOnPage(const CWindow* w, int page) { return (page - 1) * kEntriesPerPage; }

// Entries on a page (0..10).
int RowsOnPage(const CWindow* w, int page) {
  // With 25 entries, page 3 holds 25 - 20 = 5. A page past the end gives a negative difference,
  // clamped to 0.
  return std::clamp(Count(w) - FirstOnPage(w, page), 0, kEntriesPerPage);
}

// The entry of a row of the current page; false when the row holds none.
bool EntryAt(CWindow* w, int row, int* entry) {
  // The header boxes' negative cursor values fail here too, so callers can pass the cursor as it
  // is. On failure *entry is left untouched.
  if (!List(w) || row < 0 || row >= RowsOnPage(w, w->params[kPage])) return false;
  *entry = List(w)[FirstOnPage(w, w->params[kPage]) + row];
  return true;
}

bool Equipping(const CWindow* w) { return w->memberSlot >= 0 && w->equipSlot >= 0; }

// What the member wears in the context's equipment slot, as an ItemIndex; -1 none.
int WornInSlot(const CGameState* s, const CWindow* w) {
  // Slot 0 is the weapon, kept as a weapon number with 255 for none and so shifted by
  // kWeaponIndexBase. Slots 1 to 4 already hold ItemIndex values, with -1 for none.
  if (w->memberSlot < 0 || w->memberSlot >= kPartySlots) return -1;
  if (w->equipSlot == 0) {
    int weapon = s->partyWeapon[w->memberSlot];
    return weapon == kNoWeapon ? -1 : kWeaponIndexBase + weapon;
  }
  if (w->equipSlot >= 1 && w->equipSlot <= kEquipSlots) return s->partyEquip[w->memberSlot][w->equipSlot - 1];
  return -1;
}

// The four skill lines of a row record from (x, y); " - - - " for an empty slot
// and for all four without a record.
void DrawSkillLines(const CItemData* row, int x, int y, int levelRight) {
  using namespace screen;
  for (int i = 0; i < 4; ++i, y += kRowStep) {
    int id = row ? row->skill[i] : -1;
    if (id < 0) {
      DrawText(kEmptyEntry, x, y);
      continue;
    }
    DrawText(shop::SkillName(id), x, y);
    DrawSkillLevel(row->level[i], levelRight, y);
  }
}

// Splits the packed filter: 0x20082 has kind 0x20000 and skill 0x82 = 130. The skill id matters
// only for the skill kind, where it also picks the C.S. or A.S. prefix.
void FilterLabel(int filter, char* out, int size) {
  int kind = filter & kFilterKindMask;
  int skill = filter & 0xFFFF;
  if (kind == kFilterFavourites) {
    std::snprintf(out, size_t(size), "条件：お気に入り");
  } else if (kind == kFilterSkill) {
    std::snprintf(out, size_t(size), skill < kFirstAbilityId ? "条件：C.S.%s" : "条件：A.S.%s", shop::SkillName(skill));
  } else {
    std::snprintf(out, size_t(size), "条件：すべて表示");
  }
}

// Snapshots of the member before and after the change, for the comparison panels.
CBattleUnit* Before(CWindow* w) { return static_cast<CBattleUnit*>(w->buffers[0]); }
CBattleUnit* After(CWindow* w) { return static_cast<CBattleUnit*>(w->buffers[1]); }

// Either snapshot may be null, which delete accepts. The pointers are cleared so that a repeated
// call does nothing and drawing and input stop at their list check.
void FreeLists(CWindow* w) {
  delete Before(w);
  delete After(w);
  w->buffers[0] = nullptr;
  w->buffers[1] = nullptr;
  delete[] static_cast<int*>(w->buffers[2]);
  delete[] static_cast<int*>(w->buffers[3]);
  w->buffers[2] = nullptr;
  w->buffers[3] = nullptr;
}

// Shows the entry of the cursor's row in the after-snapshot, when there is one.
void PreviewRow(CGameState* s, CWindow* w) {
  int e;
  if (EntryAt(w, w->cursor, &e)) s->PreviewEquip(e, w);
}

}  // namespace

// Puts the item into the party data for a moment, lets the after-snapshot compute itself from that
// state, then puts the old value back. The party is therefore unchanged on return. Without a
// member, a slot or an after-snapshot it does nothing.
void CGameState::PreviewEquip(int item, CWindow* w) {
  if (!w || w->memberSlot < 0 || w->equipSlot < 0 || w->memberSlot >= kPartySlots || !After(w)) return;
  int m = w->memberSlot;
  if (w->equipSlot == 0) {
    uint8_t kept = partyWeapon[m];
    partyWeapon[m] = static_cast<uint8_t>(item - kWeaponIndexBase);  // the removal entry becomes 255
    After(w)->Setup(m, this, 0, -1);
    // The old value must return before anything else reads the party, or the preview would become
    // a real change.
    partyWeapon[m] = kept;
  } else if (w->equipSlot <= kEquipSlots) {
    int kept = partyEquip[m][w->equipSlot - 1];
    // The removal entry is -1, the same value an empty slot holds, so it needs no conversion here.
    partyEquip[m][w->equipSlot - 1] = item;
    After(w)->Setup(m, this, 0, -1);
    partyEquip[m][w->equipSlot - 1] = kept;
  }
}

// Both arrays must be in buffers before the first Rebuild. The snapshots come last and only with a
// member in the context; FreeLists releases all four.
void CGameState::SetupItemListWindow(CWindow* w, int flags) {
  w->params[kFlags] = flags;
  int* list = new int[kListSize]();
  int* order = new int[kListSize];
  for (int i = 0; i < kListSize; ++i) order[i] = i;
  w->buffers[2] = list;
  w->buffers[3] = order;
  Rebuild(this, w, 0, kFilterAll);
  // The flags carry skill id + 1, so 0 means no search and skill 0 can still be asked for: 131
  // searches for skill 130. This replaces the unfiltered list built above.
  if (int skill = flags & kSkillSearchMask) Rebuild(this, w, kSkillLevelKey, kFilterSkill + skill - 1);
  if (w->memberSlot >= 0) {
    CBattleUnit* before = new CBattleUnit;
    before->Setup(w->memberSlot, this, 0, -1);
    w->buffers[0] = before;
    // Created before the preview call, which returns at once when there is no after-snapshot.
    w->buffers[1] = new CBattleUnit;
    if (Count(w) > 0) PreviewEquip(list[0], w);
  }
}

void CGameState::DrawItemListWindow(CWindow* w) {
  using namespace screen;
  if (!List(w)) return;
  char buf[96];

  DrawBox(this, 280, 60, 600, 306);
  int page = w->params[kPage];
  int rows = RowsOnPage(w, page);
  bool reservation = (w->params[kFlags] & kReservationPick) != 0;
  if (Count(w) == 0) {
    DrawText("該当するアイテムがありません。", kListX, kListY);
  } else {
    for (int r = 0; r < rows; ++r) {
      int y = kListY + kRowStep * r;
      int e = List(w)[FirstOnPage(w, page) + r];
      if (e == kRemovalEntry) {
        DrawText(" - はずす -", kListX, y);
        continue;
      }
      if (!ItemRecord(e)) continue;
      int equipped = CountEquipped(e);
      // An entry is greyed when every owned copy is worn, for example 3 of 3. A reservation does
      // not depend on a spare copy, so nothing is greyed then.
      uint32_t color = !reservation && equipped >= owned[e] ? kDisabledColor : kTextColor;
      std::snprintf(buf, sizeof buf, "%s%s", favourite[e] ? "★" : "", shop::ItemName(e));
      DrawText(buf, kListX, y, color);
      // The setting chooses spare or worn copies as the first figure: with 5 owned and 2 worn,
      // "3/5" or "2/5".
      if (countDisplay)
        std::snprintf(buf, sizeof buf, "%d/%d     ", owned[e] - equipped, owned[e]);
      else
        std::snprintf(buf, sizeof buf, "%d/%d     ", equipped, owned[e]);
      DrawTextRight(buf, 598, y, color);
    }
    std::snprintf(buf, sizeof buf, "ページ %d/%d", page, Pages(w));
    DrawTextCentred(buf, 282, 598, 284);
    // Each arrow appears only when there is a page in its direction.
    if (page > 1) shop::DrawIconCell(this, 16, 0, 284, 284);
    if (page < Pages(w)) shop::DrawIconCell(this, 0, 0, 578, 284);
  }

  DrawBox(this, 40, 20, 320, 50);
  FilterLabel(w->params[kFilter], buf, sizeof buf);
  DrawText(buf, 72, 26);
  DrawBox(this, 320, 20, 600, 50);
  int key = w->params[kSortKey];
  std::snprintf(buf, sizeof buf, "並び順：%s", key >= 0 && key < kSortKeyCount ? gSortOrderNames[key] : "");
  DrawText(buf, 352, 26);

  if (w->cursor == kFilterBox)
    DrawCursor(this, 50, 26);
  else if (w->cursor == kSortBox)
    DrawCursor(this, 330, 26);
  else
    DrawCursor(this, 284, kListY + kRowStep * w->cursor);

  DrawBox(this, 30, 60, 280, 85);
  DrawText("セットされているスキル", 32, 62);
  DrawBox(this, 40, 85, 280, 175);
  // EntryAt leaves this value alone on a header box or an empty page, so the skill comparison at
  // the end then gets -1.
  int e = kRemovalEntry;
  DrawSkillLines(EntryAt(w, w->cursor, &e) ? ItemRecord(e) : nullptr, 44, 89, 278);

  if (Equipping(w)) {
    DrawStatCompare(280, 306, w);
    int worn = WornInSlot(this, w);
    const CItemData* row = ItemRecord(worn);
    DrawBox(this, 30, 170, 280, 195);
    if (row) {
      std::snprintf(buf, sizeof buf, "変更前：%s", row->name);
      DrawText(buf, 34, 174);
    } else {
      DrawText("変更前： - - - ", 34, 174);
    }
    DrawBox(this, 40, 195, 280, 285);
    DrawSkillLines(row, 44, 199, 278);
    DrawSkillCompare(30, 285, w, e, w->memberSlot, w->equipSlot);
  }
}

void CGameState::InputItemListWindow(int button, CWindow* w) {
  using namespace screen;
  if (button == BTN_Z) {
    FreeLists(w);
    return;
  }
  if (!List(w)) return;
  int page = w->params[kPage];
  int rows = RowsOnPage(w, page);
  bool any = rows > 0;

  switch (button) {
    case BTN_DOWN:
      // From a header box or the last row, down goes to row 0; the boxes are never reached this
      // way. An empty page leaves the cursor where it is.
      if (any) w->cursor = w->cursor < 0 || w->cursor + 1 >= rows ? 0 : w->cursor + 1;
      PreviewRow(this, w);
      PlaySe(SE_CURSOR);
      return;
    case BTN_UP:
      // Row 0 goes up to the filter box, and either box goes up to the last row, closing the
      // circle.
      if (any) w->cursor = w->cursor == 0 ? kFilterBox : w->cursor < 0 ? rows - 1 : w->cursor - 1;
      PreviewRow(this, w);
      PlaySe(SE_CURSOR);
      return;
    case BTN_LEFT:
    case BTN_RIGHT: {
      // On the header boxes left and right choose between the two; only on an entry do they turn
      // the page.
      if (w->cursor < 0) {
        w->cursor = button == BTN_LEFT ? kFilterBox : kSortBox;
        PlaySe(SE_CURSOR);
        return;
      }
      int next = page + (button == BTN_LEFT ? -1 : 1);
      if (next < 1 || next > Pages(w)) {
        // At either end the page stays put, without a sound. The clamp also brings a stored page
        // that is out of range back into it.
        w->params[kPage] = std::clamp(next, 1, Pages(w));
        return;
      }
      w->params[kPage] = next;
      // The new page may be shorter: from row 7 to a page of 3 entries the cursor lands on row 2.
      w->cursor = std::min(w->cursor, RowsOnPage(w, next) - 1);
      PreviewRow(this, w);
      PlaySe(SE_CURSOR);
      return;
    }
    default:
      break;
  }

  if (button == BTN_C && w->cursor == kFilterBox) {
    OpenWindow(WND_ITEM_FILTER, w->params[kFilter]);
    return;
  }
  if (button == BTN_C && w->cursor == kSortBox) {
    // The sort menu gets the filter kind and the key in one number, such as 0x10001 for favourites
    // with key 1. The skill id is masked off because the key takes its low bits.
    OpenWindow(WND_SORT_MENU, (w->params[kFilter] & kFilterKindMask) + w->params[kSortKey]);
    return;
  }
  int e;
  // Everything below acts on a real entry of the current page, since the header boxes fail this
  // test.
  if (!EntryAt(w, w->cursor, &e)) return;

  if (button == BTN_X) {
    // The removal entry is no item and has no detail to show.
    if (e != kRemovalEntry) OpenWindow(WND_ITEM_DETAIL, e);
    return;
  }
  if (button != BTN_C) return;

  // The pick modes come before equipping, because the same button means something else in each. A
  // reservation takes the first place holding -1; when all eight are taken, nothing happens.
  if (w->params[kFlags] & kReservationPick) {
    for (int k = 0; k < kReservations; ++k) {
      if (marketReserved[k] != -1) continue;
      marketReserved[k] = e;
      CloseWindows(WND_RESERVE);
      PlaySe(SE_DONE);
      return;
    }
    return;
  }
  if (w->params[kFlags] & kConsignPick) {
    // Consigning needs a copy nobody wears: 2 owned and 2 worn is refused, 3 owned and 2 worn
    // opens the consign window.
    if (ItemRecord(e) && CountEquipped(e) < owned[e])
      OpenWindow(WND_CONSIGN, 0)->mode = e;
    else
      PlaySe(SE_REFUSE);
    return;
  }
  if (e == kRemovalEntry) {
    if (w->memberSlot < kPartySlots) {
      // Each slot gets its own empty mark, 255 for the weapon and -1 for the others, matching what
      // WornInSlot reads.
      if (w->equipSlot == 0) partyWeapon[w->memberSlot] = kNoWeapon;
      else if (w->equipSlot >= 1 && w->equipSlot <= kEquipSlots) partyEquip[w->memberSlot][w->equipSlot - 1] = -1;
    }
    PlaySe(SE_CLOSE);
    CloseWindows(WND_EQUIPMENT);
    return;
  }
  // EquipFromWindow receives only the window, so the chosen entry has to be stored there first.
  w->equipItem = e;
  int result = EquipFromWindow(w);
  // A positive result returns to the equipment screen, -1 moves on to the item's detail window,
  // and any other value is answered with the refusal sound.
  if (result > 0)
    CloseWindows(WND_EQUIPMENT);
  else if (result == -1)
    OpenWindow(WND_ITEM_DETAIL, e);
  else
    PlaySe(SE_REFUSE);
}
