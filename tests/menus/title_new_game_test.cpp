// A new game begun as a player begins it: the real start-up loads map 0 behind the
// title (its script choosing the location and so the music), then the title, the
// sex choice and the default name; what the first frame on the field shows and
// plays, and the market the new game starts with.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/locations.h"
#include "field/field.h"
#include "tests/common/picture_files.h"
#include "tests/menus/title_fixture.h"

namespace {

using titletest::ScreenTest;
using testutil::SoundCall;

constexpr int32_t T = 0x7FFFFFFF;  // ends the trigger table and every record
constexpr int kSetLocation = 21;

// The first row of the location table that plays music.
int LocationWithMusic() {
  for (int l = 0; l < kLocationCount; ++l)
    if (gLocationTable[l].music > 0) return l;
  return -1;
}

class NewGameTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    auto plain = [](uint32_t rgb) { return [rgb](int, int) { return rgb; }; };
    dir.Write("data\\character\\mapcharacter00m", testutil::MakeBmp(128, 128, 24, plain(0xFF0000)));
    dir.Write("data\\character\\mapcharacter00f", testutil::MakeBmp(128, 128, 24, plain(0x00FF00)));
    dir.Write("data\\character\\mapcharacter02", testutil::MakeBmp(128, 128, 24, plain(0x0000FF)));
    location = LocationWithMusic();
    ASSERT_GE(location, 0);
    // Map 0's load trigger enters the location, as the start map's script does.
    dir.WriteWords("data\\event\\event0000.eve", {0, 0, T, kSetLocation, location, T, 0, T});
    s.leaderCharacter = 0;
    s.leaderChanged = 0;
  }

  // The start-up, then title, sex choice and the default name, finished.
  void BeginNewGame(bool female) {
    gGame.Init();
    ASSERT_EQ(TopType(), WND_START_MENU);
    Press(BTN_DOWN);
    Press(BTN_C);
    ASSERT_EQ(TopType(), WND_HERO_SEX);
    if (female) Press(BTN_DOWN);
    Press(BTN_C);
    ASSERT_EQ(TopType(), WND_NAME_ENTRY);
    Press(BTN_UP);  // the default-name row
    Press(BTN_C);
    Press(BTN_C);  // on the end cell
  }

  // The textures the field's characters were drawn with in the frame just drawn.
  static std::vector<const plat::Texture*> SpritesDrawn() {
    std::vector<const plat::Texture*> out;
    for (const plat::DrawRecord& d : plat::DrawLog())
      if (d.kind == plat::DrawRecord::kQuad && d.texture) out.push_back(d.texture);
    return out;
  }
  static const plat::Texture* Cached(const char* name) {
    CTextureEntry* e = gTextureCache ? gTextureCache->Find(name) : nullptr;
    return e ? e->texture : nullptr;
  }

  int location = -1;
};

TEST_F(NewGameTest, FirstFieldFrameShowsTheChosenHeroAndPlaysTheMapsMusic) {
  struct Case {
    const char* what;
    bool female;
    const char* sprite;
  } cases[] = {
      {"boy", false, "data\\character\\mapcharacter00m"},
      {"girl", true, "data\\character\\mapcharacter00f"},
  };
  const int music = gLocationTable[location].music;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.location = -1;
    s.currentBgm = 0;
    s.resumeBgm = 0;
    for (int& b : s.bgmCache) b = 0;  // each case is the run's first game
    BeginNewGame(c.female);
    EXPECT_EQ(s.location, location) << "the start map's script ran behind the title";

    // The frame in which the title, sex choice and name entry close.
    gGame.Update();
    plat::SetDrawLogging(true);
    gDx.BeginFrame();
    plat::ClearDrawLog();
    gGame.Draw();
    std::vector<const plat::Texture*> drawn = SpritesDrawn();
    gDx.EndFrame();
    plat::SetDrawLogging(false);
    EXPECT_EQ(Top(), nullptr);

    const plat::Texture* hero = Cached(c.sprite);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), hero), 1) << "the player walks as the chosen hero";
    const plat::Texture* startUp = Cached("data\\character\\mapcharacter02");
    if (startUp) EXPECT_EQ(std::count(drawn.begin(), drawn.end(), startUp), 0);
    EXPECT_EQ(gGame.field.chars[0].GetSpriteId(), 0);

    // The music the script chose is playing: loaded and played looped, not stopped since.
    EXPECT_EQ(s.currentBgm, music);
    const int channel = music % 8;
    std::vector<SoundCall> musicCalls;
    for (const SoundCall& call : testutil::SoundCalls())
      if (call.channel >= 0 && call.channel < 8) musicCalls.push_back(call);
    ASSERT_FALSE(musicCalls.empty());
    EXPECT_EQ(musicCalls.back(), (SoundCall{SoundCall::kPlay, channel, "", true}));
    char path[32];
    std::snprintf(path, sizeof path, "data\\bgm\\%02d.ogg", music);
    bool loaded = false;
    for (const SoundCall& call : musicCalls) loaded |= call.op == SoundCall::kLoad && call.path == path;
    EXPECT_TRUE(loaded);
    testutil::ClearSoundCalls();
  }
}

// Before its first restock the market holds its placeholder slots (ItemIndex 0 at
// price 0); a new game stocks it, whatever the seed, before the first visit.
TEST_F(NewGameTest, FirstMarketVisitNeverOffersAFreeGood) {
  for (unsigned seed = 0; seed < 60; ++seed) {
    SCOPED_TRACE(seed);
    std::srand(seed);
    for (int m = 0; m < 16; ++m) {
      s.marketGoods[m] = 0;
      s.marketPrice[m] = 0;
    }
    for (int& r : s.marketReserved) r = -1;
    for (int e = 0; e < kItemIndexCount; ++e) s.marketSupply[e] = 0;
    s.marketSupply[0] = 4;  // spare copies of the placeholder's good itself
    BeginNewGame(seed % 2 == 1);
    Frame();
    ASSERT_EQ(Top(), nullptr);

    s.OpenWindow(WND_MARKET_GOODS, 0);
    std::vector<titletest::Text> texts = DrawFrame();
    int offered = 0;
    for (int m = 0; m < 16; ++m) {
      const int y = 84 + 22 * m;
      bool soldOut = Contains(texts, {"Sold Out", 134, y, false});
      if (soldOut) continue;
      ++offered;
      EXPECT_GT(s.marketPrice[m], 0) << "slot " << m;
      char price[32];
      std::snprintf(price, sizeof price, "%d MS     ", s.marketPrice[m]);
      EXPECT_TRUE(Contains(texts, {price, 416, y, true})) << "slot " << m;  // right edge 418, 2 px inside
    }
    EXPECT_GT(offered, 0) << "the spare copies are on offer";
    CloseAll();
  }
}

}  // namespace
