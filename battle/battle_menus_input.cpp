// The battle menus' buttons: cursor, confirm, cancel and help.
#include <cstdlib>

#include "battle/battle.h"
#include "battle/battle_menus.h"
#include "battle/battle_unit.h"
#include "core/game_state.h"
#include "core/sound_effects.h"
#include "core/tables.h"
#include "framework/framework.h"

namespace {

// Help pages of the fixed entries.
int EntryHelpPage(int code) {
  switch (code) {
    case MENU_FIGHT:
    case MENU_SWAP:
    case MENU_RETRY:
    case MENU_LOOK:
    case MENU_EQUIPMENT:
      // The first five codes have consecutive pages: MENU_LOOK, code 3, opens page 782.
      return 779 + code;
    case MENU_ITEMS: return 806;
    case MENU_FORMATION: return 815;
    case MENU_START: return 784;
    case MENU_LOAD: return 816;
    // Tells MenuHelp that the entry has no fixed page and must be sorted by its code range.
    default: return -1;
  }
}
}  // namespace

void CBattle::MenuCursor(int button) {
  if (phase <= 0 || phase >= PHASE_FIGHT) return;
  if (button == BTN_DOWN)
    ++menuCursor;
  else if (button == BTN_UP)
    --menuCursor;
  else
    return;
  // The cursor wraps at both ends: with five entries, up from row 0 leads to row 4. In an empty
  // menu, up leaves it at -1, which MenuConfirm and MenuHelp turn away.
  if (menuCursor < 0) menuCursor = menuCount - 1;
  if (menuCursor >= menuCount) menuCursor = 0;
  state->PlaySe(SE_CURSOR);
}

void CBattle::OpenUnitStatus(CBattleUnit* unit) {
  // The status sheet borrows the battle's unit; it must not free it.
  if (!unit) return;
  CWindow* w = state->OpenWindow(WND_UNIT_STATUS, 0);
  w->mode = 0;
  w->buffers[0] = unit;
}

void CBattle::PlaceBackOnStage(CBattleUnit* unit, int index) {
  stage[index] = unit;
  // The slot is written first, so null empties it. A fallen unit keeps its slot but is neither
  // moved nor given a target.
  if (!unit || unit->GetHp() <= 0) return;
  int x = unit->GetX(), y = unit->GetY();
  // The unit may have left the box during the fight. With boxX 100, an x of 700 comes back to 676.
  if (x > boxX + kBattleBoxWidth) x = boxX + kBattleBoxWidth;
  if (x < boxX) x = boxX;
  if (y > boxY + kBattleBoxHeight) y = boxY + kBattleBoxHeight;
  if (y < boxY) y = boxY;
  unit->SetPosition(x, y);
  // The target is 0..255 across and 0..319 down; unlike the position above, it has no boxX or boxY
  // added.
  int ty = std::rand() % 320;
  int tx = std::rand() % 256;
  unit->SetMoveTarget(tx, ty);
}

void CBattle::MenuConfirm() {
  if (phase >= PHASE_FIGHT || menuCursor < 0 || menuCursor >= menuCount) return;
  const int c = MenuCodeAt(menuCursor);
  const int p = phase;
  bool refused = false;

  if (c == MENU_FIGHT) {
    SetPhase(PHASE_ACTIONS);
  } else if (c == MENU_SWAP) {
    SetPhase(PHASE_LINEUP);
  } else if (c == MENU_RETRY) {
    SaveEnemyRecords();
    state->OpenWindow(WND_RETRY, 0);
  } else if (c == MENU_LOOK) {
    // Each look phase lies two after the menu it was opened from, and MenuCancel relies on that to
    // go back.
    if (p == PHASE_PREPARATION || p == PHASE_TURN_MENU) SetPhase(p + 2);
  } else if (c == MENU_EQUIPMENT) {
    state->OpenWindow(WND_MEMBER_LIST, 0);
  } else if (c == MENU_ITEMS) {
    state->OpenWindow(WND_ITEM_LIST, 0);
  } else if (c == MENU_FORMATION) {
    state->OpenWindow(WND_LINEUP, -1);
  } else if (c == MENU_START) {
    // Read again because the formation may have changed since Start; Setup below needs the new
    // value.
    formation = state->formation;
    for (int i = 0; i < kPartySlots; ++i) {
      party[i].Setup(i, state, condition, formation);
      party[i].LoadSprites(i, state);
    }
    partyReady = 1;
    // Comes after the party is built: a first line-up menu that finds no bench member goes
    // straight to PHASE_DEFEAT.
    SetPhase(PHASE_LINEUP);
  } else if (c == MENU_NOBODY) {
    // This code is listed only while all eight bench places are filled. Otherwise the row for
    // nobody is a bench code without a unit, handled further down.
    if (p == PHASE_LINEUP || p == PHASE_LINEUP + 1) {
      PutOnStage(nullptr, p - PHASE_LINEUP);
      SetPhase(p + 1);
    } else if (p == PHASE_LINEUP_LAST) {
      // Offered in the third slot only when the stage is still empty.
      PutOnStage(nullptr, 2);
      SetPhase(PHASE_LINEUP);
      refused = true;
    }
  } else if (c == MENU_LOAD) {
    state->OpenWindow(WND_SAVE_SLOTS, 1);
  } else if (c == MENU_CONDITION) {
    state->OpenWindow(WND_HELP, 271 + condition);
  } else if (c >= MENU_UNIT && c <= MENU_ENEMY_SIDE &&
             (p == PHASE_TARGETS || p == PHASE_TARGETS + 2 || p == PHASE_TARGETS_LAST)) {
    // Stores a slot number, or 6 for the whole party and 7 for the enemy side. This branch must
    // precede the next one, where the same unit codes open the status sheet.
    chosenTarget[((p - PHASE_TARGETS) / 2) % 3] = c - MENU_UNIT;
    SetPhase(p + 1);
  } else if (c >= MENU_UNIT && c < MENU_UNIT + 6 && p < PHASE_ACTIONS) {
    OpenUnitStatus(GetUnit(c - MENU_UNIT));
  } else if (c >= MENU_BENCH && c < MENU_BENCH + 8) {
    if (p >= PHASE_LINEUP && p <= PHASE_LINEUP_LAST) {
      // For the row of nobody GetUnit gives null, which leaves this stage slot empty.
      PutOnStage(GetUnit(c - MENU_UNIT), p - PHASE_LINEUP);
      if (p < PHASE_LINEUP_LAST) {
        SetPhase(p + 1);
      } else if (GetUnit(0) || GetUnit(1) || GetUnit(2)) {
        SetPhase(PHASE_TURN_MENU);
      } else {
        // Nobody was chosen for all three slots, so the line-up starts over at the first.
        SetPhase(PHASE_LINEUP);
        refused = true;
      }
    } else {
      OpenUnitStatus(GetUnit(c - MENU_UNIT));
    }
  } else if (c == MENU_EXECUTE) {
    SetPhase(p + 1);
  } else if (c >= MENU_PARTY_UNIT && c <= MENU_PARTY_UNIT + 8) {
    if (p >= PHASE_ACTIONS) {
      // The SLOT_PARTY_UNIT offset keeps a party place apart from stage slots 0..2, since the
      // target may be a fallen member who is not on stage.
      chosenTarget[((p - PHASE_TARGETS) / 2) % 3] = c - MENU_PARTY_UNIT + SLOT_PARTY_UNIT;
      SetPhase(p + 1);
    }
  } else if (c >= MENU_ACTION) {
    if (p == PHASE_ACTIONS || p == PHASE_ACTIONS + 2 || p == PHASE_ACTIONS_LAST) {
      const int m = ((p - PHASE_ACTIONS) / 2) % 3;
      if (CBattleUnit* u = GetUnit(m)) {
        const int id = (c - MENU_ACTION) / 16;
        if (u->GetGauge() >= ActionRecord(id).gaugeCost) {
          // Only the id is kept; the level packed into the code is dropped here.
          chosenAction[m] = id;
          SetPhase(p + 1);
        } else {
          refused = true;
        }
      }
    }
  }
  state->PlaySe(refused ? SE_REFUSE : SE_OPEN);
}

void CBattle::MenuCancel() {
  if (phase >= PHASE_FIGHT) return;
  const int p = phase;
  switch (p) {
    case PHASE_PREPARATION_LOOK:
    case PHASE_TURN_LOOK:
      SetPhase(p - 2);
      break;
    case PHASE_LINEUP: {
      // BuildLineupMenu emptied the stage, so cancelling puts back the line-up it saved. Before
      // the first turn savedStage holds only nulls, and the bench fills the slots instead.
      bool restored = false;
      for (int s = 0; s < kStageSlots; ++s) {
        CBattleUnit* u = savedStage[s];
        PlaceBackOnStage(u, s);
        if (u && u->GetHp() > 0) restored = true;
      }
      // Nobody of the last line-up is standing: the first living bench members step in.
      if (!restored)
        for (int s = 0; s < kStageSlots; ++s) PlaceBackOnStage(GetUnit(SLOT_BENCH), s);
      SetPhase(PHASE_TURN_MENU);
      break;
    }
    case PHASE_LINEUP + 1:
      SetPhase(PHASE_LINEUP);
      break;
    case PHASE_LINEUP_LAST:
      // Only the menu of the first slot clears the stage by itself, so going back to the second
      // slot has to empty it here.
      PutOnStage(nullptr, 1);
      SetPhase(PHASE_LINEUP + 1);
      break;
    case PHASE_ACTIONS:
      SetPhase(PHASE_TURN_MENU);
      break;
    case PHASE_TARGETS:
    case PHASE_TARGETS + 2:
    case PHASE_TARGETS_LAST:
      SetPhase(p - 1);
      break;
    case PHASE_ACTIONS + 2:
    case PHASE_ACTIONS_LAST:
      // Goes to the member before. If that one has fallen, BuildActionMenu sees the phase going
      // down and steps back further, at last to the turn menu.
      SetPhase(p - 2);
      break;
    default:
      break;
  }
  menuCursor = 0;
  state->PlaySe(SE_CLOSE);
}

void CBattle::MenuHelp() {
  if (phase >= PHASE_FIGHT || menuCursor < 0 || menuCursor >= menuCount) return;
  const int c = MenuCodeAt(menuCursor);
  const int page = EntryHelpPage(c);
  if (page >= 0) {
    state->OpenWindow(WND_HELP, page);
  } else if (c == MENU_CONDITION) {
    state->OpenWindow(WND_HELP, 271 + condition);
  } else if ((c >= MENU_UNIT && c < MENU_UNIT + 6) || (c >= MENU_BENCH && c < MENU_BENCH + 8)) {
    OpenUnitStatus(GetUnit(c - MENU_UNIT));
  } else if (c >= MENU_PARTY_UNIT && c <= MENU_PARTY_UNIT + 8) {
    OpenUnitStatus(GetUnit(c - MENU_PARTY_UNIT + SLOT_PARTY_UNIT));
  } else if (c >= MENU_ACTION) {
    state->OpenWindow(WND_SKILL_DETAIL, (c - MENU_ACTION) / 16);
  }
}
