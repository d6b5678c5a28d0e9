// Scripts across scene changes, run frame by frame by a game object: a battle
// and its return, a map change and a wipe in place; and the demo world's own
// scripts played through.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/game.h"
#include "core/tables.h"
#include "tests/field/event_fixture.h"

namespace {

using eventtest::EventTest;
using eventtest::U8;

// Runs event scripts inside a whole CGame, so that mode switches, map loads and wipes happen as
// frames pass. Two worlds exist side by side: the base class's w only supplies the folder with
// maps and scripts, while the tested state and field belong to game. The inherited f, s and Var()
// therefore say nothing about these tests; GameVar() reads the right variables. Write the maps and
// scripts first, then call Start(), whose load already runs the load script up to its first stop.
class EventSceneTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    game = std::make_unique<CGame>();
    // The base class cleared autoSave only in w's state; the game has a state of its own.
    game->state.autoSave = 0;
    game->field.LoadResources();
  }
  void Start(int map) {
    game->state.startTileX = 5;
    game->state.startTileY = 5;
    game->field.LoadMap(map, &game->state);
  }
  int GameVar(int i) const { return game->state.variables[i]; }

  std::unique_ptr<CGame> game;
};

TEST_F(EventSceneTest, BattleScriptResumesInTheFirstFieldUpdateAfterTheBattle) {
  Script(U8(u8R"(
on load start
start:
  set var[1], 1
  battle 4, 0, 0, 0, 3
  set var[1], 2
  end
)"));
  Start(1);
  CGameState& st = game->state;
  EXPECT_EQ(GameVar(1), 1);
  ASSERT_EQ(st.transitionCounter, 1);
  // The load left the counter at 1. Updates 1 to 22 stay in the old mode and the 23rd switches, a
  // count that the other scene changes here share.
  for (int update = 1; update <= 22; ++update) game->Update();
  EXPECT_EQ(game->mode, MODE_FIELD);
  game->Update();
  ASSERT_EQ(game->mode, MODE_BATTLE) << "the switch of the 23rd update";
  EXPECT_EQ(st.enemyIds[0], 104);
  // Thirty updates are more than a whole transition takes, so a script that ran on during the
  // battle would have set var[1] to 2 by now.
  for (int update = 0; update < 30; ++update) game->Update();
  EXPECT_EQ(GameVar(1), 1) << "the script waits through the battle";

  // The battle is over: back to the field without a map load.
  st.nextMode = MODE_FIELD;
  // Sets by hand the state fields that begin a transition, so the battle need not be played to its
  // end.
  st.transitionKind = 1;
  st.transitionCounter = 1;
  for (int update = 1; update <= 22; ++update) {
    game->Update();
    ASSERT_EQ(GameVar(1), 1) << update;
  }
  game->Update();
  EXPECT_EQ(game->mode, MODE_FIELD);
  EXPECT_EQ(GameVar(1), 2) << "resumed in the switch update's field update";
  EXPECT_EQ(game->field.mapId, 1);
}

TEST_F(EventSceneTest, MapChangeLoadsTheNextMapAtTheSwitchAndDropsTheOldQueue) {
  w.WriteMap(2, 20, 15);
  Script(U8(u8R"(
on load start
start:
  fork later
  change_map 2, 3, 4
later:
  wait 1
  set var[2], 1
  end
)"));
  // Counting up from 0 instead of setting a fixed value lets a second run of the load script show
  // as 2.
  Script(U8(u8R"(
on load start
start:
  set var[7], var[7] + 1
  end
)"), 2);
  Start(1);
  for (int update = 1; update <= 22; ++update) {
    game->Update();
    ASSERT_EQ(game->field.mapId, 1) << update;
  }
  game->Update();
  EXPECT_EQ(game->field.mapId, 2);
  EXPECT_EQ(GameVar(7), 1) << "the new map's load script ran once";
  // The tile comes from the operands of change_map, which replace the (5, 5) that Start() stored.
  EXPECT_EQ(game->field.chars[kPlayerChar].GetTileX(), 3);
  EXPECT_EQ(game->field.chars[kPlayerChar].GetTileY(), 4);
  // "wait 1" adds no delay, so had the forked script survived the load, the first of these steps
  // would already have set var[2].
  for (int update = 0; update < 40; ++update) game->Update();
  EXPECT_EQ(GameVar(2), 0) << "the old map's waiting script was freed";
}

TEST_F(EventSceneTest, WipeInPlaceResumesAtTheSwitch) {
  Script(U8(u8R"(
on load start
start:
  fade wipe
  set var[1], 1
  end
)"));
  Start(1);
  // The script has no command before the wipe, so var[1] stays 0 until the switch update lets it
  // go on.
  for (int update = 1; update <= 22; ++update) game->Update();
  EXPECT_EQ(GameVar(1), 0);
  game->Update();
  EXPECT_EQ(GameVar(1), 1);
  EXPECT_EQ(game->mode, MODE_FIELD);
  EXPECT_EQ(game->field.mapId, 1);
}

// ---------------------------------------------------------------------------
// The demo world's scripts on plain maps.

std::filesystem::path ContentScriptPath(const char* name) {
  // Starts from this source file's path because the tests run in a folder of their own. The same
  // path goes to the compiler, which resolves the script's include lines against it.
  return std::filesystem::path(__FILE__).parent_path() / "../../content/event" / name;
}

std::string ContentScript(const char* name) {
  const std::filesystem::path p = ContentScriptPath(name);
  std::ifstream in(p);
  std::stringstream text;
  text << in.rdbuf();
  // A file that cannot be opened leaves the text empty, so this check reports the path that was
  // tried.
  EXPECT_FALSE(text.str().empty()) << p;
  return text.str();
}

class DemoScriptTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    // The character table is global and outlives the test, so the name is copied here and put back
    // in TearDown().
    heroName = gCharacterTable[0].GetName();
    gCharacterTable[0].SetName("Rin");
  }
  void TearDown() override {
    gCharacterTable[0].SetName(heroName.c_str());
    EventTest::TearDown();
  }
  // Waits for the "Next" prompt and presses the examine key.
  void Continue() {
    // The limit of 400 updates turns a prompt that never comes into a failure instead of an
    // endless loop.
    for (int i = 0; i < 400 && !f.nextPrompt; ++i) f.Update();
    ASSERT_TRUE(f.nextPrompt);
    f.ButtonDown(BTN_C);
    // The key only releases the wait; the script's next commands run in this update. Each call
    // thus uses up exactly one prompt.
    f.Update();
  }
  void PlaceHero(int x, int y, int dir) {
    CMapChar& p = w.Player();
    p.WarpX(x);
    p.WarpY(y);
    p.dir = dir;
  }
  std::string heroName;
};

TEST_F(DemoScriptTest, HillGreetsOnceThenLeadsToTheTown) {
  w.WriteMap(0, 20, 15);
  Script(ContentScript("event0000.txt"), 0, ContentScriptPath("event0000.txt").string());
  w.Load(0, 5, 5);
  EXPECT_EQ(s.location, 0);
  Continue();
  EXPECT_NE(std::string(f.popups[0].text).find("Rin"), std::string::npos) << "the greeting names the hero";
  EXPECT_EQ(f.eventMode, EVENT_FREE);
  EXPECT_EQ(Var(1), 1);

  // A second visit skips the greeting.
  w.Load(0, 5, 5);
  // The variables live in the state and survive the load, so var[1], set by the first visit, makes
  // the script skip the greeting.
  EXPECT_EQ(f.eventMode, EVENT_FREE);
  EXPECT_EQ(f.queue, nullptr);

  // The east end of the path.
  PlaceHero(18, 7, 3);
  f.ButtonDown(BTN_RIGHT);
  for (int i = 0; i < 40 && s.transitionCounter == 0; ++i) f.Update();
  EXPECT_EQ(s.transitionCounter, 1);
  EXPECT_EQ(s.nextMap, 1);
  // Tile (1, 9) is where the town test below enters map 1.
  EXPECT_EQ(s.startTileX, 1);
  EXPECT_EQ(s.startTileY, 9);
}

TEST_F(DemoScriptTest, TownElderTellsTheStoryAndGivesAGiftOnce) {
  Script(ContentScript("event0001.txt"), 1, ContentScriptPath("event0001.txt").string());
  w.Load(1, 1, 9);
  EXPECT_TRUE(f.chars[3].active) << "the elder stands in the square";
  EXPECT_EQ(s.location, 1);
  Continue();  // the gatekeeper's welcome
  EXPECT_EQ(f.eventMode, EVENT_FREE);

  PlaceHero(10, 8, 2);  // below the elder, facing up
  f.ButtonDown(BTN_C);
  Continue();
  for (int i = 0; i < 20 && !f.choiceNode; ++i) f.Update();
  ASSERT_NE(f.choiceNode, nullptr);
  // The cursor starts on the first line, so the key alone picks it.
  f.ButtonDown(BTN_C);  // "tell me"
  f.Update();
  Continue();  // the story
  Continue();  // the thanks
  Continue();  // the gift's message
  Continue();  // the elder's word about the wind
  EXPECT_EQ(s.owned[0], 1);
  EXPECT_EQ(Var(4), 1);
  EXPECT_EQ(f.eventMode, EVENT_FREE);

  // Asked again, the story ends without a second gift.
  f.ButtonDown(BTN_C);
  // The hero has not moved and still faces the elder, so the key press above was enough to start
  // the talk again.
  Continue();
  for (int i = 0; i < 20 && !f.choiceNode; ++i) f.Update();
  ASSERT_NE(f.choiceNode, nullptr);
  f.ButtonDown(BTN_C);
  f.Update();
  // One prompt follows the answer this time, against four on the first visit.
  Continue();
  EXPECT_EQ(s.owned[0], 1);
  EXPECT_EQ(f.eventMode, EVENT_FREE);
}

}  // namespace
