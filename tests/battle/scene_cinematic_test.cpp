// Screen-wide cinematics: their lengths, the standstill of battle time while one
// runs, and the effects they create.
#include "platform/draw_log.h"
#include "tests/battle/scene_fixture.h"

namespace {

using scenetest::SceneTest;

int EffectCount(CBattle& b) {
  int n = 0;
  for (CBattleEffect* e = b.effects; e; e = e->next) ++n;
  return n;
}

class CinematicTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    EmptyBattle(PHASE_FIGHT);
    Member(0, 100, 100).SetMoveTarget(300, 300);
    Enemy(0, 400, 100);
    b->ticks = 500;
  }
  void TearDown() override {
    if (b->effects) b->effects->FreeList();
    b->effects = nullptr;
    SceneTest::TearDown();
  }
};

TEST_F(CinematicTest, EachRunsItsLengthWhileBattleTimeStandsStill) {
  struct Case {
    int number, lastFrame;
  } cases[] = {{1, 511}, {2, 1024}, {3, 512}, {4, 512}, {5, 1024}, {6, 641}, {7, 256}, {9, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cinematic " << c.number);
    b->StartCinematic(c.number);
    b->cinematic = c.number;  // numbers outside 1..7 too
    int frames = 0;
    while (b->cinematic != 0 && frames < 5000) {
      b->RunTick();
      ++frames;
    }
    EXPECT_EQ(frames - 1, c.lastFrame);  // the routine saw frames 0 .. lastFrame
    EXPECT_EQ(b->ticks, 500);
    EXPECT_EQ(b->party[0].GetX(), 100);  // nobody moved
    if (b->effects) b->effects->FreeList();
    b->effects = nullptr;
  }
  b->RunTick();  // time runs again once it is over
  EXPECT_EQ(b->ticks, 501);
}

// The first tick after a cinematic starts the action ticks at the slot that started it.
TEST_F(CinematicTest, ActionTicksResumeAtTheSlotThatStartedIt) {
  CBattleUnit& member = b->party[0];
  CBattleUnit& enemy = b->enemies[0];
  for (CBattleUnit* u : {&member, &enemy}) {
    u->gauge = 100;
    u->SetAction(16, false);
    u->SetTarget(u == &member ? 3 : 0);
    u->SetHold(true);
    u->step = 40;  // in the middle of its action, between its events
  }
  b->resumeSlot = 3;
  b->RunTick();
  EXPECT_EQ(member.GetStep(), 40);  // slot 0 waits for the next tick
  EXPECT_EQ(enemy.GetStep(), 41);
  EXPECT_EQ(b->resumeSlot, 0);
  b->RunTick();
  EXPECT_EQ(member.GetStep(), 41);
  EXPECT_EQ(enemy.GetStep(), 42);
}

TEST_F(CinematicTest, FallingStarsBeyondTheRightEdgeAreDropped) {
  b->StartCinematic(7);
  for (int i = 0; i < 50; ++i) b->RunTick();
  // 200 stars drawn at x 0..1279; those above 799 are never created.
  const int n = EffectCount(*b);
  EXPECT_NEAR(n, 125, 25);
  for (CBattleEffect* e = b->effects; e; e = e->next) EXPECT_LE(e->x, 799);  // stars only drift left
}

TEST_F(CinematicTest, BlizzardFlakesNeedTheScrollAtMost159) {
  b->StartCinematic(2);
  b->cinematicFrame = 128;
  b->scrollX = 200;
  for (int i = 0; i < 20; ++i) b->RunCinematic(), ++b->cinematicFrame;
  EXPECT_EQ(EffectCount(*b), 0);
  b->scrollX = 100;
  for (int i = 0; i < 20; ++i) b->RunCinematic(), ++b->cinematicFrame;
  EXPECT_EQ(EffectCount(*b), 10);  // one on every even frame
}

TEST_F(CinematicTest, EarthquakeShakesTheScrollAfterItsLeadIn) {
  b->StartCinematic(4);
  b->scrollX = b->scrollY = 0;
  for (int i = 0; i < 128; ++i) b->RunCinematic(), ++b->cinematicFrame;
  EXPECT_EQ(b->scrollX, 0);
  EXPECT_EQ(b->scrollY, 0);
  bool moved = false;
  for (int i = 0; i < 20; ++i) {
    b->RunCinematic(), ++b->cinematicFrame;
    moved = moved || b->scrollX != 0 || b->scrollY != 0;
    EXPECT_LE(std::abs(b->scrollX), 4.0 * (i + 1));
  }
  EXPECT_TRUE(moved);
}

TEST_F(CinematicTest, ItsVeilDarkensUpToHalf) {
  b->StartCinematic(1);
  for (int frame : {0, 64, 300}) {
    b->cinematicFrame = frame;
    plat::SetDrawLogging(true);
    plat::ClearDrawLog();
    b->Draw();
    bool veil = false;
    for (const plat::DrawRecord& r : plat::DrawLog())
      if (r.kind == plat::DrawRecord::kQuad && r.color[0] == (uint32_t(std::min(frame, 128)) << 24)) veil = true;
    plat::SetDrawLogging(false);
    EXPECT_TRUE(veil) << "frame " << frame;
  }
}

}  // namespace
