// The donation box: an amount of four digits moved from the money to the
// donation total, and the thanks box with the total so far.
#include <cstdio>

#include "menus/market_common.h"

namespace {
constexpr int kThousands = 3;
constexpr int kFirstClosingButton = BTN_C;
}  // namespace

void CGameState::DrawDonationWindow(CWindow* w) {
  using namespace screen;
  char buf[32];
  DrawBox(this, 160, 180, 480, 330);
  DrawText("募金する金額を決めてください。", 164, 199);
  constexpr int y = 234;
  for (int d = kThousands; d >= 1; --d) {
    std::snprintf(buf, sizeof buf, "%d", w->params[d]);
    DrawText(buf, 274 - 20 * d, y);
  }
  std::snprintf(buf, sizeof buf, "%d  MS", w->params[0]);
  DrawText(buf, 274, y);
  shop::DrawIconCell(this, 0, 16, 270 - 20 * w->cursor, 252);
  DrawText(" ←→で桁の変更、↑↓で数字の変更\n 入力が終わったらC（１）キーを押してください。", 162, 274);
  shop::DrawMoneyBox(this);
}

void CGameState::InputDonationWindow(int button, CWindow* w) {
  switch (button) {
    case BTN_UP: shop::StepDigit(w, w->cursor, 1); break;
    case BTN_DOWN: shop::StepDigit(w, w->cursor, -1); break;
    case BTN_LEFT:
      if (w->cursor < kThousands) ++w->cursor;
      PlaySe(SE_CURSOR);
      break;
    case BTN_RIGHT:
      if (w->cursor > 0) --w->cursor;
      PlaySe(SE_CURSOR);
      break;
    case BTN_C: {
      int amount = shop::DigitsValue(w);
      if (amount > money) {
        PlaySe(SE_REFUSE);
      } else if (amount == 0) {
        CloseWindows(-1);
      } else {
        money -= amount;
        donationTotal += amount;
        OpenWindow(WND_DONATE_THANKS, 0);
      }
      break;
    }
    default:
      break;
  }
}

void CGameState::DrawDonationThanksWindow(CWindow*) {
  using namespace screen;
  DrawBox(this, 200, 180, 440, 300);
  DrawText("募金活動にご協力\nありがとうございました。", 204, 204);
  char buf[64];
  std::snprintf(buf, sizeof buf, "今までの募金総額:%dMS", donationTotal);
  DrawTextRight(buf, 438, 254);
}

// Any button but the four directions ends the whole donation; BTN_Z arrives as the
// close notice, so it does the same.
void CGameState::InputDonationThanksWindow(int button, CWindow*) {
  if (button >= kFirstClosingButton) CloseWindows(-2);
}
