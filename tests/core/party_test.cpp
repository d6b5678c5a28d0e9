// Party membership: joining with an offer or with remembered equipment, the full
// party, leaving with and without closing the gap, and the leader.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/game_state.h"
#include "core/tables.h"
#include "tests/core/tonvox_recorder.h"
#include "tests/common/close_windows.h"

namespace {

constexpr int kSpearRow = 22;  // wielded by characters 0, 3, 4, 10 and 14

std::vector<int> Members(const CGameState& s) { return std::vector<int>(s.party, s.party + 8); }

class PartyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(gWeaponTable[kSpearRow].usable[3], 0);
    s->party[0] = 0;
    testutil::ClearSoundCalls();
  }
  void TearDown() override { testutil::CloseAllWindows(s.get()); }
  std::unique_ptr<CGameState> s = std::make_unique<CGameState>();
};

TEST_F(PartyTest, JoinWithAnOffer) {
  struct Case {
    int items[4];
  } cases[] = {
      {{5, -1, 7, -1}},
      {{-1, -1, -1, -1}},  // only the weapon
  };
  for (const Case& c : cases) {
    auto g = std::make_unique<CGameState>();
    g->party[0] = 0;
    g->playTime = 300;
    g->JoinParty(3, kSpearRow, c.items);
    EXPECT_EQ(Members(*g), (std::vector<int>{0, 3, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(g->partyWeapon[1], kSpearRow);
    EXPECT_EQ(g->owned[256 + kSpearRow], 1);
    EXPECT_EQ(g->obtainedTime[256 + kSpearRow], 300);
    int owned = 0;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(g->partyEquip[1][k], c.items[k]) << k;
      if (c.items[k] >= 0) EXPECT_EQ(g->owned[c.items[k]], 1) << k;
    }
    for (int e = 0; e < 256; ++e) owned += g->owned[e];
    EXPECT_EQ(owned, (c.items[0] >= 0) + (c.items[2] >= 0));
  }
}

TEST_F(PartyTest, RejoinWearsWhatWasWornOnLeaving) {
  s->owned[256 + kSpearRow] = 1;
  s->owned[5] = 1;
  s->owned[7] = 1;
  s->party[1] = 3;
  s->partyWeapon[1] = kSpearRow;
  s->partyEquip[1][0] = 5;
  s->partyEquip[1][2] = 7;

  s->LeaveParty(1, 0);
  EXPECT_EQ(s->savedWeapon[3], kSpearRow);
  EXPECT_EQ(s->savedEquip[3][0], 5);
  EXPECT_EQ(s->savedEquip[3][2], 7);
  EXPECT_EQ(s->party[1], -1);
  EXPECT_EQ(s->partyWeapon[1], kSpearRow);  // the empty slot's entries stay

  // While away, the hero takes the only copy of item 7.
  ASSERT_EQ(s->Equip(0, 1, 7, 0), 1);
  s->JoinParty(3, -1, nullptr);
  EXPECT_EQ(s->party[1], 3);
  EXPECT_EQ(s->partyWeapon[1], kSpearRow);
  EXPECT_EQ(s->partyEquip[1][0], 5);
  EXPECT_EQ(s->partyEquip[1][2], -1);  // no free copy: stays off, without a word
  EXPECT_TRUE(testutil::PlayedChannels().empty());

  // A character that never wore anything rejoins with nothing.
  s->JoinParty(4, -1, nullptr);
  EXPECT_EQ(s->party[2], 4);
  EXPECT_EQ(s->partyWeapon[2], 255);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(s->partyEquip[2][k], -1);
}

TEST_F(PartyTest, AlreadyInThePartyChangesNothing) {
  // Also behind a gap, where the first empty slot comes before the member.
  s->party[2] = 3;
  s->partyWeapon[2] = 1;
  std::vector<int> before = Members(*s);
  for (int c : {0, 3}) {
    s->JoinParty(c, kSpearRow, nullptr);
    EXPECT_EQ(Members(*s), before) << c;
  }
  EXPECT_EQ(s->owned[256 + kSpearRow], 0);
  EXPECT_EQ(s->partyWeapon[2], 1);
}

TEST_F(PartyTest, FullPartyAsksWhomToReplace) {
  for (int p = 0; p < 6; ++p) {
    s->party[p] = int8_t(p);
    s->available[p] = 1;
  }
  s->available[2] = 0;
  const int items[4] = {5, 6, -1, 8};
  s->JoinParty(9, kSpearRow, items);
  EXPECT_EQ(Members(*s), (std::vector<int>{0, 1, 2, 3, 4, 5, -1, -1}));  // slots 6 and 7 are not joined into
  ASSERT_NE(s->topWindow, nullptr);
  EXPECT_EQ(s->topWindow->type, WND_JOIN_REPLACE);
  EXPECT_EQ(s->topWindow->params[13], kSpearRow);
  EXPECT_EQ((std::vector<int>(s->topWindow->params + 14, s->topWindow->params + 18)),
            (std::vector<int>{5, 6, -1, 8}));
  EXPECT_EQ(s->owned[256 + kSpearRow], 0);  // nothing gained until the join completes
}

TEST_F(PartyTest, FullPartyOfUnavailableMembersDoesNothing) {
  for (int p = 0; p < 6; ++p) {
    s->party[p] = int8_t(p);
    s->available[p] = 0;
  }
  s->JoinParty(9, kSpearRow, nullptr);
  EXPECT_EQ(s->topWindow, nullptr);
  EXPECT_TRUE(testutil::PlayedChannels().empty());
}

// A new game has the hero alone available: with every companion fixed the replacement screen
// (slots 1 to 5, no way to close it) would refuse every choice and hold the game for good.
TEST_F(PartyTest, FullPartyWithOnlyTheHeroAvailableDoesNothing) {
  for (int p = 0; p < 6; ++p) {
    s->party[p] = int8_t(p);
    s->available[p] = p == 0 ? 1 : 0;
  }
  s->JoinParty(9, kSpearRow, nullptr);
  EXPECT_EQ(s->topWindow, nullptr);
  EXPECT_EQ(Members(*s), (std::vector<int>{0, 1, 2, 3, 4, 5, -1, -1}));
  s->available[4] = 1;  // one member who may leave is enough for the screen
  s->JoinParty(9, kSpearRow, nullptr);
  ASSERT_NE(s->topWindow, nullptr);
  EXPECT_EQ(s->topWindow->type, WND_JOIN_REPLACE);
}

TEST_F(PartyTest, Leave) {
  struct Case {
    const char* what;
    int emptied;  // slot already empty before the call, -1 none
    int slot;
    uint8_t compact;
    std::vector<int> members;
    int leader;
    uint8_t leaderChanged;
  } cases[] = {
      {"gap stays", -1, 2, 0, {0, 1, -1, 3, 4, 5, 6, 7}, 0, 0},
      {"gap closes", -1, 2, 1, {0, 1, 3, 4, 5, 6, 7, -1}, 0, 0},
      {"last slot closes", -1, 7, 1, {0, 1, 2, 3, 4, 5, 6, -1}, 0, 0},
      {"leader leaves", -1, 0, 0, {-1, 1, 2, 3, 4, 5, 6, 7}, 1, 1},
      {"leader leaves, gap closes", -1, 0, 1, {1, 2, 3, 4, 5, 6, 7, -1}, 1, 1},
      {"empty slot", 2, 2, 1, {0, 1, -1, 3, 4, 5, 6, 7}, 0, 0},
      {"negative slot", -1, -1, 1, {0, 1, 2, 3, 4, 5, 6, 7}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = std::make_unique<CGameState>();
    for (int p = 0; p < 8; ++p) {
      g->party[p] = int8_t(p);
      g->partyWeapon[p] = uint8_t(10 + p);
      for (int k = 0; k < 4; ++k) g->partyEquip[p][k] = 20 * p + k;
    }
    if (c.emptied >= 0) g->party[c.emptied] = -1;
    g->LeaveParty(c.slot, c.compact);
    EXPECT_EQ(Members(*g), c.members);
    EXPECT_EQ(g->leaderCharacter, c.leader);
    EXPECT_EQ(g->leaderChanged, c.leaderChanged);
    bool left = c.slot >= 0 && c.emptied != c.slot;
    if (left) {
      EXPECT_EQ(g->savedWeapon[c.slot], 10 + c.slot);
      EXPECT_EQ(g->savedEquip[c.slot][1], 20 * c.slot + 1);
    }
    if (left && c.compact) {
      // Equipment moves with its member; slot 7 is left bare.
      for (int p = c.slot; p < 7; ++p) {
        EXPECT_EQ(g->partyWeapon[p], 10 + p + 1) << p;
        EXPECT_EQ(g->partyEquip[p][0], 20 * (p + 1)) << p;
      }
      EXPECT_EQ(g->partyWeapon[7], 255);
      EXPECT_EQ(g->partyEquip[7][3], -1);
    }
  }
}

TEST_F(PartyTest, LastMemberLeavingKeepsTheLeader) {
  s->leaderCharacter = 0;
  s->LeaveParty(0, 1);
  EXPECT_EQ(Members(*s), std::vector<int>(8, -1));
  EXPECT_EQ(s->leaderCharacter, 0);
  EXPECT_EQ(s->leaderChanged, 0);
}

}  // namespace
