// The member change screen and its candidate list: a slot 1 to 5 is chosen, then
// the character who goes into it, or the removal of its member. Also the panels and
// helpers that the join replacement and the two-party screens share.
#include <algorithm>

#include "core/tables.h"
#include "framework/dx_system.h"
#include "menus/member_screens.h"
#include "menus/party_change.h"
#include "world/candidate_order.h"

namespace partychange {

namespace {

constexpr uint32_t kMarkerColor = 0x80FFFFFF;
constexpr int kSecondLeader = 1;

// Scans the whole party, the leading slot included, although the screens list slots from 1 on.
bool Holds(const int8_t* slots, int character) {
  for (int s = 0; s < kPartySlots; ++s)
    if (slots[s] == character) return true;
  return false;
}

const char* NameOf(int character) {
  return character >= 0 && character < kCharacterCount ? gCharacterTable[character].GetName() : "";
}

}  // namespace

// Fills the params with the characters who may be chosen, in the order of gCandidateOrder, and
// stores their number. With bothParties set, members of the reserve party are left out as well.
void BuildCandidates(const CGameState* s, CWindow* w, bool bothParties) {
  int n = 0;
  for (int c : gCandidateOrder) {
    // The range checks stand before the lookup in available, so an entry outside the character
    // table is skipped rather than used as an index.
    if (c == kHeroCharacter || c < 0 || c >= kCharacterCount || s->available[c] == 0) continue;
    if (Holds(s->party, c) || (bothParties && Holds(s->reserveParty, c))) continue;
    w->params[kFirstParam + n++] = c;
  }
  // The removal entry is appended unconditionally, so the list has at least one row even when no
  // character is free.
  w->params[kFirstParam + n++] = kRemoval;
  w->params[kCountParam] = n;
}

// The stored count serves as loop limit and cursor range, so it is clamped here once for drawing
// and input.
int EntryCount(const CWindow* w) { return std::clamp(w->params[kCountParam], 0, kListParams - 1); }

int EntryAt(const CWindow* w) {
  if (w->cursor < 0 || w->cursor >= EntryCount(w)) return -1;
  return w->params[kFirstParam + w->cursor];
}

// Turns any negative entry or a slot outside the party into -1, so callers need only one test for
// "nobody".
int MemberOf(const int8_t* slots, int slot) {
  if (slot < 0 || slot >= kPartySlots) return -1;
  return slots[slot] < 0 ? -1 : slots[slot];
}

// An empty slot (-1) is not fixed and can therefore be filled.
bool IsFixed(const CGameState* s, int c) { return c >= 0 && c < kCharacterCount && s->available[c] == 0; }

// Hands the opener's list to the new window, so the candidates are not built again. The chosen row
// is kept in mode, which the candidate window later turns back into a party slot.
CWindow* OpenCandidates(CGameState* s, CWindow* opener, int type) {
  const int row = opener->cursor;
  const int side = opener->params[kSideParam];
  CWindow* w = s->OpenWindow(type, 0);
  w->mode = row;
  for (int i = 0; i < kListParams; ++i) w->params[i] = opener->params[i];
  // Written after the copy loop, so the copied entries cannot replace it.
  if (type == WND_TWO_PARTY_CANDIDATE) w->params[kSideParam] = side;
  return w;
}

// Returns true when the button was a move and is used up. Row r stands for slot r + 1, and the
// cursor gets no further than the first empty slot.
bool MoveOverSlots(CGameState* s, CWindow* w, int button, const int8_t* slots) {
  if (button == BTN_DOWN) {
    const int left = w->cursor;
    int row = left + 1;
    // The slot tested is the one under the cursor before the move. With slots 1 and 2 filled, rows
    // 0 to 2 can be reached, and going down from the empty row 2 returns to 0.
    if (row >= kRows || MemberOf(slots, left + 1) < 0) row = 0;
    w->cursor = row;
  } else if (button == BTN_UP) {
    int row = w->cursor - 1;
    if (row < 0) {
      // Going up from the top lands on the first empty row, or on the last row when every slot is
      // filled.
      row = kRows - 1;
      for (int r = 0; r < kRows; ++r) {
        if (MemberOf(slots, r + 1) < 0) {
          row = r;
          break;
        }
      }
    }
    w->cursor = row;
  } else {
    return false;
  }
  s->PlaySe(SE_CURSOR);
  return true;
}

void PutIntoParty(CGameState* s, int slot, int c) {
  if (slot < 0 || slot >= kPartySlots || c < 0 || c >= kCharacterCount) return;
  // Must run before the slot is overwritten, while the outgoing member is still in it.
  s->LeaveParty(slot, 0);
  s->party[slot] = static_cast<int8_t>(c);
  // Weapon and equipment are set to "none" before the newcomer's saved things are equipped one by
  // one, so nothing of the former member stays in the slot.
  s->partyWeapon[slot] = members::kNoWeapon;
  for (int& e : s->partyEquip[slot]) e = -1;
  // The stored byte is signed, so "none" (255) asks for an index Equip refuses.
  s->Equip(slot, 0, static_cast<int8_t>(s->savedWeapon[c]) + kWeaponIndexBase, 0);
  // Equip slot 0 is the weapon, hence k + 1 for the rest.
  for (int k = 0; k < members::kEquipSlots; ++k) s->Equip(slot, k + 1, s->savedEquip[c][k], 0);
  s->PlaySe(SE_OPEN);
}

void RemoveFromParty(CGameState* s, int slot) {
  s->LeaveParty(slot, 1);
  s->PlaySe(SE_CLOSE);
}

void DrawSlotMarker(CGameState* s, int x, int y) {
  gDx.DrawSprite(&s->cursorTexture, 0, 0, screen::kCursorSize, screen::kCursorSize, x, y, screen::kCursorSize,
                 screen::kCursorSize, kMarkerColor);
}

}  // namespace partychange

// The selector picks the layout: -2 shows two parties and the list, -1 one party and the list, and
// 0 or more one party with that joining character named in place of the list.
void CGameState::DrawPartyPanels(CWindow* w, int selector) {
  using namespace screen;
  using namespace partychange;
  const bool twoParties = selector == -2;
  const int x0 = twoParties ? 80 : 30;

  if (twoParties) {
    DrawBox(this, 60, 50, 220, 80);
    DrawText(NameOf(kHeroCharacter), 64, 56);
  } else {
    DrawBox(this, 30, 50, 350, 80);
    DrawText("メンバーの変更", 34, 56);
  }

  DrawBox(this, x0, 80, x0 + 160, 194);
  for (int slot = 1; slot <= kRows; ++slot) {
    const int y = 84 + kRowStep * (slot - 1);
    const int c = MemberOf(party, slot);
    if (c < 0)
      DrawText(kEmptyEntry, x0 + 34, y);
    else
      DrawText(NameOf(c), x0 + 34, y, IsFixed(this, c) ? kDisabledColor : kTextColor);
  }

  if (twoParties) {
    DrawBox(this, 420, 50, 580, 80);
    DrawText(NameOf(kSecondLeader), 424, 56);
    DrawBox(this, 400, 80, 560, 194);
    for (int slot = 1; slot <= kRows; ++slot) {
      const int c = MemberOf(reserveParty, slot);
      DrawText(c < 0 ? kEmptyEntry : NameOf(c), 434, 84 + kRowStep * (slot - 1));
    }
  }

  if (selector >= 0) {
    DrawBox(this, 190, 80, 350, 110);
    DrawText("参加するキャラ", 194, 84);
    DrawBox(this, 190, 110, 350, 140);
    DrawText(NameOf(selector), 194, 114);
    return;
  }

  const int count = EntryCount(w);
  DrawBox(this, x0 + 160, 80, x0 + 320, 84 + kRowStep * count);
  for (int i = 0; i < count; ++i) {
    const int c = w->params[kFirstParam + i];
    const int y = 84 + kRowStep * i;
    // Entries below 1 are drawn as the removal row, whose wording depends on the layout.
    if (c >= 1)
      DrawText(NameOf(c), x0 + 194, y);
    else
      DrawText(twoParties ? " - はずす - " : " - 別れる - ", x0 + 194, y);
  }
}

void CGameState::SetupMemberChangeWindow(CWindow* w) {
  w->mode = 0;
  // Clears old entries, since the new list can be shorter. The cursor is not touched, so it keeps
  // its row after a change.
  for (int& p : w->params) p = 0;
  partychange::BuildCandidates(this, w, false);
}

void CGameState::DrawMemberChangeWindow(CWindow* w) {
  DrawPartyPanels(w, -1);
  screen::DrawCursor(this, 34, 84 + screen::kRowStep * w->cursor);
}

void CGameState::InputMemberChangeWindow(int button, CWindow* w) {
  using namespace partychange;
  if (MoveOverSlots(this, w, button, party)) return;
  if (w->cursor < 0 || w->cursor >= kRows) return;
  const int slot = w->cursor + 1;
  const int c = MemberOf(party, slot);
  if (button == BTN_C) {
    if (IsFixed(this, c))
      PlaySe(SE_REFUSE);
    else
      OpenCandidates(this, w, WND_MEMBER_CANDIDATE);
  } else if (button == BTN_X) {
    if (c >= 0) members::OpenUnitStatus(this, slot);
  }
}

void CGameState::DrawMemberCandidateWindow(CWindow* w) {
  DrawPartyPanels(w, -1);
  // The marker stays on the slot being filled while the cursor moves through the candidates.
  partychange::DrawSlotMarker(this, 34, 84 + screen::kRowStep * w->mode);
  screen::DrawCursor(this, 194, 84 + screen::kRowStep * w->cursor);
}

void CGameState::InputMemberCandidateWindow(int button, CWindow* w) {
  using namespace partychange;
  if (screen::MoveCursorWrapped(this, w, button, EntryCount(w))) return;
  const int entry = EntryAt(w);
  if (entry < 0) return;
  if (button == BTN_C) {
    if (w->mode < 0 || w->mode >= kRows) return;
    const int slot = w->mode + 1;
    if (entry == kRemoval)
      RemoveFromParty(this, slot);
    else
      PutIntoParty(this, slot, entry);
    // The party has just changed, so the list held by the window below is rebuilt before this one
    // closes. Otherwise it would still offer the character who joined.
    if (w->previous && w->previous->type == WND_MEMBER_CHANGE) SetupMemberChangeWindow(w->previous);
    CloseWindows(-1);
  } else if (button == BTN_X) {
    // Help pages of characters follow their numbers: character 5 has page 261.
    if (entry != kRemoval) screen::OpenHelpPage(this, 256 + entry);
  }
}
