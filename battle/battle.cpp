// The battle object: construction, resources, unit addressing, the stage and
// the button routing.
#include "battle/battle.h"

#include <algorithm>

#include "battle/action_label.h"
#include "battle/battle_effect.h"
#include "battle/battle_menus.h"
#include "core/game_state.h"
#include "core/window.h"
#include "framework/dx_system.h"

namespace {
// Holds the battle's shared state together: it turns slot numbers into units and back, places
// units on the stage, centres the view box and routes the buttons. Stage slots 0 to 2 are pointers
// to units, while slots 3 to 5 stand for the enemy array itself. ButtonDown tests the prize list
// first, then the open label log, and only then the battle menus, so each mode hides the buttons
// of those after it.
constexpr uint32_t kSheetColorKey = 0xFF008080;
constexpr int kSpeedMessageFrames = 32;
}  // namespace

CBattle::CBattle() {
  for (uint8_t& h : highlight) h = 0;
  boxX = boxY = 0;
  // The turn-scaled blast multiplies its power by this number, so a count from 0 would leave it
  // powerless at first.
  turn = 1;
  speed = 2;
  menuCursor = 0;
  menuCount = 0;
  partyReady = 0;
}

CBattle::~CBattle() {
  if (effects) effects->FreeList();
  effects = nullptr;
  if (labels) labels->FreeList();
  labels = nullptr;
}

void CBattle::LoadResources() {
  gDx.LoadTexture(&iconTexture, "data\\cursor", kSheetColorKey);
  gDx.LoadTexture(&statusTexture, "data\\st", kSheetColorKey);
}

CBattleUnit* CBattle::GetOtherUnit(int slot) {
  // Bench slots are counted, not fixed: n drops only on units that are on the bench, so SLOT_BENCH
  // + 1 is the second of them in party order. When one leaves, those behind it move up a slot.
  if (slot >= SLOT_BENCH && slot < SLOT_PARTY_UNIT) {
    int n = slot - SLOT_BENCH;
    for (CBattleUnit& u : party)
      if (OnBench(u) && n-- == 0) return &u;
    return nullptr;
  }
  // Party and enemy unit slots index their arrays directly and answer even for a fallen or empty
  // unit, so callers must check its state.
  if (slot >= SLOT_PARTY_UNIT && slot < SLOT_ENEMY_UNIT) return &party[slot - SLOT_PARTY_UNIT];
  if (slot >= SLOT_ENEMY_UNIT && slot < SLOT_ENEMY_UNIT + 3) return &enemies[slot - SLOT_ENEMY_UNIT];
  return nullptr;
}

int CBattle::SlotOfUnit(const CBattleUnit* unit) const {
  // Without this test a null pointer would match the first empty stage slot.
  if (!unit) return -1;
  for (int s = 0; s < 3; ++s)
    if (stage[s] == unit) return s;
  for (int i = 0; i < 3; ++i)
    if (&enemies[i] == unit) return 3 + i;
  return -1;
}

void CBattle::PutOnStage(CBattleUnit* unit, int index) {
  // A null unit empties the slot. With an index outside 0 to 2 the unit is still pulled into the
  // box and released, but gets no place to walk to.
  if (index >= 0 && index < 3) stage[index] = unit;
  if (!unit) return;
  // Pulled to the nearest edge first, so a unit left far outside starts its walk from the border
  // of the box.
  if (unit->x > boxX + kBattleBoxWidth) unit->x = boxX + kBattleBoxWidth;
  if (unit->x < boxX) unit->x = boxX;
  if (unit->y > boxY + kBattleBoxHeight) unit->y = boxY + kBattleBoxHeight;
  if (unit->y < boxY) unit->y = boxY;
  unit->SetHold(false);
  if (index >= 0 && index < 3)
    unit->SetMoveTarget(288 - SpotX(index), SpotY(index));
}

int CBattle::SpotX(int slot) const {
  // An unknown formation falls back to row 0. The slot is not checked and must lie within the row.
  return gFormationX[formation >= 0 && formation < 10 ? formation : 0][slot];
}

int CBattle::SpotY(int slot) const {
  return gFormationY[formation >= 0 && formation < 10 ? formation : 0][slot];
}

void CBattle::SetHighlight(int slot) {
  // Clearing first means that any other slot, such as -1, simply turns all highlights off.
  for (uint8_t& h : highlight) h = 0;
  if (slot >= 0 && slot < 6) {
    highlight[slot] = 1;
  } else if (slot == SLOT_PARTY_SIDE) {
    highlight[0] = highlight[1] = highlight[2] = 1;
  } else if (slot == SLOT_ENEMY_SIDE) {
    highlight[3] = highlight[4] = highlight[5] = 1;
  }
}

void CBattle::CenterOnUnits() {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool any = false;
  for (int s = 0; s < 6; ++s) {
    CBattleUnit* u = GetUnit(s);
    if (!u) continue;
    // The 32 moves from a unit's corner to its middle. Units at x 0 and 400 give 32 and 432, whose
    // midpoint 232 puts boxX at -88.
    int px = u->GetX() + 32, py = u->GetY() + 32;
    if (!any || px < minX) minX = px;
    if (!any || px > maxX) maxX = px;
    if (!any || py < minY) minY = py;
    if (!any || py > maxY) maxY = py;
    any = true;
  }
  // With nobody standing the box stays where it was.
  if (!any) return;
  boxX = (minX + maxX) / 2 - 320;
  boxY = (minY + maxY) / 2 - 192;
}

void CBattle::ButtonDown(int b) {
  if (phase >= PHASE_PRIZE_LIST && phase < PHASE_DEFEAT) {
    // Last cursor row on this page: with 19 prizes, page 2 holds three, so min(7, 19 - 16 - 1) =
    // 2.
    const int last = std::min(7, bonusCount - 8 * prizePage - 1);
    switch (b) {
      case BTN_DOWN:
        if (++menuCursor > last) menuCursor = 0;
        state->PlaySe(2);
        break;
      case BTN_UP:
        if (--menuCursor < 0) menuCursor = last;
        state->PlaySe(2);
        break;
      case BTN_LEFT:
        if (prizePage > 0) {
          int passed = 0;
          // The bonus table has gaps, so paging back walks over rows until eight filled ones have
          // passed. Earlier pages are always full, so the cursor needs no clamp.
          while (prizePageFirst > 0 && passed < 8)
            if (bonus[--prizePageFirst] != 0) ++passed;
          --prizePage;
        }
        break;
      case BTN_RIGHT:
        // With 19 prizes the last page is 18 / 8 = 2; with 16 it is 15 / 8 = 1, which avoids an
        // empty page.
        if (prizePage < (bonusCount - 1) / 8) {
          int passed = 0;
          while (prizePageFirst < kBonusRows - 1 && passed < 8)
            if (bonus[prizePageFirst++] != 0) ++passed;
          ++prizePage;
          // The new page may be shorter, so a cursor at row 6 drops to row 2 when only three
          // prizes remain.
          const int newLast = std::min(7, bonusCount - 8 * prizePage - 1);
          if (menuCursor > newLast) menuCursor = newLast;
        }
        break;
      case BTN_C:
        phase = PHASE_PRIZE_PAID;
        break;
      case BTN_X: {
        int seen = 0;
        // Finds the table row under the cursor by counting filled rows from the top of the page,
        // the same way the paging does.
        for (int j = prizePageFirst; j < kBonusRows; ++j) {
          if (bonus[j] == 0) continue;
          if (seen++ == menuCursor) {
            state->OpenWindow(WND_HELP, 128 + j);
            break;
          }
        }
        break;
      }
      default:
        break;
    }
    return;
  }

  // A logIndex of -1 means the label log is closed. While it is open, Left and Right move through
  // it and the menu and hold buttons do nothing.
  const bool confirmMode = logIndex >= 0;
  switch (b) {
    case BTN_SPACE:
      if (confirmMode)
        logIndex = -1;
      else if (labels)
        logIndex = labels->Count();
      return;
    case BTN_LEFT:
      if (confirmMode) {
        ++logIndex;
      } else if (phase >= PHASE_TURN_MENU) {
        if (--speed < 1) speed = 1;
        speedMessageTimer = kSpeedMessageFrames;
      }
      return;
    case BTN_RIGHT:
      if (confirmMode) {
        if (--logIndex < 0) logIndex = labels ? labels->Count() : 0;
      } else if (phase >= PHASE_TURN_MENU) {
        // The sixth speed can be reached only during the fight; pressing Right at 6 in another
        // phase brings it back to 5.
        const int top = phase == PHASE_FIGHT ? 6 : 5;
        if (++speed > top) speed = top;
        speedMessageTimer = kSpeedMessageFrames;
      }
      return;
    default:
      break;
  }
  if (confirmMode) {
    if (b == BTN_X && labels) {
      int id = labels->ActionAt(logIndex);
      if (id >= 0) state->OpenWindow(WND_SKILL_DETAIL, id);
    }
    return;
  }
  switch (b) {
    case BTN_DOWN:
    case BTN_UP:
      MenuCursor(b);
      break;
    case BTN_C:
      MenuConfirm();
      break;
    case BTN_Z:
      MenuCancel();
      break;
    case BTN_X:
      if (phase < PHASE_FIGHT) MenuHelp();
      break;
    case BTN_A:
    case BTN_S:
    case BTN_D:
      // The codes of A, S and D must be consecutive, as they map to stage slots 0, 1 and 2.
      if (CBattleUnit* u = GetUnit(b - BTN_A)) u->SetHold(true);
      break;
    default:
      break;
  }
}

void CBattle::ButtonUp(int b) {
  // Unlike the press, the release ignores phase and log, so a unit held when the mode changes is
  // still let go.
  if (b >= BTN_A && b <= BTN_D) {
    if (CBattleUnit* u = GetUnit(b - BTN_A)) u->SetHold(false);
  }
}
