// The item detail: an item's or weapon's name, counts, rarity, help text and four
// skills, with rows to equip it, to search who wears it, to make it a favourite
// and, for weapons, to list who can use it. A weapon also shows its stat
// modifiers in a second box.
#include <cstdio>

#include "framework/dx_system.h"
#include "menus/help_file.h"
#include "menus/member_screens.h"

namespace {

using namespace screen;

enum : int {
  kFirstActionRow = 4,  // rows 0..3 are the item's skills
  kEquipRow = 4,
  kSearchRow = 5,
  kFavouriteRow = 6,
  kEquippableRow = 7,   // weapons only
};
constexpr int kActionGap = 10;  // the action rows sit this much below the skill rows

// The ItemIndex shown, or -1 when the window's number names no row (the field's
// help link can carry any number).
int Shown(const CWindow* w) { return ItemRecord(w->mode) ? w->mode : -1; }

int RowCount(const CWindow* w) { return IsWeaponIndex(w->mode) ? 8 : 7; }

const char* Text(const CWindow* w) {
  const char* t = static_cast<const char*>(w->buffers[0]);
  return t ? t : "";
}

bool HasEquippingContext(const CWindow* w) { return w->memberSlot >= 0 && w->equipSlot >= 0; }

// Row y of a cursor row, from the first skill row's y.
int RowY(int firstSkillRow, int row) {
  return firstSkillRow + kRowStep * row + (row >= kFirstActionRow ? kActionGap : 0);
}

}  // namespace

void CGameState::SetupItemDetailWindow(CWindow* w, int item) {
  help::SetupReadingWindow(w, help::Family::kItem, item, false);
  w->cursor = kFirstActionRow;
}

void CGameState::DrawItemDetailWindow(CWindow* w) {
  const int n = Shown(w);
  const bool weapon = IsWeaponIndex(n);
  const char* text = Text(w);
  int tw = 0, th = 0;
  gDx.GetStringSize(0, text, &tw, &th);
  const int width = tw <= 270 ? 280 : tw + 15;
  const int height = th + 260 + (weapon ? kRowStep : 0);
  int left = 320 - width / 2;
  const int top = 240 - height / 2;
  if (weapon) left -= 75;
  DrawBox(this, left, top, left + width, top + height);
  const int x = left + 6;
  const int right = left + width - 6;

  const CItemData* record = ItemRecord(n);
  char buf[64];
  if (record) {
    std::snprintf(buf, sizeof buf, "%s%s", favourite[n] ? "★" : "", record->name);
    DrawText(buf, x, top + 4);
    const int worn = CountEquipped(n);
    const int shownFirst = countDisplay ? owned[n] - worn : worn;
    std::snprintf(buf, sizeof buf, "%d/%d     ", shownFirst, owned[n]);
    DrawTextRight(buf, right, top + 4);
    GetRarityGrade(record->price, buf);
    DrawTextRight(buf, right, top + 26);
  }
  DrawText(text, x, top + 44);

  const int skillsTop = top + 74 + th;
  DrawText("スキル", x, skillsTop);
  const int firstRow = skillsTop + kRowStep;
  const int rowX = left + 36;
  members::DrawSkillLines(record, rowX, firstRow, right);

  if (record) {
    const bool equip = CountEquipped(n) < owned[n] || HasEquippingContext(w);
    DrawText(equip ? "装備する" : "試着する", rowX, RowY(firstRow, kEquipRow));
    DrawText("装備中のキャラを検索", rowX, RowY(firstRow, kSearchRow));
    DrawText(favourite[n] ? "お気に入りからはずす" : "お気に入りに追加", rowX, RowY(firstRow, kFavouriteRow));
    if (weapon) DrawText("装備可能者の確認", rowX, RowY(firstRow, kEquippableRow));
  }
  DrawCursor(this, left + 4, RowY(firstRow, w->cursor));

  if (!weapon) return;
  static const char* const kStatLabels[7] = {" HP",  " 攻撃力",   " 防御力", " 命中",
                                             " 回避", " すばやさ", " 持久力"};
  const CWeaponData& row = gWeaponTable[n - kWeaponIndexBase];
  const int boxLeft = left + width;
  DrawBox(this, boxLeft, top, boxLeft + 150, top + 158);
  for (int i = 0; i < 7; ++i) {
    const int y = top + 2 + kRowStep * i;
    DrawText(kStatLabels[i], boxLeft + 2, y);
    std::snprintf(buf, sizeof buf, "%+d  ", row.mod[i]);
    DrawTextRight(buf, boxLeft + 148, y);
  }
}

void CGameState::InputItemDetailWindow(int button, CWindow* w) {
  if (button == BTN_Z) {
    help::FreeText(w);
    return;
  }
  const int n = Shown(w);
  if (n < 0) return;
  if (MoveCursorWrapped(this, w, button, RowCount(w))) return;
  if (button != BTN_C && button != BTN_X) return;
  const int row = w->cursor;

  if (row >= 0 && row < kFirstActionRow) {
    const int skill = ItemRecord(n)->skill[row];
    if (skill >= 0) OpenWindow(WND_SKILL_DETAIL, skill);
    return;
  }
  if (row == kEquippableRow) {
    if (IsWeaponIndex(n)) OpenWindow(WND_EQUIPPABLE, n - kWeaponIndexBase);
    return;
  }
  if (button != BTN_C) return;  // the action rows have no explanation

  switch (row) {
    case kEquipRow: {
      w->equipItem = n;
      const int result = EquipFromWindow(w);
      if (result > 0)
        CloseWindows(WND_EQUIPMENT);  // back to the equipment screen, or everything closable
      else if (result == -1)
        OpenWindow(WND_MEMBER_LIST, 0);  // the member list inherits the item and picks who wears it
      else
        PlaySe(SE_REFUSE);
      break;
    }
    case kSearchRow:
      OpenWindow(WND_EQUIPPED_BY, n);
      break;
    case kFavouriteRow:
      favourite[n] = favourite[n] ? 0 : 1;
      PlaySe(SE_OPEN);
      break;
    default:
      break;
  }
}
