// The two-party organisation: the main party on the left, the second party (led by
// character 1) on the right; a slot of the shown side is chosen, then who goes into it.
// The second party only lists its members: no equipment moves with them.
#include "menus/party_change.h"

namespace {

// A side value other than 1 reads as the main party. Both arrays are indexed by slot, and the
// cursor rows below start at slot 1, so slot 0 of either party can't be chosen here.
const int8_t* SideSlots(const CGameState* s, const CWindow* w) {
  return w->params[partychange::kSideParam] == 1 ? s->reserveParty : s->party;
}

}  // namespace

void CGameState::SetupTwoPartiesWindow(CWindow* w) {
  w->mode = 0;
  // Clears just the params below kSideParam, so the shown side survives when the candidate window
  // calls this again after a change.
  for (int i = 0; i < partychange::kSideParam; ++i) w->params[i] = 0;
  partychange::BuildCandidates(this, w, true);
}

void CGameState::DrawTwoPartiesWindow(CWindow* w) {
  const int side = w->params[partychange::kSideParam] == 1 ? 1 : 0;
  DrawPartyPanels(w, -2);
  screen::DrawCursor(this, 84 + 320 * side, 84 + screen::kRowStep * w->cursor);
}

void CGameState::InputTwoPartiesWindow(int button, CWindow* w) {
  using namespace partychange;
  // A reference, so the flip below is stored in the window, where SideSlots and the drawing read
  // it back.
  int& side = w->params[kSideParam];
  if (button == BTN_LEFT || button == BTN_RIGHT) {
    side = side == 1 ? 0 : 1;
    w->cursor = 0;
    return;
  }
  const int8_t* slots = SideSlots(this, w);
  if (MoveOverSlots(this, w, button, slots)) return;
  if (w->cursor < 0 || w->cursor >= kRows) return;
  const int c = MemberOf(slots, w->cursor + 1);
  if (button == BTN_C) {
    if (IsFixed(this, c))
      PlaySe(SE_REFUSE);
    else
      OpenCandidates(this, w, WND_TWO_PARTY_CANDIDATE);
  } else if (button == BTN_X) {
    // An empty slot gives a negative member, which has no help page.
    if (c >= 0) screen::OpenHelpPage(this, 256 + c);
  }
}

void CGameState::DrawTwoPartyCandidateWindow(CWindow* w) {
  const int side = w->params[partychange::kSideParam] == 1 ? 1 : 0;
  DrawPartyPanels(w, -2);
  // mode is the row picked in the parties window, marked while the cursor moves over the
  // candidates.
  partychange::DrawSlotMarker(this, 84 + 320 * side, 84 + screen::kRowStep * w->mode);
  screen::DrawCursor(this, 244, 84 + screen::kRowStep * w->cursor);
}

void CGameState::InputTwoPartyCandidateWindow(int button, CWindow* w) {
  using namespace partychange;
  if (screen::MoveCursorWrapped(this, w, button, EntryCount(w))) return;
  const int entry = EntryAt(w);
  if (entry < 0) return;
  if (button == BTN_C) {
    if (w->mode < 0 || w->mode >= kRows) return;
    const int slot = w->mode + 1;
    if (w->params[kSideParam] == 1) {
      // The second party is written directly, with -1 as the empty mark; the main party goes
      // through the shared helpers instead.
      reserveParty[slot] = static_cast<int8_t>(entry == kRemoval ? -1 : entry);
      PlaySe(entry == kRemoval ? SE_CLOSE : SE_OPEN);
    } else if (entry == kRemoval) {
      RemoveFromParty(this, slot);
    } else {
      PutIntoParty(this, slot, entry);
    }
    // The membership just changed, so the parties window's candidates are rebuilt before this
    // window closes. The type check keeps another kind of window from having its params cleared.
    if (w->previous && w->previous->type == WND_DUAL_PARTY) SetupTwoPartiesWindow(w->previous);
    CloseWindows(-1);
  } else if (button == BTN_X) {
    if (entry != kRemoval) screen::OpenHelpPage(this, 256 + entry);
  }
}
