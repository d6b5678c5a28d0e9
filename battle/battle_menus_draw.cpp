// The battle's menu box at the top left: title, entries, cursor, and the unit
// highlighted and detailed for the entry under the cursor.
#include <cstdio>

#include "battle/battle.h"
#include "battle/battle_menus.h"
#include "battle/battle_unit.h"
#include "core/tables.h"
#include "framework/dx_system.h"

namespace {
constexpr uint32_t kFrameColor = 0xFF808060;
constexpr uint32_t kPanelColor = 0xFFFFFFC0;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kFallenColor = 0xFFFF0000;
constexpr uint32_t kUnaffordableColor = 0xFFFF8080;
constexpr int kNoLimit = 0xFFFF;
constexpr int kEntryX = 24;
constexpr int kFirstRowY = 34;
constexpr int kRowStep = 22;
constexpr char kEmptyUnit[] = "  - - - ";
constexpr char kNobody[] = "- 無し -";

void Text(const char* text, int x, int y, uint32_t color = kBlack) {
  gDx.DrawString(0, text, x, y, color, DT_LEFT, kNoLimit, kNoLimit);
}

// Null means the text has to be looked up from a unit, the condition or an action; DrawMenuEntry
// then goes by the range the code lies in.
const char* EntryText(int code) {
  switch (code) {
    case MENU_FIGHT: return "戦う";
    case MENU_SWAP: return "入れ替え";
    case MENU_RETRY: return "リトライ";
    case MENU_LOOK: return "戦況確認";
    case MENU_EQUIPMENT: return "装備変更";
    case MENU_ITEMS: return "アイテム一覧";
    case MENU_FORMATION: return "陣形";
    case MENU_START: return "戦闘開始";
    case MENU_NOBODY: return kNobody;
    case MENU_LOAD: return "ロード";
    case MENU_PARTY_SIDE: return "味方全体";
    case MENU_ENEMY_SIDE: return "敵全体";
    case MENU_EXECUTE: return "実行";
    default: return nullptr;
  }
}
}  // namespace

void CBattle::MenuTitle(char* out, int size) {
  static const char* const kOrdinals[] = {"一", "二", "三"};
  switch (phase) {
    case PHASE_PREPARATION:
      std::snprintf(out, size_t(size), "戦闘準備");
      return;
    case PHASE_TURN_MENU:
      std::snprintf(out, size_t(size), "第 %d ターン", turn);
      return;
    case PHASE_PREPARATION_LOOK:
    case PHASE_TURN_LOOK:
      std::snprintf(out, size_t(size), "戦況確認");
      return;
    case PHASE_LINEUP:
    case PHASE_LINEUP + 1:
    case PHASE_LINEUP_LAST:
      std::snprintf(out, size_t(size), "%s：%s人目", FormationName(formation), kOrdinals[phase - PHASE_LINEUP]);
      return;
    case PHASE_ACTIONS:
    case PHASE_ACTIONS + 2:
    case PHASE_ACTIONS_LAST:
      // Action and target phases alternate, two for each member, so halving the offset gives the
      // stage slot: offset 4 is slot 2. An empty slot leaves the switch and gets the last title
      // below.
      if (CBattleUnit* u = GetUnit((phase - PHASE_ACTIONS) / 2)) {
        char name[64] = {};
        u->GetName(name);
        std::snprintf(out, size_t(size), "%s  %d％", name, u->GetGauge());
        return;
      }
      break;
    case PHASE_TARGETS:
    case PHASE_TARGETS + 2:
    case PHASE_TARGETS_LAST:
      std::snprintf(out, size_t(size), "%s", ActionRecord(chosenAction[(phase - PHASE_TARGETS) / 2]).name);
      return;
    default:
      break;
  }
  std::snprintf(out, size_t(size), "バグった･･･。");
}

void CBattle::DrawMenu() {
  // Rectangles are given by their corners. Four entries make bottom 88: the frame ends at y 120
  // and the list panel at 118, which leaves a two-pixel border.
  const int bottom = kRowStep * menuCount;
  gDx.FillRect(0, 0, 280, bottom + 32, kFrameColor);
  gDx.FillRect(2, 2, 278, 28, kPanelColor);
  gDx.FillRect(2, 32, 278, bottom + 30, kPanelColor);

  char title[96];
  MenuTitle(title, sizeof title);
  Text(title, 4, 6);
  // menuCount can reach 17; MenuCodeAt then answers row 16 with menuOverflowCode, so the rows must
  // not be read from menuCodes directly.
  for (int i = 0; i < menuCount; ++i) DrawMenuEntry(i, MenuCodeAt(i));

  // A negative cursor puts the icon beside the title; row 2 puts it at 34 + 22 * 2 = 78.
  const int cursorY = menuCursor < 0 ? 6 : kFirstRowY + kRowStep * menuCursor;
  gDx.DrawSprite(&iconTexture, 0, 0, 16, 16, 4, cursorY, 16, 16, 0xFFFFFFFF);

  if (menuCursor < 0) {
    detailUnit = nullptr;
    return;
  }
  const int c = MenuCodeAt(menuCursor);
  // An action entry (256 and up) meets neither test, so the highlight that BuildActionMenu put on
  // the choosing member stays.
  if (c <= MENU_BENCH)
    SetHighlight(c - MENU_UNIT);
  else if (c >= MENU_PARTY_UNIT && c <= MENU_PARTY_UNIT + 8)
    SetHighlight(-1);
  // Subtracting MENU_UNIT turns 32..37 into slots 0..5 and 40..47 into slots 8..15.
  detailUnit = c < MENU_EXECUTE ? GetUnit(c - MENU_UNIT) : nullptr;
}

void CBattle::DrawMenuEntry(int row, int code) {
  const int y = kFirstRowY + kRowStep * row;
  char buf[64] = {};
  if (const char* text = EntryText(code)) {
    Text(text, kEntryX, y);
  } else if (code == MENU_CONDITION) {
    if (const char* name = BattleConditionName(condition)) Text(name, kEntryX, y);
  } else if (code >= MENU_UNIT && code < MENU_UNIT + 6) {
    CBattleUnit* u = GetUnit(code - MENU_UNIT);
    if (u) u->GetName(buf);
    Text(u ? buf : kEmptyUnit, kEntryX, y);
  } else if (code >= MENU_BENCH && code < MENU_BENCH + 8) {
    CBattleUnit* u = GetUnit(code - MENU_UNIT);
    if (u) u->GetName(buf);
    // The line-up list can end with a bench code one past its last member. Its slot holds no unit,
    // and the row then reads as the choice of nobody.
    Text(u ? buf : kNobody, kEntryX, y);
  } else if (code >= MENU_PARTY_UNIT && code < MENU_PARTY_UNIT + 8) {
    // These slots are the party's own places, so a fallen member is still found and can be listed
    // for ACTION_REVIVE_ALLY.
    CBattleUnit* u = GetUnit(code - MENU_PARTY_UNIT + 16);
    if (!u || u->who < 0) {
      Text(kEmptyUnit, kEntryX, y);
    } else {
      u->GetName(buf);
      Text(buf, kEntryX, y, u->GetHp() <= 0 ? kFallenColor : kBlack);
    }
  } else if (code >= MENU_ACTION) {
    // Undoes the packing of BuildActionMenu: action 22 at level 3 is 256 + 352 + 3 = 611, which
    // gives back 355 / 16 = 22 and the remainder 3. A level of 16 or more would spill into the id.
    const int id = (code - MENU_ACTION) / 16;
    const int level = (code - MENU_ACTION) % 16;
    const CSkillData& a = ActionRecord(id);
    // The cost is weighed against the member choosing (the action phases).
    const bool choosing = phase >= PHASE_ACTIONS && phase <= PHASE_TARGETS_LAST;
    CBattleUnit* chooser = choosing ? GetUnit((phase - PHASE_ACTIONS) / 2) : nullptr;
    // The same comparison as in MenuConfirm, so a row in this colour is one that confirming
    // refuses; a gauge equal to the cost is enough.
    const uint32_t color = chooser && chooser->GetGauge() < a.gaugeCost ? kUnaffordableColor : kBlack;
    Text(a.name, kEntryX, y, color);
    // The bare MENU_ACTION entry that closes the list has id 0 and shows neither cost nor level.
    if (id > 0) {
      std::snprintf(buf, sizeof buf, "%2d％", a.gaugeCost);
      gDx.DrawTextRight(buf, 270, y, color);
      std::snprintf(buf, sizeof buf, "SLv.%2d", level);
      Text(buf, 179, y, color);
    }
  }
}
