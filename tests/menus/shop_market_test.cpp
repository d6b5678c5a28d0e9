// The market as the player uses it: the menu's three trades, buying (money, the
// owned count, the supply, the slot sold out, the first matching reservation
// cleared), consigning at a price and quantity with the fee and the sales, and
// reserving and cancelling reservations; every refusal is effect 3.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/tables.h"
#include "menus/market_common.h"
#include "tests/menus/shop_fixture.h"

namespace {

using shoptest::Shown;

constexpr int kWeapon0 = 256;  // weapon row 0: skills 16, 180 and 193

class MarketTest : public shoptest::ShopTest {
 protected:
  static std::string Name(int e) { return ItemRecord(e)->name; }
  CWindow* OpenGoods() {
    s.OpenWindow(WND_MARKET, 0);
    Press(BTN_C);
    Effects();
    return Top();
  }
  // The consign form for an ItemIndex, opened from the market's consign pick.
  CWindow* OpenConsign(int e) {
    s.OpenWindow(WND_MARKET, 0);
    Press(BTN_DOWN);
    Press(BTN_C);
    EXPECT_EQ(TopType(), WND_ITEM_LIST);
    EXPECT_EQ(Top()->params[4], 0x1000);
    CWindow* list = Top();
    for (int r = 0; r < list->params[2]; ++r) {
      if (static_cast<int*>(list->buffers[2])[r] != e) continue;
      list->cursor = r;
      Press(BTN_C);
      break;
    }
    EXPECT_EQ(TopType(), WND_CONSIGN);
    Effects();
    return Top();
  }
  // Sets the form's price with the arrow keys, from the digits all 0.
  void EnterDigits(int value) {
    int digits[4] = {value % 10, value / 10 % 10, value / 100 % 10, value / 1000};
    for (int d = 0; d < 4; ++d) {
      Press(BTN_UP, digits[d]);
      if (d < 3) Press(BTN_LEFT);
    }
    Press(BTN_RIGHT, 4);  // back to the ones digit and on to the quantity
    Press(BTN_LEFT);
    Effects();
  }
  void PutOnSale(int slot, int e, int price) {
    s.marketGoods[slot] = e;
    s.marketPrice[slot] = price;
  }
};

TEST_F(MarketTest, MenuOpensEachTrade) {
  struct Case {
    int row, type;
  } cases[] = {{0, WND_MARKET_GOODS}, {1, WND_ITEM_LIST}, {2, WND_RESERVE}};
  for (const Case& c : cases) {
    CloseAll();
    s.OpenWindow(WND_MARKET, 0);
    Press(BTN_DOWN, c.row);
    Press(BTN_C);
    EXPECT_EQ(TopType(), c.type) << c.row;
  }
  EXPECT_EQ(Top()->previous->cursor, 2);
}

TEST_F(MarketTest, BuyingAnItem) {
  PutOnSale(3, 0, 400);
  s.marketSupply[0] = 3;
  s.money = 1000;
  CWindow* goods = OpenGoods();
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 134, 84), "Sold Out");
  EXPECT_EQ(TextAt(shown, 134, 84 + 66), "  " + Name(0));
  EXPECT_EQ(TextAt(shown, 416, 84 + 66), "400 MS     ");
  EXPECT_EQ(TextAt(shown, 594, 424), "1000MS");

  Press(BTN_DOWN, 3);
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_MARKET_CONFIRM);
  shown = Draw();
  EXPECT_EQ(TextAt(shown, 164, 154), "以下の内容で取引を行います。");
  EXPECT_EQ(TextAt(shown, 164, 194), "購入する品物：" + Name(0));
  EXPECT_EQ(TextAt(shown, 164, 216), "価格：400 MS");
  Effects();
  Press(BTN_C);
  EXPECT_EQ(Effects(), std::vector<int>{12});
  Draw();
  EXPECT_EQ(Top(), goods);
  EXPECT_EQ(s.money, 600);
  EXPECT_EQ(s.owned[0], 1);
  EXPECT_EQ(s.marketSupply[0], 2);
  EXPECT_EQ(s.marketGoods[3], -1);
  EXPECT_EQ(TextAt(Draw(), 134, 84 + 66), "Sold Out");

  // The slot is sold out now.
  Press(BTN_C);
  EXPECT_EQ(Effects(), std::vector<int>{3});
  EXPECT_EQ(Top(), goods);
}

TEST_F(MarketTest, BuyingAWeaponMakesItsSkillsKnown) {
  PutOnSale(0, kWeapon0, 800);
  s.marketSupply[kWeapon0] = 2;
  s.money = 800;
  OpenGoods();
  Press(BTN_C);
  Press(BTN_C);
  EXPECT_EQ(s.owned[kWeapon0], 1);
  EXPECT_EQ(s.money, 0);
  EXPECT_TRUE(s.skillKnown[16] && s.skillKnown[180] && s.skillKnown[193]);
}

TEST_F(MarketTest, BuyingClearsOnlyTheFirstReservationOfTheGoods) {
  PutOnSale(0, 5, 100);
  s.marketReserved[2] = 5;
  s.marketReserved[6] = 5;
  s.money = 100;
  OpenGoods();
  EXPECT_EQ(TextAt(Draw(), 134, 84), "◆ " + Name(5));
  Press(BTN_C);
  Press(BTN_C);
  EXPECT_EQ(s.marketReserved[2], -1);
  EXPECT_EQ(s.marketReserved[6], 5);
}

TEST_F(MarketTest, RefusedOrCancelledPurchasesChangeNothing) {
  PutOnSale(0, 1, 501);
  s.money = 500;
  OpenGoods();
  Press(BTN_C);  // too dear
  EXPECT_EQ(Effects(), std::vector<int>{3});
  EXPECT_EQ(TopType(), WND_MARKET_GOODS);

  s.money = 501;
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_MARKET_CONFIRM);
  for (int b : {BTN_DOWN, BTN_UP, BTN_LEFT, BTN_RIGHT, BTN_X, BTN_A}) Press(b);
  EXPECT_EQ(TopType(), WND_MARKET_CONFIRM);
  Press(BTN_Z);
  Draw();
  EXPECT_EQ(TopType(), WND_MARKET_GOODS);
  EXPECT_EQ(s.money, 501);
  EXPECT_EQ(s.owned[1], 0);
  EXPECT_EQ(s.marketGoods[0], 1);
}

// A price the form could never show, and no price at all (the placeholder slots of a
// market never restocked), take the goods off the market; the last price it shows is 9999.
TEST_F(MarketTest, PricesOutsideOneTo9999SellOut) {
  struct Case {
    const char* what;
    int price;
  } cases[] = {{"above the form's range", 10000}, {"free", 0}, {"below nothing", -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutOnSale(0, 1, c.price);
    PutOnSale(1, 2, 9999);
    PutOnSale(2, 3, 1);
    s.money = 20000;
    OpenGoods();
    Press(BTN_C);  // before any draw too
    EXPECT_EQ(Effects(), std::vector<int>{3});
    EXPECT_EQ(TopType(), WND_MARKET_GOODS);
    std::vector<Shown> shown = Draw();
    EXPECT_EQ(TextAt(shown, 134, 84), "Sold Out");
    EXPECT_EQ(TextAt(shown, 134, 106), "  " + Name(2));
    EXPECT_EQ(TextAt(shown, 134, 128), "  " + Name(3));
    EXPECT_EQ(s.marketGoods[0], -1);
    EXPECT_EQ(s.marketPrice[0], 0);
    EXPECT_EQ(s.money, 20000);
    EXPECT_EQ(s.owned[1], 0);
    CloseAll();
  }
}

TEST_F(MarketTest, GoodsHelpKeyOpensTheDetail) {
  PutOnSale(1, 7, 100);
  OpenGoods();
  Press(BTN_X);  // sold out: nothing
  Press(BTN_DOWN);
  Press(BTN_X);
  std::vector<titletest::Opened> opened = TakeOpened();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].type, WND_ITEM_DETAIL);
  EXPECT_EQ(opened[0].argument, 7);
}

TEST_F(MarketTest, SaleChances) {
  struct Case {
    int asking, chance;
  } cases[] = {
      {500, 105}, {1000, 80}, {1001, 79}, {1200, 54}, {1500, 41}, {2000, 33},
      {2001, 32}, {2500, 18}, {3000, 3},  {0, 130},
  };
  for (const Case& c : cases) EXPECT_EQ(shop::ConsignSaleChance(c.asking, 1000), c.chance) << c.asking;
  EXPECT_LE(shop::ConsignSaleChance(3100, 1000), 0);
  EXPECT_LE(shop::ConsignSaleChance(9999, 1000), 0);
  EXPECT_LT(shop::ConsignSaleChance(100, 0), 0);  // a list price of 0 never sells
}

TEST_F(MarketTest, ConsignPickRefusesAThingWhollyWorn) {
  Own(0, 1);
  s.party[0] = 0;
  s.partyEquip[0][0] = 0;
  s.OpenWindow(WND_MARKET, 0);
  Press(BTN_DOWN);
  Press(BTN_C);
  Effects();
  Press(BTN_C);
  EXPECT_EQ(Effects(), std::vector<int>{3});
  EXPECT_EQ(TopType(), WND_ITEM_LIST);
}

TEST_F(MarketTest, ConsignFormEntersPriceAndQuantity) {
  Own(0, 3);
  s.party[0] = 0;
  s.partyEquip[0][0] = 0;  // one worn: two free copies
  s.money = 5000;
  CWindow* form = OpenConsign(0);
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 124, 184), "出品する品物：" + Name(0));
  EXPECT_EQ(TextAt(shown, 234, 269), "0  MS で");
  EXPECT_EQ(TextAt(shown, 314, 269), "1  コ");

  EnterDigits(1234);
  EXPECT_EQ(shop::DigitsValue(form), 1234);
  EXPECT_EQ(form->cursor, 0);
  shown = Draw();
  EXPECT_EQ(TextAt(shown, 174, 269), "1");
  EXPECT_EQ(TextAt(shown, 194, 269), "2");
  EXPECT_EQ(TextAt(shown, 214, 269), "3");
  EXPECT_EQ(TextAt(shown, 234, 269), "4  MS で");
  EXPECT_EQ(TextAt(shown, 314, 309), "手数料：308 MS");

  // Digits wrap; the cursor stops at the thousands and at the quantity.
  Press(BTN_DOWN, 5);
  EXPECT_EQ(form->params[0], 9);  // 1239 now
  Press(BTN_LEFT, 5);
  EXPECT_EQ(form->cursor, 3);
  Press(BTN_RIGHT, 6);
  EXPECT_EQ(form->cursor, -1);
  EXPECT_EQ(Effects(), std::vector<int>(11, 2));

  // The quantity wraps over the two free copies, silently.
  Press(BTN_UP);
  EXPECT_EQ(form->params[7], 1);
  Press(BTN_UP);
  EXPECT_EQ(form->params[7], 0);
  Press(BTN_DOWN);
  EXPECT_EQ(form->params[7], 1);
  EXPECT_TRUE(Effects().empty());
  EXPECT_EQ(TextAt(Draw(), 314, 269), "2  コ");
  EXPECT_EQ(TextAt(Draw(), 314, 309), "手数料：618 MS");
}

TEST_F(MarketTest, FeeCheckUsesTheWholeQuantity) {
  Own(0, 3);
  s.money = 700;
  CWindow* form = OpenConsign(0);
  EnterDigits(1000);
  Press(BTN_RIGHT);
  Press(BTN_DOWN);  // quantity 1 wraps to 3
  ASSERT_EQ(form->params[7], 2);
  Effects();
  Press(BTN_C);  // 250 * 3 = 750 is above 700
  EXPECT_EQ(Effects(), std::vector<int>{3});
  EXPECT_EQ(TopType(), WND_CONSIGN);
  Press(BTN_DOWN);
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_MARKET_CONFIRM);
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 164, 194), "出品する品物：" + Name(0));
  EXPECT_EQ(TextAt(shown, 164, 216), "希望売却価格：1000 MS");
  EXPECT_EQ(TextAt(shown, 164, 238), "個数：2 コ");
  EXPECT_EQ(TextAt(shown, 164, 260), "手数料：500 MS");
  EXPECT_EQ(s.money, 700);  // nothing is taken before the confirmation
}

TEST_F(MarketTest, ConsignmentSellsAndReportsThenReturnsToThePick) {
  struct Case {
    int price, quantity, money, sold, moneyAfter;
  } cases[] = {
      // Item 0 lists at 350: asking 100 always sells, 9999 never does.
      {100, 2, 1000, 2, 1000 - 25 + 100 - 25 + 100},
      {9999, 1, 3000, 0, 3000 - 2499},
      {1001, 1, 250, -1, 250 - 250},  // fee 1001 / 4 = 250; the sale is by chance
  };
  for (const Case& c : cases) {
    CloseAll();
    std::srand(7);
    Own(0, 3);
    s.marketSupply[0] = 1;
    s.money = c.money;
    CWindow* form = OpenConsign(0);
    CWindow* list = form->previous;
    EnterDigits(c.price);
    Press(BTN_RIGHT);
    Press(BTN_UP, c.quantity - 1);
    Press(BTN_C);
    ASSERT_EQ(TopType(), WND_MARKET_CONFIRM) << c.price;
    Press(BTN_C);
    ASSERT_EQ(TopType(), WND_MARKET_CONFIRM) << c.price;
    int sold = Top()->mode - 2;
    if (c.sold >= 0) {
      EXPECT_EQ(sold, c.sold) << c.price;
      EXPECT_EQ(s.money, c.moneyAfter) << c.price;
    } else {
      EXPECT_EQ(s.money, c.moneyAfter + sold * c.price) << c.price;
    }
    EXPECT_EQ(s.owned[0], 3 - sold) << c.price;
    EXPECT_EQ(s.marketSupply[0], 1 + sold) << c.price;

    std::vector<Shown> shown = Draw();
    EXPECT_EQ(TextAt(shown, 164, 194), "出品した品物 " + std::to_string(c.quantity) + " コのうち、");
    EXPECT_EQ(TextAt(shown, 164, 216), std::to_string(sold) + " コが売却されました。");
    EXPECT_EQ(TextAt(shown, 476, 256), "取引後の所持金:" + std::to_string(s.money) + "MS");
    Press(BTN_C);
    Draw();
    EXPECT_EQ(Top(), list) << c.price;
  }
}

TEST_F(MarketTest, ReservingThroughThePick) {
  Own(2, 0);
  s.marketSupply[2] = 1;  // known to the market, none owned
  s.owned[3] = 1;         // owned but never known to the market: not listed
  s.marketReserved[0] = 9;
  s.OpenWindow(WND_MARKET, 0);
  Press(BTN_DOWN, 2);
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_RESERVE);
  CWindow* menu = Top();
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 314, 104), Name(9));
  EXPECT_EQ(TextAt(shown, 314, 126), " - - - ");
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_ITEM_LIST);
  EXPECT_EQ(Top()->params[2], 1);
  Effects();
  Press(BTN_C);
  EXPECT_EQ(Effects(), std::vector<int>{12});
  Draw();
  EXPECT_EQ(Top(), menu);
  EXPECT_EQ(s.marketReserved[0], 9);
  EXPECT_EQ(s.marketReserved[1], 2);
  EXPECT_EQ(TextAt(Draw(), 314, 126), Name(2));
}

TEST_F(MarketTest, NoNewReservationWhenAllAreTaken) {
  for (int k = 0; k < 8; ++k) s.marketReserved[k] = k;
  s.marketSupply[20] = 1;
  s.OpenWindow(WND_RESERVE, 0);
  Effects();
  Press(BTN_C);
  EXPECT_EQ(Effects(), std::vector<int>{3});
  EXPECT_EQ(TopType(), WND_RESERVE);

  // A pick opened anyway (the last one taken meanwhile) does nothing.
  s.OpenWindow(WND_ITEM_LIST, 0x2000);
  Effects();
  Press(BTN_C);
  EXPECT_TRUE(Effects().empty());
  EXPECT_EQ(TopType(), WND_ITEM_LIST);
}

TEST_F(MarketTest, CancellingReservations) {
  s.marketReserved[1] = 4;
  s.OpenWindow(WND_RESERVE, 0);
  Press(BTN_DOWN);
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_RESERVE_CANCEL);
  Effects();
  Press(BTN_C);  // reservation 0 is free
  EXPECT_EQ(Effects(), std::vector<int>{3});
  Press(BTN_UP);
  EXPECT_EQ(Top()->cursor, 7);
  Press(BTN_DOWN, 2);
  Press(BTN_X);
  std::vector<titletest::Opened> opened = TakeOpened();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].argument, 4);
  Press(BTN_Z);
  Draw();
  Effects();
  Press(BTN_C);
  EXPECT_EQ(Effects(), std::vector<int>{1});
  EXPECT_EQ(s.marketReserved[1], -1);
  EXPECT_EQ(TextAt(Draw(), 314, 126), " - - - ");
}

}  // namespace
