// The pictures of the effects the battle spawns: one reference per picture held
// by the battle while any effect lives, shared by every new effect.
#include "tests/battle/scene_fixture.h"
#include "tests/common/picture_files.h"

namespace {

using scenetest::SceneTest;

constexpr int kMissing = SPRITE_SPARK;  // no file written for it

class EffectPictureTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    EmptyBattle(PHASE_FIGHT);
    FreeTextureCache();  // earlier tests may have found no picture file under this name
    dir->Write("data/battle/battleobject27", testutil::MakeBmp(64, 64, 24, [](int x, int y) {
      return uint32_t(0x102030 + x + 256 * y);
    }));
  }
  void TearDown() override {
    FreeEffects();
    SceneTest::TearDown();
    FreeTextureCache();
  }
  void Flake(int x) { b->SpawnEffect(SPRITE_SNOWFLAKE, x, 10, 0.0, 0.5, EFFECT_SNOWFLAKE, 8); }
  void FreeEffects() {
    if (b->effects) b->effects->FreeList();
    b->effects = nullptr;
    b->SyncEffects();
  }
};

TEST_F(EffectPictureTest, EffectsShareTheBattlesReferenceUntilTheLastEnds) {
  for (int x : {0, 100, 900, 200}) Flake(x);  // the one at 900 is dropped
  b->SpawnEffect(kMissing, 50, 10, 0.0, 0.0, EFFECT_FRAMES, 0);
  b->SyncEffects();
  ASSERT_NE(b->effects, nullptr);
  CTextureEntry* flake = b->effects->sprite.Entry();
  ASSERT_NE(flake, nullptr);
  EXPECT_STREQ(flake->name, "data\\battle\\battleobject27");
  int flakes = 0;
  for (CBattleEffect* e = b->effects; e; e = e->next) {
    if (e->kind != EFFECT_SNOWFLAKE) {
      EXPECT_EQ(e->sprite.GetTexture(), nullptr);  // a missing picture stays missing
      continue;
    }
    EXPECT_EQ(e->sprite.Entry(), flake);
    ++flakes;
  }
  EXPECT_EQ(flakes, 3);
  EXPECT_EQ(flake->refCount, flakes + 1);  // and the battle's own
  FreeEffects();
  EXPECT_EQ(flake->refCount, 0);
}

TEST_F(EffectPictureTest, APictureHeldFromAFreedCacheIsLoadedAgain) {
  Flake(0);
  FreeTextureCache();  // the effect and the battle keep handles to a cache now gone
  Flake(10);
  b->SyncEffects();
  ASSERT_NE(b->effects->next, nullptr);
  EXPECT_EQ(b->effects->sprite.GetTexture(), nullptr);
  ASSERT_NE(b->effects->next->sprite.GetTexture(), nullptr);
  EXPECT_EQ(b->effects->next->sprite.Entry()->refCount, 2);
}

}  // namespace
