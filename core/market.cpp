// The market restock: supplies grow by chance and are capped by rarity, then the 16
// market slots are dealt new goods and prices from the pool of spare copies, keeping
// reserved goods in place. Random numbers come from rand() in a fixed order, so a
// seeded run restocks the same way every time.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/game_state.h"
#include "core/tables.h"

namespace {

constexpr int kMarketSlots = 16;
constexpr int kReservations = 8;

// Truncation toward zero that saturates instead of overflowing (owned counts are
// not clamped anywhere, so a price can be computed from any of them).
int TruncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace

void CGameState::RestockMarket() {
  std::vector<int> pool;
  for (int e = 0; e < kItemIndexCount; ++e) {
    int s = marketSupply[e];
    if (s <= 0) continue;
    int price = ItemRecord(e)->price;
    int64_t o = owned[e];
    if (price != 0 && price < 5000) {
      int r = std::rand() % 1024;
      if (5000.0 / (std::pow(double(price), 0.6) + 1.0) / double(s + o) >= r) ++s;
    }
    int64_t cap = 8 - GetRarityGrade(price);
    if (s + o > cap) {
      int64_t capped = cap - o;
      s = capped <= 0 ? 1 : static_cast<int>(capped);
    }
    marketSupply[e] = s;
    for (int k = 1; k < s; ++k) pool.push_back(e);
  }

  for (int m = 0; m < kMarketSlots; ++m) {
    for (int k = 0; k < kReservations; ++k) {
      if (marketReserved[k] < 0 || marketReserved[k] != marketGoods[m]) continue;
      for (int& entry : pool) {
        if (entry == marketReserved[k]) {
          entry = -1;
          break;
        }
      }
    }
  }

  for (int m = 0; m < kMarketSlots; ++m) {
    if (pool.empty()) {
      marketGoods[m] = -1;
      continue;
    }
    bool reserved = false;
    for (int k = 0; k < kReservations; ++k)
      if (marketReserved[k] >= 0 && marketReserved[k] == marketGoods[m]) reserved = true;
    if (reserved) continue;
    int k = std::rand() % static_cast<int>(pool.size());
    int good = pool[k];
    pool[k] = -1;
    marketGoods[m] = good;
    if (good < 0) continue;
    double base = std::trunc(ItemRecord(good)->price * (0.4 * owned[good] + 0.5));
    int q = std::rand() % 100 + 50;
    marketPrice[m] = TruncateToInt(q / 100.0 * base);
    // A good is never given away: one that would cost nothing is not offered.
    if (marketPrice[m] <= 0) marketGoods[m] = -1;
  }
}
