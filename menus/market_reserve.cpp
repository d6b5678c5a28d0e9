// Market reservations: the menu that adds one (through the item list's
// reservation pick) or cancels one, and the list of the eight reservations.
#include "core/tables.h"
#include "menus/market_common.h"

namespace {

constexpr int kReservations = 8;
constexpr int kReservationPick = 0x2000;

// A reservation entry of -1 is free; buying the reserved thing or cancelling it puts the -1 back.
bool AnyFree(const CGameState* s) {
  for (int k = 0; k < kReservations; ++k)
    if (s->marketReserved[k] == -1) return true;
  return false;
}

}  // namespace

// Both reservation windows call this, so the list looks the same while the menu is up and while an
// entry is being cancelled. An entry without an item record shows the empty text.
void CGameState::DrawReservationList(CWindow*) {
  using namespace screen;
  DrawBox(this, 280, 100, 500, 280);
  for (int i = 0; i < kReservations; ++i) {
    int e = marketReserved[i];
    DrawText(ItemRecord(e) ? shop::ItemName(e) : kEmptyEntry, 314, 104 + kRowStep * i);
  }
}

void CGameState::DrawReserveWindow(CWindow* w) {
  using namespace screen;
  DrawReservationList(w);
  DrawBox(this, 100, 100, 280, 148);
  DrawText("新しく予約する", 134, 104);
  DrawText("予約を取り消す", 134, 126);
  DrawCursor(this, 104, 104 + kRowStep * w->cursor);
}

void CGameState::InputReserveWindow(int button, CWindow* w) {
  using namespace screen;
  if (MoveCursorWrapped(this, w, button, 2)) return;
  if (button != BTN_C) return;
  if (w->cursor == 0) {
    // Checked before the item list opens, so a pick is not started when all eight entries are
    // taken.
    if (AnyFree(this))
      OpenWindow(WND_ITEM_LIST, kReservationPick);
    else
      PlaySe(SE_REFUSE);
  } else if (w->cursor == 1) {
    OpenWindow(WND_RESERVE_CANCEL, 0);
  }
}

void CGameState::DrawReserveCancelWindow(CWindow* w) {
  DrawReservationList(w);
  // Uses the same top and row step as the list, so cursor row k lies on reservation k.
  screen::DrawCursor(this, 284, 104 + screen::kRowStep * w->cursor);
}

void CGameState::InputReserveCancelWindow(int button, CWindow* w) {
  using namespace screen;
  if (MoveCursorWrapped(this, w, button, kReservations)) return;
  int k = w->cursor;
  if (k < 0 || k >= kReservations) return;
  if (button == BTN_C) {
    if (marketReserved[k] == -1) {
      PlaySe(SE_REFUSE);
      return;
    }
    // The entry is cleared in place and the others do not move up, so the list may have gaps.
    marketReserved[k] = -1;
    PlaySe(SE_CLOSE);
  } else if (button == BTN_X && ItemRecord(marketReserved[k])) {
    OpenWindow(WND_ITEM_DETAIL, marketReserved[k]);
  }
}
