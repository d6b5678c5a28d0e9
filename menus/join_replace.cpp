// The join replacement: the party is full, so the player picks the member who leaves
// for a joining character. The window cannot be cancelled; a choice completes the
// join with the offer it was opened with and closes every window.
#include "menus/member_screens.h"
#include "menus/party_change.h"

void CGameState::SetupJoinReplaceWindow(CWindow* w, int character) {
  w->params[partychange::kJoinerParam] = character;
}

void CGameState::DrawJoinReplaceWindow(CWindow* w) {
  DrawPartyPanels(w, w->params[partychange::kJoinerParam]);
  screen::DrawCursor(this, 34, 84 + screen::kRowStep * w->cursor);
}

void CGameState::InputJoinReplaceWindow(int button, CWindow* w) {
  using namespace partychange;
  if (screen::MoveCursorWrapped(this, w, button, kRows)) return;
  if (w->cursor < 0 || w->cursor >= kRows) return;
  const int slot = w->cursor + 1;
  const int c = MemberOf(party, slot);
  if (button == BTN_C) {
    if (IsFixed(this, c)) {
      PlaySe(SE_REFUSE);
      return;
    }
    // The offer is copied out first: the join below may open windows of its own.
    const int joiner = w->params[kJoinerParam];
    const int weapon = w->params[kJoinWeaponParam];
    int items[members::kEquipSlots];
    for (int k = 0; k < members::kEquipSlots; ++k) items[k] = w->params[kJoinItemsParam + k];
    LeaveParty(slot, 1);
    JoinParty(joiner, weapon, items);
    PlaySe(SE_OPEN);
    CloseWindows(-3);
  } else if (button == BTN_X) {
    if (c >= 0) members::OpenUnitStatus(this, slot);
  }
}
