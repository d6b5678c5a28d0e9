// The market restock: the order of random draws, the rarity caps, reservations and
// the empty market.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/game_state.h"
#include "core/tables.h"

namespace {

// Rows with the properties the cases need, found in the tables.
int ItemWithPrice(bool (*fits)(int)) {
  for (int e = 0; e < 384; ++e)
    if (fits(ItemRecord(e)->price)) return e;
  return -1;
}

class MarketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cheap = ItemWithPrice([](int p) { return p > 0 && p < 500; });  // grade 0: cap 8
    unsold = ItemWithPrice([](int p) { return p == 0; });           // grade 6: cap 2
    dear = ItemWithPrice([](int p) { return p >= 5000; });          // grade 6: cap 2
    ASSERT_GE(cheap, 0);
    ASSERT_GE(unsold, 0);
    ASSERT_GE(dear, 0);
    ASSERT_LT(cheap, unsold);
  }
  int cheap = -1, unsold = -1, dear = -1;
  std::unique_ptr<CGameState> s = std::make_unique<CGameState>();
};

// The draws of a restock with a fixed seed, replayed: one chance draw per good
// sold for a price below 5000, then per market slot one pick and, for a good, a price
// (a good that would cost nothing is then not offered).
TEST_F(MarketTest, FixedSeedDrawOrder) {
  const int price = ItemRecord(cheap)->price;
  for (unsigned seed : {1u, 77u, 4242u}) {
    SCOPED_TRACE(seed);
    auto g = std::make_unique<CGameState>();
    g->marketSupply[cheap] = 3;
    g->owned[cheap] = 1;
    g->marketSupply[unsold] = 5;  // capped to 2: one spare copy, and no draw

    std::srand(seed);
    int r = std::rand() % 1024;
    int supply = 3 + (5000.0 / (std::pow(double(price), 0.6) + 1) / (3 + 1) >= r ? 1 : 0);
    std::vector<int> pool(supply - 1, cheap);
    pool.push_back(unsold);
    int goods[16], prices[16];
    for (int m = 0; m < 16; ++m) {
      int k = std::rand() % int(pool.size());
      goods[m] = pool[k];
      pool[k] = -1;
      prices[m] = 0;
      if (goods[m] >= 0) {
        int base = int(ItemRecord(goods[m])->price * (0.4 * g->owned[goods[m]] + 0.5));
        prices[m] = int((std::rand() % 100 + 50) / 100.0 * base);
        if (prices[m] <= 0) goods[m] = -1;  // the unsold good costs nothing: not offered
      }
    }
    EXPECT_NE(std::count(goods, goods + 16, cheap), 0);

    std::srand(seed);
    g->RestockMarket();
    EXPECT_EQ(g->marketSupply[cheap], supply);
    EXPECT_EQ(g->marketSupply[unsold], 2);
    for (int m = 0; m < 16; ++m) {
      EXPECT_EQ(g->marketGoods[m], goods[m]) << m;
      EXPECT_EQ(g->marketPrice[m], prices[m]) << m;
    }
  }
}

TEST_F(MarketTest, RarityCapsSupply) {
  struct Case {
    const char* what;
    int* item;
    int supply, owned;
    int want;
  } cases[] = {
      {"cheap good: supply and owned copies capped at 8", &cheap, 9, 3, 5},
      {"unsold good: capped at 2", &unsold, 4, 0, 2},
      {"dear good: capped at 2", &dear, 3, 1, 1},
      {"never below a supply of 1", &dear, 1, 5, 1},
      {"never gains by chance", &dear, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (unsigned seed = 0; seed < 20; ++seed) {
      auto g = std::make_unique<CGameState>();
      g->marketSupply[*c.item] = c.supply;
      g->owned[*c.item] = c.owned;
      std::srand(seed);
      g->RestockMarket();
      ASSERT_EQ(g->marketSupply[*c.item], c.want) << "seed " << seed;
    }
  }
}

TEST_F(MarketTest, NoSpareCopiesEmptiesEveryMarketSlot) {
  s->marketSupply[unsold] = 1;
  s->marketSupply[dear] = 1;
  for (int m = 0; m < 16; ++m) {
    s->marketGoods[m] = unsold;
    s->marketPrice[m] = 100 + m;
  }
  s->marketReserved[0] = unsold;  // reserved goods go too
  s->RestockMarket();
  for (int m = 0; m < 16; ++m) {
    EXPECT_EQ(s->marketGoods[m], -1) << m;
    EXPECT_EQ(s->marketPrice[m], 100 + m) << m;
  }
}

TEST_F(MarketTest, ReservedGoodKeepsItsSlot) {
  // One spare copy of the unsold good, which the reservation in slot 4 takes.
  s->marketSupply[unsold] = 2;
  for (int m = 0; m < 16; ++m) s->marketPrice[m] = 10 + m;
  s->marketGoods[4] = unsold;
  s->marketPrice[4] = 999;
  s->marketReserved[6] = unsold;
  s->RestockMarket();
  for (int m = 0; m < 16; ++m) {
    SCOPED_TRACE(m);
    if (m == 4) {
      EXPECT_EQ(s->marketGoods[m], unsold);
      EXPECT_EQ(s->marketPrice[m], 999);
    } else {
      EXPECT_EQ(s->marketGoods[m], -1);  // the pool holds only the taken-out copy
      EXPECT_EQ(s->marketPrice[m], 10 + m);
    }
  }
}

TEST_F(MarketTest, PricesFollowOwnedCopies) {
  const int price = ItemRecord(cheap)->price;
  for (int owned : {0, 2}) {
    SCOPED_TRACE(owned);
    auto g = std::make_unique<CGameState>();
    g->marketSupply[cheap] = 8 - owned;  // at the cap: seven or five spare copies
    g->owned[cheap] = owned;
    std::srand(3);
    g->RestockMarket();
    int base = int(price * (0.4 * owned + 0.5));
    int offered = 0;
    for (int m = 0; m < 16; ++m) {
      if (g->marketGoods[m] < 0) continue;
      ++offered;
      EXPECT_EQ(g->marketGoods[m], cheap);
      EXPECT_GE(g->marketPrice[m], int(0.5 * base));
      EXPECT_LE(g->marketPrice[m], int(1.49 * base));
    }
    EXPECT_LE(offered, 7 - owned);
    EXPECT_GT(offered, 0);
  }
}

// A good whose price comes out at nothing (a list price of 0, or 1 halved for a
// thing not owned) is never offered; the slot stays empty.
TEST_F(MarketTest, GoodsThatWouldCostNothingAreNotOffered) {
  const int penny = ItemWithPrice([](int p) { return p == 1; });
  for (unsigned seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE(seed);
    auto g = std::make_unique<CGameState>();
    g->marketSupply[unsold] = 2;
    if (penny >= 0) g->marketSupply[penny] = 8;
    g->marketSupply[cheap] = 4;
    std::srand(seed);
    g->RestockMarket();
    int offered = 0;
    for (int m = 0; m < 16; ++m) {
      if (g->marketGoods[m] < 0) continue;
      ++offered;
      EXPECT_EQ(g->marketGoods[m], cheap) << m;
      EXPECT_GT(g->marketPrice[m], 0) << m;
    }
    EXPECT_GT(offered, 0);
  }
}

// Counts that play never makes (a damaged save, a script) still restock safely.
TEST_F(MarketTest, ExtremeCountsStayInRange) {
  s->marketSupply[cheap] = 127;
  s->owned[cheap] = -2000000000;
  s->marketSupply[dear] = 100;
  s->owned[dear] = 2147483647;
  std::srand(8);
  s->RestockMarket();
  EXPECT_EQ(s->marketSupply[dear], 1);
  for (int m = 0; m < 16; ++m) EXPECT_TRUE(s->marketGoods[m] == -1 || s->marketGoods[m] == cheap) << m;
}

}  // namespace
