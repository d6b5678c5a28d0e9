// The consign form: an asking price of four digits and a quantity of the free
// copies of one owned thing, with the fee of a quarter of the price per copy.
#include <cstdio>

#include "core/tables.h"
#include "menus/market_common.h"

namespace {

// The cursor counts digits from the right: 3 is the thousands, 0 the ones, and -1 the quantity to
// their right. This is why the left button adds to it.
constexpr int kQuantityCursor = -1;
constexpr int kThousands = 3;
constexpr int kQuantity = 7;  // params entry: quantity - 1
constexpr int kConsignment = 1;

// The entry holds one less than the quantity, so a zeroed window starts at one copy.
int Quantity(const CWindow* w) { return w->params[kQuantity] + 1; }

}  // namespace

void CGameState::DrawConsignWindow(CWindow* w) {
  using namespace screen;
  char buf[96];
  DrawBox(this, 120, 180, 520, 380);
  std::snprintf(buf, sizeof buf, "出品する品物：%s", shop::ItemName(w->mode));
  DrawText(buf, 124, 184);
  DrawText("希望売却価格を設定してください。\n＊手数料として希望売却価格の25％が必要です。", 124, 214);

  constexpr int y = 269;
  for (int d = kThousands; d >= 1; --d) {
    std::snprintf(buf, sizeof buf, "%d", w->params[d]);
    DrawText(buf, 234 - 20 * d, y);
  }
  std::snprintf(buf, sizeof buf, "%d  MS で", w->params[0]);
  DrawText(buf, 234, y);
  std::snprintf(buf, sizeof buf, "%d  コ", Quantity(w));
  DrawText(buf, 314, y);
  // The marker follows the digit spacing: the thousands digit stands at x 174 and its marker at
  // 170.
  shop::DrawIconCell(this, 0, 16, w->cursor == kQuantityCursor ? 310 : 230 - 20 * w->cursor, 287);

  // Rounded per copy before multiplying, as the confirmation box does: 1999 MS for 2 copies costs
  // 499 * 2 = 998.
  std::snprintf(buf, sizeof buf, "手数料：%d MS", shop::DigitsValue(w) / 4 * Quantity(w));
  DrawText(buf, 314, 309);
  DrawText(" ←→で桁の変更、↑↓で数字の変更\n 入力が終わったらC（１）キーを押してください。", 122, 329);
  shop::DrawMoneyBox(this);
}

void CGameState::InputConsignWindow(int button, CWindow* w) {
  int n = w->mode;
  if (!ItemRecord(n)) return;
  // At least one, so that the quantity stays a count of copies.
  int free = owned[n] - CountEquipped(n);
  if (free < 1) free = 1;
  int q = Quantity(w);
  switch (button) {
    case BTN_LEFT:
      // The cursor stops at both ends instead of wrapping, though the sound plays either way.
      if (w->cursor < kThousands) ++w->cursor;
      PlaySe(SE_CURSOR);
      break;
    case BTN_RIGHT:
      if (w->cursor > kQuantityCursor) --w->cursor;
      PlaySe(SE_CURSOR);
      break;
    case BTN_UP:
      // The quantity wraps within 1..free. With 3 free copies, up from 3 gives 1, stored as 0.
      if (w->cursor == kQuantityCursor)
        w->params[kQuantity] = (q + 1 > free ? 1 : q + 1) - 1;
      else
        shop::StepDigit(w, w->cursor, 1);
      break;
    case BTN_DOWN:
      if (w->cursor == kQuantityCursor)
        w->params[kQuantity] = (q - 1 < 1 ? free : q - 1) - 1;
      else
        shop::StepDigit(w, w->cursor, -1);
      break;
    case BTN_C: {
      int price = shop::DigitsValue(w);
      // The whole fee must be covered before the box opens, because it is charged even for copies
      // that do not sell.
      if (price / 4 * q > money) {
        PlaySe(SE_REFUSE);
        return;
      }
      CWindow* confirm = OpenWindow(WND_MARKET_CONFIRM, 0);
      confirm->mode = kConsignment;
      // These entries must match what the confirmation box reads: item in 0, asking price in 1,
      // count in 3.
      confirm->params[0] = n;
      confirm->params[1] = price;
      confirm->params[3] = q;
      break;
    }
    default:
      break;
  }
}
