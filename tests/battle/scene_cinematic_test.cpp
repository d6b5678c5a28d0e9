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

// A blast cast in slot 3 splits the pass over the action slots: the slots after it
// wait through the cinematic, then the pass resumes at the caster, which strikes.
TEST_F(CinematicTest, ABlastHoldsThePassAndResumesAtItsCaster) {
  CBattleUnit& member = b->party[0];
  CBattleUnit& caster = b->enemies[0];
  CBattleUnit& other = Enemy(1, 450, 200);
  member.maxHpBase = member.hp = 1000;
  member.SetSkill(ABILITY_MACHINE, 1);  // the blast does not knock it out of its action
  for (CBattleUnit* u : {&member, &caster, &other}) {
    u->gauge = 100;
    u->SetAction(16, false);
    u->SetTarget(u == &member ? 3 : 0);
    u->SetHold(true);
    u->step = 40;  // in the middle of its action, between its events
  }
  caster.action = 111;
  caster.SetActionLevel(1);
  caster.step = 1;
  b->RunTick();
  EXPECT_EQ(b->cinematic, 7);
  EXPECT_EQ(b->resumeSlot, 3);
  EXPECT_EQ(member.GetStep(), 41);
  EXPECT_EQ(caster.GetStep(), 2);
  EXPECT_EQ(other.GetStep(), 40) << "slot 4 waits for the cinematic";
  int frames = 0;
  while (b->cinematic != 0 && frames < 1000) {
    b->RunTick();
    ++frames;
  }
  EXPECT_EQ(frames, 257);  // frames 0 .. 256
  EXPECT_EQ(member.GetHp(), 1000) << "no handler runs while it plays";
  EXPECT_EQ(other.GetStep(), 40);
  b->RunTick();  // the pass resumes at the caster: it strikes, and slot 4 follows
  EXPECT_LT(member.GetHp(), 1000);
  EXPECT_EQ(caster.GetStep(), 3);
  EXPECT_EQ(other.GetStep(), 41);
  EXPECT_EQ(member.GetStep(), 41) << "slot 0 ran before the cinematic in this pass";
  EXPECT_EQ(b->resumeSlot, 0);
  b->RunTick();
  EXPECT_EQ(member.GetStep(), 42);
}

// Two blasts in one pass play one after the other; each strikes right after its own.
TEST_F(CinematicTest, TwoBlastsPlayOneAfterTheOther) {
  CBattleUnit& member = b->party[0];
  member.maxHpBase = member.hp = 1000;
  member.evasionBase = -1000;  // never missed
  member.SetHold(true);
  CBattleUnit& second = Enemy(1, 450, 200);
  b->enemies[0].SetAction(111, false);
  second.SetAction(110, false);
  for (CBattleUnit* u : {&b->enemies[0], &second}) {
    u->gauge = 100;
    u->SetTarget(0);
    u->SetActionLevel(1);
    u->SetHold(true);
    u->step = 1;
  }
  std::vector<int> order;  // cinematic numbers, and 0 for each hit on the member
  int hp = member.GetHp();
  for (int t = 0; t < 2000 && order.size() < 4; ++t) {
    const int before = b->cinematic;
    b->RunTick();
    // Within one tick the caster strikes before the next slot starts its cinematic.
    if (member.GetHp() < hp) order.push_back(0);
    if (b->cinematic != 0 && b->cinematic != before) order.push_back(b->cinematic);
    hp = member.GetHp();
  }
  EXPECT_EQ(order, (std::vector<int>{7, 0, 6, 0}));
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
