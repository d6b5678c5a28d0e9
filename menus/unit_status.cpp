// The unit status screen: a battle unit as a two-page sheet. Page 1 holds the name,
// HP, gauge, stats, status slots and command skills; page 2 the abilities. Every row
// opens its explanation. An enemy shows only what the player has learned of it.
//
// The unit is in buffers[0]. With mode 1 the window owns it and deletes it on the
// close notice; with mode 0 it belongs to the running battle and is only read.
#include <cstdio>
#include <cstring>

#include "battle/battle_unit.h"
#include "framework/dx_system.h"
#include "menus/screen_common.h"

namespace {

constexpr int kPageParam = 1;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr int kValueRight = 270;  // right edge of page 1's left-column values
constexpr int kRowTop = 56;
const char kUnknown[] = "???";
const char kUnknownEntry[] = " ??? ";

// Help pages of the left column's fixed rows.
constexpr int kHpHelpPage = 768;
constexpr int kGaugeHelpPage = 775;
constexpr int kStatHelpPageOffset = 781;  // cursor -12..-7 → pages 769..774
constexpr int kStatusHelpPageBase = 288;
constexpr int kCharacterHelpPageBase = 256;

CBattleUnit* UnitOf(const CWindow* w) { return static_cast<CBattleUnit*>(w->buffers[0]); }

int Page(const CWindow* w) { return w->params[kPageParam] != 0 ? 1 : 0; }

void DrawNumber(const char* format, int value, int right, int y, uint32_t color = screen::kTextColor) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, value);
  screen::DrawTextRight(buf, right, y, color);
}

void DrawFirstPage(CBattleUnit* u, const bool* known) {
  using namespace screen;
  // The portrait stands over the box's top edge.
  gDx.DrawSprite(&u->sheets[0], 64, 0, 64, 64, 74, -1, 64, 64, 0xFFFFFFFF);
  char name[32];
  u->GetName(name);
  const uint32_t nameColor = u->GetHp() > 0 ? kTextColor : kRed;
  DrawText(name, 139, 34, nameColor);

  char buf[32];
  if (known[kKnownDefeated]) {
    DrawText("HP", 104, 56, nameColor);
    std::snprintf(buf, sizeof buf, "%d/%d", u->GetHp(), u->MaxHp());
    DrawTextRight(buf, kValueRight, 56, nameColor);
  } else {
    DrawText("与えたダメージ", 104, 56, nameColor);
    DrawNumber("%d", u->MaxHp() - u->GetHp(), kValueRight, 56, nameColor);
    DrawText(" 推定最大HP", 104, 78);
    DrawNumber("%d～", u->MaxDamageTaken(), kValueRight, 78);
  }

  DrawText("行動力", 104, 100);
  DrawNumber("%d％", u->GetGauge(), kValueRight, 100);
  static const char* const kStatNames[6] = {"攻撃力", "防御力", "命中", "回避", "すばやさ", "持久力"};
  const int stats[6] = {u->Attack(), u->Defense(), u->Accuracy(), u->Evasion(), u->Speed(), u->Endurance()};
  for (int i = 0; i < 6; ++i) {
    const int y = 100 + kRowStep * (i + 1);
    DrawText(kStatNames[i], 104, y);
    if (known[kKnownStats + i])
      DrawNumber("%d", stats[i], kValueRight, y);
    else
      DrawTextRight(kUnknown, kValueRight, y);
  }

  DrawText("ステータス異常", 74, 254);
  for (int k = 0; k < kUnitStatusSlots; ++k) {
    const int y = 276 + kRowStep * k;
    const int turns = u->StatusTurnsAt(k);
    const int kind = u->StatusIdAt(k);
    if (turns > 0 && kind >= 0 && kind < kStatusKindCount) {
      DrawText(gStatusNames[kind], 104, y);
      DrawNumber("%d     ", turns, kValueRight, y);
    } else {
      DrawText(kEmptyEntry, 104, y);
      DrawNumber("%d     ", 0, kValueRight, y);
    }
  }

  DrawText("Ｃ．スキル", 304, 34);
  DrawTextRight("消費", 526, 34);
  DrawTextRight("SLv", 561, 34);
  for (int k = 0; k < kUnitSkillSlots - 1; ++k) {
    const int y = kRowTop + kRowStep * k;
    const int id = u->SkillIdAt(k);
    if (id < 0) {
      DrawText(kEmptyEntry, 334, y);
      DrawTextRight("0", 556, y);
    } else if (known[kKnownSkills + k]) {
      const CSkillData& rec = ActionRecord(id);
      const uint32_t c = rec.gaugeCost > u->GetGauge() ? kDisabledColor : kTextColor;
      DrawText(rec.name, 334, y, c);
      DrawNumber("%d％", rec.gaugeCost, 526, y, c);
      DrawNumber("%2d", u->SkillLevelAt(k), 556, y, c);
    } else {
      DrawText(kUnknownEntry, 334, y);
      DrawNumber("%d％", 0, 526, y);
      DrawNumber("%2d", 0, 556, y);
    }
  }
  // The last slot only ever holds the do-nothing action.
  DrawText("なにもしない", 334, kRowTop + kRowStep * (kUnitSkillSlots - 1));
}

void DrawSecondPage(CBattleUnit* u, const bool* known) {
  using namespace screen;
  DrawText("Ａ．スキル", 104, 34);
  DrawTextRight("SLv", 315, 34);
  DrawTextRight("SLv", 561, 34);
  for (int k = 0; k < kUnitAbilitySlots; ++k) {
    const bool left = k < 16;
    const int x = left ? 134 : 384;
    const int right = (left ? 320 : 566) - 10;
    const int y = kRowTop + kRowStep * (left ? k : k - 16);
    const int index = u->SkillIdAt(kUnitSkillSlots + k);
    if (index < 0) {
      DrawText(kEmptyEntry, x, y);
      DrawTextRight("0", right, y);
    } else if (known[kKnownAbilities + k] && index < kAbilityCount) {
      DrawText(gAbilityNames[index], x, y);
      DrawNumber("%d     ", u->SkillLevelAt(kUnitSkillSlots + k), right, y);
    } else {
      DrawText(kUnknownEntry, x, y);
      DrawNumber("%d     ", 0, right, y);
    }
  }
}

// Top-left corner of the cursor icon for a cursor row.
void CursorPosition(int cursor, int* x, int* y) {
  if (cursor <= -14) {
    *x = 74, *y = 34 + 22 * (cursor + 15);
  } else if (cursor <= -7) {
    *x = 74, *y = 34 + 22 * (cursor + 16);
  } else if (cursor < 0) {
    *x = 74, *y = 34 + 22 * (cursor + 17);
  } else if (cursor < 16) {
    *x = 304, *y = 56 + 22 * cursor;
  } else if (cursor < 32) {
    *x = 104, *y = 34 + 22 * (cursor - 15);
  } else {
    *x = 354, *y = 56 + 22 * (cursor - 32);
  }
}

}  // namespace

void CGameState::DrawUnitStatusWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 70, 30, 570, 430);
  CBattleUnit* u = UnitOf(w);
  if (!u) return;
  const int page = Page(w);
  // Reading a stat or an ability level counts as learning it. The sheet shows what
  // was known before it was drawn, and looking at it teaches the player nothing: the
  // flags are put back afterwards.
  bool saved[kKnownFlagCount];
  std::memcpy(saved, u->known, sizeof saved);
  bool known[kKnownFlagCount];
  for (int i = 0; i < kKnownFlagCount; ++i) known[i] = u->IsKnown(i);
  if (page == 0)
    DrawFirstPage(u, known);
  else
    DrawSecondPage(u, known);
  std::memcpy(u->known, saved, sizeof saved);

  char buf[32];
  std::snprintf(buf, sizeof buf, "ページ %d/2", page + 1);
  DrawTextCentred(buf, 74, 566, 408);
  // The arrow to the other page.
  if (page == 0)
    gDx.DrawSprite(&cursorTexture, 0, 0, kCursorSize, kCursorSize, 550, 408, kCursorSize, kCursorSize,
                   kCursorColor);
  else
    gDx.DrawSprite(&cursorTexture, 16, 0, kCursorSize, kCursorSize, 74, 408, kCursorSize, kCursorSize,
                   kCursorColor);
  int cx, cy;
  CursorPosition(w->cursor, &cx, &cy);
  DrawCursor(this, cx, cy);
}

void CGameState::InputUnitStatusWindow(int button, CWindow* w) {
  CBattleUnit* u = UnitOf(w);
  int& page = w->params[kPageParam];
  int& c = w->cursor;
  switch (button) {
    case BTN_DOWN:
      ++c;
      if (Page(w) == 0 && c > 15) c = -15;
      if (Page(w) == 1 && c > 47) c = 16;
      PlaySe(SE_CURSOR);
      return;
    case BTN_UP:
      --c;
      if (Page(w) == 0 && c < -15) c = 15;
      if (Page(w) == 1 && c < 16) c = 47;
      PlaySe(SE_CURSOR);
      return;
    case BTN_LEFT:
      if (c < 32) page = 0;
      if (c >= 10)
        c -= 16;
      else if (c >= 2)
        c -= 15;
      else if (c >= 0)
        c -= 14;
      PlaySe(SE_CURSOR);
      return;
    case BTN_RIGHT:
      if (c >= 0) page = 1;
      if (c <= -14)
        c = 0;
      else if (c <= -7)
        c += 15;
      else if (c < 32)
        c += 16;
      PlaySe(SE_CURSOR);
      return;
    case BTN_C:
    case BTN_X:
      break;
    case BTN_Z:
      // The close notice: only a unit of the window's own is freed.
      if (w->mode != 0 && u) {
        delete u;
        w->buffers[0] = nullptr;
      }
      return;
    default:
      return;
  }

  if (!u) return;
  if (c == -15) {
    // A party unit's character page, or an enemy's page.
    const int who = u->who;
    if (who >= 0 && who < 8) {
      const int character = party[who];
      if (character >= 0) OpenWindow(WND_HELP, kCharacterHelpPageBase + character);
    } else if (who > kEnemyWhoBase) {
      OpenWindow(WND_HELP, kCharacterHelpPageBase + who);
    }
  } else if (c == -14) {
    OpenWindow(WND_HELP, kHpHelpPage);
  } else if (c == -13) {
    OpenWindow(WND_HELP, kGaugeHelpPage);
  } else if (c >= -12 && c <= -7) {
    OpenWindow(WND_HELP, c + kStatHelpPageOffset);
  } else if (c >= -6 && c <= -1) {
    const int slot = c + 6;
    if (u->StatusTurnsAt(slot) > 0 && u->StatusIdAt(slot) >= 0)
      OpenWindow(WND_HELP, kStatusHelpPageBase + u->StatusIdAt(slot));
  } else if (c >= 0 && c < kUnitSkillSlots) {
    const int id = u->SkillIdAt(c);
    if (id >= 0 && u->IsKnown(kKnownSkills + c)) OpenWindow(WND_SKILL_DETAIL, id);
  } else if (c >= kUnitSkillSlots && c < kUnitSkillSlots + kUnitAbilitySlots) {
    const int index = u->SkillIdAt(c);
    if (index >= 0 && u->IsKnown(c + kKnownSkills)) OpenWindow(WND_SKILL_DETAIL, index + kFirstAbilityId);
  }
}
