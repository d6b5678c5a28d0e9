// The camera's choice of target and its easing, and what the scene draws:
// the battlefield's position, the game-over screen and the status bar strip.
#include <string>

#include "platform/draw_log.h"
#include "tests/battle/scene_fixture.h"
#include "tests/common/picture_files.h"

namespace {

using scenetest::SceneTest;

// Each case starts from a fresh battle and runs one camera step. Unit positions are top-left
// corners, and the target aims at a point inside the sprite: the member at 100 counts as 132 and
// the enemy at 400 as 432. With both sides in view, x is (132 + 432) / 2 - 320 = -38, and the
// prize pages shift that by another 160 to -198. In the clamped case 1032 - 320 = 712 is cut to
// 320.
TEST_F(SceneTest, CameraTargetByPriority) {
  struct Case {
    const char* name;
    bool cameraOn;
    int phase, cinematic, highlightSlot, enemyX;
    int tx, ty;
  } cases[] = {
      // Member 0 at (100, 100), enemy 0 at (enemyX, 300).
      {"camera off", false, 32, 0, -1, 400, 0, 0},
      {"cinematic", true, 32, 1, 3, 400, 0, 0},
      {"line-up spot", true, 9, 0, -1, 400, -140, 60 - 180},
      {"highlighted enemy", true, 17, 0, 3, 400, 432 - 320, 316 - 192},
      {"both sides", true, 32, 0, -1, 400, (132 + 432) / 2 - 320, (132 + 332) / 2 - 192},
      {"prize pages stand right", true, 300, 0, -1, 400, (132 + 432) / 2 - 320 - 160, (132 + 332) / 2 - 192},
      {"clamped", true, 17, 0, 3, 1000, 320, 316 - 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyBattle(c.phase);
    b->cameraOn = c.cameraOn;
    b->cinematic = c.cinematic;
    Member(0, 100, 100);
    Enemy(0, c.enemyX, 300);
    b->SetHighlight(c.highlightSlot);
    b->scrollX = b->scrollY = 0;
    // 999 is no case's answer, so a target of 0 passes only if UpdateCamera really wrote it.
    b->cameraTargetX = b->cameraTargetY = 999;
    b->UpdateCamera();
    EXPECT_EQ(b->cameraTargetX, c.tx);
    EXPECT_EQ(b->cameraTargetY, c.ty);
    // One step covers 4% of the distance to the target; as the scroll starts at 0, a target of 112
    // gives 4.48.
    EXPECT_DOUBLE_EQ(b->scrollX, c.tx * 0.04);
    EXPECT_DOUBLE_EQ(b->scrollY, c.ty * 0.04);
  }
}

// The units alone would put the target x at -38. The two labels give 350 - 320 = 30 instead, so
// labels outrank units, and a chosen log entry in turn outranks the average of the labels.
TEST_F(SceneTest, CameraFollowsMovingLabelsAndTheConfirmedLogEntry) {
  EmptyBattle(PHASE_FIGHT);
  Member(0, 100, 100);
  Enemy(0, 400, 300);
  b->ShowLabel("a", "x", "y", 1, 200, 150, 0.0);
  b->ShowLabel("b", "x", "y", 1, 500, 50, 0.0);
  b->UpdateCamera();
  EXPECT_EQ(b->cameraTargetX, (200 + 500) / 2 - 320);

  b->logIndex = 1;
  int x, y;
  ASSERT_TRUE(b->labels->PositionAt(1, &x, &y));
  b->UpdateCamera();
  EXPECT_EQ(b->cameraTargetX, x - 320);
  EXPECT_EQ(b->cameraTargetY, y - 180);
  b->labels->FreeList();
  b->labels = nullptr;
}

// Logging starts only after the battle is set up and stops before the scene is torn down, so the
// log holds nothing but what a test draws.
class DrawTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    EmptyBattle(PHASE_FIGHT);
    plat::SetDrawLogging(true);
    plat::ClearDrawLog();
  }
  void TearDown() override {
    plat::SetDrawLogging(false);
    plat::ClearDrawLog();
    SceneTest::TearDown();
  }
  // Clearing first makes the result exactly one frame. Drawing also advances counters such as
  // speedMessageTimer, so an extra call can change what a later one shows.
  std::vector<plat::DrawRecord> Draw() {
    plat::ClearDrawLog();
    b->Draw();
    return plat::DrawLog();
  }
  static std::vector<std::string> Texts(const std::vector<plat::DrawRecord>& log) {
    std::vector<std::string> out;
    for (const plat::DrawRecord& r : log)
      if (r.kind == plat::DrawRecord::kText) out.push_back(r.text);
    return out;
  }
  static bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

TEST_F(DrawTest, BattlefieldScrollsWithTheCamera) {
  dir->Write("data\\battlefield\\battlefield03.bmp",
             testutil::MakeBmp(1280, 768, 24, [](int x, int) { return x < 640 ? 0xFF0000u : 0x0000FFu; }));
  ASSERT_TRUE(gDx.LoadSurface(&b->battlefield, "data\\battlefield\\battlefield03.bmp"));
  // The source corner is the scroll plus (320, 192): scrollX -320 reads from 0, and 320 reads from
  // 640, the last full 640-pixel view in the 1280-wide picture.
  struct Case {
    double scrollX, scrollY;
    int srcLeft, srcTop;
  } cases[] = {{-320, 0, 0, 192}, {320, 0, 640, 192}, {0, 0, 320, 192}, {-320, 192, 0, 384}};
  for (const Case& c : cases) {
    b->scrollX = c.scrollX;
    b->scrollY = c.scrollY;
    std::vector<plat::DrawRecord> log = Draw();
    ASSERT_FALSE(log.empty());
    ASSERT_EQ(log[0].kind, plat::DrawRecord::kCopy) << "the battlefield comes first";
    EXPECT_EQ(log[0].src[0], c.srcLeft) << "scroll " << c.scrollX;
    EXPECT_EQ(log[0].src[1], c.srcTop) << "scroll " << c.scrollY;
    EXPECT_EQ(log[0].dst[0], 0);
    EXPECT_EQ(log[0].dst[2], 640);
  }
}

TEST_F(DrawTest, GameOverShowsOnlyItsText) {
  b->phase = PHASE_GAME_OVER;
  EXPECT_FALSE(Has(Texts(Draw()), "Game Over"));  // not yet at 1024 itself
  b->phase = PHASE_GAME_OVER + 1;
  std::vector<plat::DrawRecord> log = Draw();
  EXPECT_EQ(Texts(log), std::vector<std::string>{"Game Over"});
  // One text and one other record: nothing else of the battle is drawn.
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(DrawTest, StatusStripShowsConfirmModeTheSpeedMessageOrTheTurnGauge) {
  Member(0, 100, 100);
  b->ticks = 3600;
  // The gauge: half of 588 pixels filled at 3600 ticks.
  bool gauge = false;
  for (const plat::DrawRecord& r : Draw())
    if (r.kind == plat::DrawRecord::kQuad && r.color[0] == 0xFF40B060) {
      gauge = true;
      EXPECT_NEAR(r.x[3] - r.x[0], 294, 1);
    }
  // Without this flag the loop would pass even if no quad had the gauge's colour.
  EXPECT_TRUE(gauge);

  b->speed = 4;
  // A timer of 1 lasts two draws, going 1, 0, -1; at -1 the message is hidden and the count stops.
  b->speedMessageTimer = 1;
  EXPECT_TRUE(Has(Texts(Draw()), "速度変更：はやい"));
  EXPECT_TRUE(Has(Texts(Draw()), "速度変更：はやい"));
  EXPECT_FALSE(Has(Texts(Draw()), "速度変更：はやい"));  // counted down by drawn frames
  EXPECT_EQ(b->speedMessageTimer, -1);

  b->ShowLabel("x", "a", "b", 1, 100, 100, 0.0);
  // The label must exist first, since logIndex 0 selects it and thereby turns confirm mode on.
  b->logIndex = 0;
  EXPECT_TRUE(Has(Texts(Draw()), "確認モード：スペースキーで終了"));
  b->labels->FreeList();
  b->labels = nullptr;
}

}  // namespace
