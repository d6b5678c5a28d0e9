// The market: its menu of three trades, the goods list, and the confirmation
// box that commits a purchase or a consignment and shows the consignment's result.
#include <cstdio>
#include <cstdlib>

#include "core/tables.h"
#include "menus/market_common.h"

namespace {

// Goods slots, reservations and menu rows are fixed-size tables, so the cursor ranges and loops
// below rest on these counts.
constexpr int kMenuRows = 3;
constexpr int kGoodsSlots = 16;
constexpr int kReservations = 8;
constexpr int kMaxPrice = 9999;
constexpr int kConsignPick = 0x1000;

enum : int { kPurchase = 0, kConsignment = 1, kResult = 2 };  // kResult + copies sold

const char* const kMenuLabels[kMenuRows] = {"購入する", "出品する", "予約する"};

// The goods slot of a purchase box; -1 when it names none.
int PurchaseSlot(const CWindow* w) {
  // Both the drawing and the input of the confirmation box go through this check, so a slot
  // outside 0..15 never indexes the goods or price arrays.
  int k = w->params[0];
  return k >= 0 && k < kGoodsSlots ? k : -1;
}

// A price the form could never show, or no price at all (a good is never given
// away), takes the goods off the market for good.
void TakeOffUnsellable(CGameState* s, int slot) {
  // An empty slot (-1) with a price of 0 is left as it is. An empty slot with a price above 9999
  // is only reset to 0.
  if (s->marketPrice[slot] > kMaxPrice || (s->marketGoods[slot] != -1 && s->marketPrice[slot] <= 0)) {
    s->marketGoods[slot] = -1;
    s->marketPrice[slot] = 0;
  }
}

}  // namespace

namespace shop {

// The curve falls as the asking price rises. For a list price of 100, asking 60 gives 100, asking
// 100 gives 80, 150 gives 41, 200 gives 33 and 300 gives 3; at 400 the result is -27. The pieces
// meet closely at 100 and 200, and the middle divisor stays above 0.31 because r is above 1 there.
int ConsignSaleChance(int askingPrice, int listPrice) {
  // Guards the division. The caller compares a roll of 0..99 with the result, so -1 lets no copy
  // sell.
  if (listPrice <= 0) return -1;
  double r = double(askingPrice) / double(listPrice);
  double c;
  if (askingPrice <= listPrice)
    c = 130.0 - 50.0 * r;
  else if (askingPrice <= 2 * listPrice)
    c = 25.0 * r / (1.2 * r - 0.8875);
  else
    c = 93.0 - 30.0 * r;
  return static_cast<int>(c);
}

}  // namespace shop

void CGameState::DrawMarketWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 80, 60, 200, 128);
  for (int i = 0; i < kMenuRows; ++i) DrawText(kMenuLabels[i], 108, 64 + kRowStep * i);
  DrawCursor(this, 88, 64 + kRowStep * w->cursor);
}

void CGameState::InputMarketWindow(int button, CWindow* w) {
  using namespace screen;
  if (MoveCursorWrapped(this, w, button, kMenuRows)) return;
  if (button != BTN_C) return;
  // Rows 0 and 2 open their own screens. Row 1 goes through the item list, with the argument
  // telling it that a thing is being picked for consignment.
  switch (w->cursor) {
    case 0: OpenWindow(WND_MARKET_GOODS, 0); break;
    case 1: OpenWindow(WND_ITEM_LIST, kConsignPick); break;
    case 2: OpenWindow(WND_RESERVE, 0); break;
    default: break;
  }
}

void CGameState::DrawMarketGoodsWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 100, 80, 420, 436);
  char buf[64];
  for (int k = 0; k < kGoodsSlots; ++k) {
    int y = 84 + kRowStep * k;
    // Drawing changes the game state here: the slot is cleaned before it is read, so a removed
    // good already shows as sold out in this pass.
    TakeOffUnsellable(this, k);
    int g = marketGoods[k];
    if (g == -1 || !ItemRecord(g)) {
      DrawText("Sold Out", 134, y);
      continue;
    }
    std::snprintf(buf, sizeof buf, "%s%s", shop::IsReserved(this, g) ? "◆ " : "  ", shop::ItemName(g));
    DrawText(buf, 134, y);
    std::snprintf(buf, sizeof buf, "%d MS     ", marketPrice[k]);
    DrawTextRight(buf, 418, y);
  }
  DrawCursor(this, 104, 84 + kRowStep * w->cursor);
  shop::DrawMoneyBox(this);
}

void CGameState::InputMarketGoodsWindow(int button, CWindow* w) {
  using namespace screen;
  if (MoveCursorWrapped(this, w, button, kGoodsSlots)) return;
  int k = w->cursor;
  if (k < 0 || k >= kGoodsSlots) return;
  // Repeated before the slot is read, so that a press never acts on a good the cleanup would
  // remove.
  TakeOffUnsellable(this, k);
  int g = marketGoods[k];
  if (button == BTN_C) {
    // A price equal to the money is accepted; only a higher one is refused.
    if (g == -1 || !ItemRecord(g) || marketPrice[k] > money) {
      PlaySe(SE_REFUSE);
      return;
    }
    CWindow* confirm = OpenWindow(WND_MARKET_CONFIRM, 0);
    confirm->mode = kPurchase;
    // The box receives the slot and not the item, so it reads goods and price from the market
    // tables both when drawing and when committing.
    confirm->params[0] = k;
  } else if (button == BTN_X && ItemRecord(g)) {
    OpenWindow(WND_ITEM_DETAIL, g);
  }
}

void CGameState::DrawMarketConfirmWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 160, 150, 480, 300);
  constexpr int x = 164;
  char buf[96];
  if (w->mode == kPurchase) {
    int k = PurchaseSlot(w);
    if (k < 0) return;
    DrawText("以下の内容で取引を行います。", x, 154);
    std::snprintf(buf, sizeof buf, "購入する品物：%s", shop::ItemName(marketGoods[k]));
    DrawText(buf, x, 194);
    std::snprintf(buf, sizeof buf, "価格：%d MS", marketPrice[k]);
    DrawText(buf, x, 216);
  } else if (w->mode == kConsignment) {
    int price = w->params[1], count = w->params[3];
    DrawText("以下の内容で取引を行います。", x, 154);
    std::snprintf(buf, sizeof buf, "出品する品物：%s", shop::ItemName(w->params[0]));
    DrawText(buf, x, 194);
    std::snprintf(buf, sizeof buf, "希望売却価格：%d MS", price);
    DrawText(buf, x, 216);
    std::snprintf(buf, sizeof buf, "個数：%d コ", count);
    DrawText(buf, x, 238);
    // The division comes first and drops the remainder per copy: 999 MS for 3 copies shows 249 * 3
    // = 747. The commit charges price / 4 per copy, so both must round the same way.
    std::snprintf(buf, sizeof buf, "手数料：%d MS", price / 4 * count);
    DrawText(buf, x, 260);
  } else if (w->mode >= kResult) {
    std::snprintf(buf, sizeof buf, "出品した品物 %d コのうち、", w->params[3]);
    DrawText(buf, x, 194);
    // The number sold travels in the mode itself: mode 5 means 3 copies sold.
    std::snprintf(buf, sizeof buf, "%d コが売却されました。", w->mode - kResult);
    DrawText(buf, x, 216);
    std::snprintf(buf, sizeof buf, "取引後の所持金:%dMS", money);
    DrawTextRight(buf, 478, 256);
  }
}

void CGameState::InputMarketConfirmWindow(int button, CWindow* w) {
  if (button != BTN_C) return;
  if (w->mode == kPurchase) {
    int k = PurchaseSlot(w);
    int g = k < 0 ? -1 : marketGoods[k];
    if (!ItemRecord(g)) return;
    // Buying a reserved thing uses up its first matching reservation; a second one for the same
    // thing stays.
    for (int r = 0; r < kReservations; ++r) {
      if (marketReserved[r] == g) {
        marketReserved[r] = -1;
        break;
      }
    }
    GainItem(ItemIdFromIndex(g), 1);
    marketSupply[g] -= 1;
    // Only the goods entry is cleared. The price stays in its own array, so the subtraction below
    // still finds it.
    marketGoods[k] = -1;
    money -= marketPrice[k];
    CloseWindows(-1);
    PlaySe(SE_DONE);
  } else if (w->mode == kConsignment) {
    int n = w->params[0], price = w->params[1], count = w->params[3];
    const CItemData* row = ItemRecord(n);
    if (!row) return;
    int chance = shop::ConsignSaleChance(price, row->price);
    int sold = 0;
    for (int i = 0; i < count; ++i) {
      // The fee is due for each copy whether it sells or not. With a price of 400 and 3 copies of
      // which 2 sell, the money changes by -300 + 800 = +500.
      money -= price / 4;
      // The roll is 0..99, so a chance of 80 accepts 0..79, 100 or more sells every copy and 0 or
      // less none. Only a sold copy leaves the owned count and enters the market supply.
      if (std::rand() % 100 < chance) {
        money += price;
        owned[n] -= 1;
        marketSupply[n] += 1;
        ++sold;
      }
    }
    CloseWindows(WND_ITEM_LIST);
    // The same window type is opened again as the result. Its count and mode come from locals, so
    // nothing is read from w after the close.
    CWindow* result = OpenWindow(WND_MARKET_CONFIRM, 0);
    result->mode = kResult + sold;
    result->params[3] = count;
  } else if (w->mode >= kResult) {
    CloseWindows(WND_ITEM_LIST);
  }
}
