// The field scene: map loading, the player walking tile by tile, touch and
// examine triggers, the camera, buttons, high-speed iterations, the screen
// effects' clocks and autosave after map loads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/window_dispatch.h"
#include "platform/files.h"
#include "tests/field/field_fixture.h"
#include "tests/common/close_windows.h"

namespace {

using fieldtest::FieldWorld;
using fieldtest::QueuedCommands;
using fieldtest::QueueOf;
using Pairs = std::vector<std::pair<int, int>>;

class FieldSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fieldtest::InitGraphics(); }
  void SetUp() override { w.state->autoSave = 0; }
  FieldWorld w;
  CField& f = *w.field;
};

TEST_F(FieldSceneTest, LoadMapReadsTheMapAndSetsTheSceneUp) {
  w.WriteMap(1, 25, 18, [](int x, int y) { return x * 10 + y; });
  w.WriteTriggers(1, {{0, 4}, {0, 9}, {200, 5}});
  // Leftovers of an earlier map that the load must clear.
  f.chars[7].Init(2, 2, 0, 1, true, 1, 0, 2);
  f.popups[3].Set("old", false, 0, 10, 10, true);
  f.mapVars[5] = 9;
  f.spotlightRadius = 40;
  f.fade = 30;
  f.tint = 0x80000000;
  f.weatherKind = 2;
  f.UpdateWeather();
  f.heldDir = 3;
  f.hiSpeed = true;
  f.turnOnly = true;
  f.activeSkill = 4;
  f.requestedSkill = 2;

  w.Load(1, 12, 9);
  EXPECT_EQ(f.mapId, 1);
  EXPECT_EQ(f.width, 25);
  EXPECT_EQ(f.height, 18);
  EXPECT_EQ(f.cells[MapCellIndex(24, 17)], 257);
  EXPECT_EQ(f.cells[MapCellIndex(3, 11)], 41);
  // Trigger 0 was queued and ran in the load's first update (the file has no commands).
  EXPECT_EQ(f.queue, nullptr);
  EXPECT_EQ(w.Player().GetTileX(), 12);
  EXPECT_EQ(w.Player().GetTileY(), 9);
  EXPECT_TRUE(w.Player().HasArrived());
  EXPECT_FALSE(f.chars[7].active);
  EXPECT_EQ(f.popups[3].state, POPUP_HIDDEN);
  EXPECT_EQ(f.mapVars[5], 0);
  EXPECT_EQ(f.spotlightRadius, -1.0);
  EXPECT_EQ(f.fade, 0);
  EXPECT_EQ(f.tint, 0u);
  EXPECT_EQ(f.weatherKind, 0);
  EXPECT_EQ(f.weatherFrames, 2) << "one update (two iterations at high speed) since the load";
  EXPECT_EQ(f.particles, nullptr);
  EXPECT_EQ(f.heldDir, -1);
  EXPECT_TRUE(f.hiSpeed);
  EXPECT_TRUE(f.turnOnly);
  EXPECT_EQ(f.activeSkill, -1);
  EXPECT_EQ(f.requestedSkill, -1);
  EXPECT_EQ(f.eventMode, EVENT_FREE);
  EXPECT_EQ(f.frameCounter, 2);
  EXPECT_EQ(f.commandIndex, -1);
}

TEST_F(FieldSceneTest, MissingFilesKeepThePreviousMapWithoutScript) {
  w.WriteMap(1, 25, 18, [](int x, int y) { return x + y; });
  w.WriteTriggers(1, {{0, 1}});
  w.Load(1, 3, 3);
  ASSERT_NE(f.triggers, nullptr);

  w.Load(2, 4, 4);  // neither file exists
  EXPECT_EQ(f.mapId, 2);
  EXPECT_EQ(f.width, 25);
  EXPECT_EQ(f.height, 18);
  EXPECT_EQ(f.cells[MapCellIndex(20, 10)], 30);
  EXPECT_EQ(f.triggers, nullptr);
  EXPECT_EQ(f.queue, nullptr) << "the old map's queue was freed";
  EXPECT_EQ(w.Player().GetTileX(), 4);

  // A smaller map leaves the cells outside it as they were.
  w.WriteMap(3, 5, 4, 7);
  w.Load(3, 1, 1);
  EXPECT_EQ(f.width, 5);
  EXPECT_EQ(f.cells[MapCellIndex(4, 3)], 7);
  EXPECT_EQ(f.cells[MapCellIndex(5, 3)], 8);
  EXPECT_EQ(f.cells[MapCellIndex(10, 10)], 20);
}

TEST_F(FieldSceneTest, HeldDirectionWalksTileByTileWithoutPause) {
  w.WriteMap(1, 20, 15);
  w.WriteTriggerRange(1, 100, 110);
  w.Load(1, 5, 5);
  w.HoldQueue();
  f.chars[3].Init(6, 5, 0, 1, false, 0, 0, 2);  // without touch: walked over

  f.ButtonDown(BTN_RIGHT);
  std::vector<int> xs, stepEnds;
  for (int k = 1; k <= 20; ++k) {
    size_t before = QueuedCommands(f).size();
    f.Update();
    xs.push_back(w.Player().GetPixelX());
    if (QueuedCommands(f).size() > before) stepEnds.push_back(k);
  }
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(xs[k - 1], 160 + 4 * (k - 1)) << "update " << k;
  // One frame before each step ends: trigger 100, then 100 + c for whoever stands on the tile.
  EXPECT_EQ(stepEnds, (std::vector<int>{8, 16}));
  EXPECT_EQ(QueuedCommands(f), (std::vector<int>{100, 103, 100}));

  f.ButtonUp(BTN_RIGHT);
  w.Updates(10);
  EXPECT_EQ(w.Player().GetPixelX(), 256) << "the step under way completes, then the player rests";
  EXPECT_EQ(w.Player().GetTileX(), 8);
  EXPECT_TRUE(w.Player().HasArrived());
}

TEST_F(FieldSceneTest, ChangingDirectionWaitsForTheStepToEnd) {
  w.WriteMap(1, 20, 15);
  w.Load(1, 5, 5);
  f.ButtonDown(BTN_RIGHT);
  w.Updates(3);
  f.ButtonDown(BTN_DOWN);  // a new key-down takes over the held direction
  w.Updates(7);
  EXPECT_EQ(w.Player().GetPixelX(), 192);
  EXPECT_EQ(w.Player().GetPixelY(), 164) << "down starts as the step right ends";
}

TEST_F(FieldSceneTest, BlockedPlayerFiresTheTouchOfTheSolidCharacter) {
  w.WriteMap(1, 20, 15, [](int x, int y) { return x == 5 && y == 9 ? 300 : 0; });
  w.WriteTriggerRange(1, 100, 110);
  w.Load(1, 5, 5);
  w.HoldQueue();
  f.chars[1].Init(7, 5, 0, 1, true, 1, 0, 2);
  f.ButtonDown(BTN_RIGHT);
  w.Updates(9);  // one tile, then blocked by character 1
  EXPECT_EQ(w.Player().GetTileX(), 6);
  EXPECT_EQ(QueuedCommands(f), (std::vector<int>{100, 101}));
  f.Update();  // still held: the player tries again and is stopped again
  EXPECT_EQ(QueuedCommands(f), (std::vector<int>{100, 101, 101}));
  EXPECT_EQ(w.Player().GetTileX(), 6);

  // A blocking cell stops the player without a trigger.
  f.ButtonUp(BTN_RIGHT);
  w.Load(1, 5, 7);
  w.HoldQueue();
  f.ButtonDown(BTN_DOWN);
  w.Updates(20);
  EXPECT_EQ(w.Player().GetTileY(), 8);
  EXPECT_EQ(QueuedCommands(f), (std::vector<int>{100}));
}

TEST_F(FieldSceneTest, CharacterWalkingIntoThePlayerFiresItsTouchOncePerIteration) {
  w.WriteMap(1, 20, 15);
  w.WriteTriggerRange(1, 100, 110);
  w.Load(1, 5, 5);
  w.HoldQueue();
  // Character 2 walks up into the standing player.
  f.chars[2].Init(5, 8, 0, 1, true, 1, 0, 2);
  f.chars[2].SetTarget(5, 2);
  w.Updates(20);
  EXPECT_EQ(f.chars[2].GetTileY(), 6);
  EXPECT_EQ(QueuedCommands(f), (std::vector<int>{102}));

  // Both push against each other in the same iteration: the trigger fires once.
  w.Load(1, 5, 5);
  w.HoldQueue();
  f.chars[2].Init(5, 6, 0, 1, true, 1, 0, 2);
  f.chars[2].SetTarget(5, 2);
  f.ButtonDown(BTN_DOWN);
  f.Update();
  EXPECT_EQ(QueuedCommands(f), (std::vector<int>{102}));
}

TEST_F(FieldSceneTest, ExamineReachesInFrontAndOverCounters) {
  struct Case {
    int frontCell;
    std::vector<int> fired;
  };
  // Player on (5, 5) facing right. 1: solid on the front tile; 2: solid one
  // further; 3: without touch on the player's tile; 4: without touch in front;
  // 5: solid two further.
  const Case cases[] = {
      {0, {200, 201, 203}},
      {300, {200, 201, 202, 203}},  // a counter lets examining reach one tile further
      {600, {200, 201, 203}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frontCell);
    w.WriteMap(1, 20, 15, [&](int x, int y) { return x == 6 && y == 5 ? c.frontCell : 0; });
    w.WriteTriggerRange(1, 200, 210);
    w.Load(1, 5, 5);
    f.chars[0].dir = 3;
    f.chars[1].Init(6, 5, 0, 1, true, 1, 0, 2);
    f.chars[2].Init(7, 5, 0, 1, true, 1, 0, 2);
    f.chars[3].Init(5, 5, 0, 1, false, 1, 0, 2);
    f.chars[4].Init(6, 5, 0, 1, false, 1, 0, 2);
    f.chars[5].Init(8, 5, 0, 1, true, 1, 0, 2);
    f.ButtonDown(BTN_C);
    EXPECT_EQ(QueuedCommands(f), c.fired);
  }
}

TEST_F(FieldSceneTest, ExamineAtTheEdgeOfTheCellArray) {
  w.WriteMap(1, 256, 20, [](int, int) { return 300; });
  w.WriteTriggerRange(1, 200, 210);
  w.Load(1, 255, 5);
  f.chars[0].dir = 3;
  f.ButtonDown(BTN_C);
  EXPECT_EQ(QueuedCommands(f), (std::vector<int>{200}));
}

TEST_F(FieldSceneTest, HeldPlayerOnlyReleasesWaitsForKeys) {
  w.WriteMap(1, 20, 15);
  w.WriteTriggerRange(1, 200, 210);
  w.Load(1, 5, 5);
  f.queue = new CPairNode;
  f.queue->Set(-21, 5);
  f.queue->Append(-20, 6);
  f.queue->Append(3, 7);
  f.eventMode = EVENT_LOCKED;
  f.ButtonDown(BTN_RIGHT);  // directions are ignored
  EXPECT_EQ(f.heldDir, -1);
  EXPECT_EQ(QueueOf(f), (Pairs{{-21, 5}, {-20, 6}, {3, 7}}));
  f.ButtonDown(BTN_C);  // no examine, but waits of more than 20 iterations end
  EXPECT_EQ(QueueOf(f), (Pairs{{0, 5}, {-20, 6}, {3, 7}}));
  f.ButtonDown(BTN_X);
  EXPECT_EQ(w.state->topWindow, nullptr);
}

// Windows the field opens, recorded instead of run.
std::vector<std::pair<int, int>> gOpened;
const WindowOverride kRecordWindow = {
    [](CGameState*, CWindow* win, int argument) { gOpened.push_back({win->type, argument}); }, nullptr, nullptr};

class FieldWindowTest : public FieldSceneTest {
 protected:
  void SetUp() override {
    FieldSceneTest::SetUp();
    for (int t : {WND_MAIN_MENU, WND_ITEM_DETAIL, WND_HELP}) SetWindowOverride(t, &kRecordWindow);
    gOpened.clear();
    w.WriteMap(1, 20, 15);
    w.Load(1, 5, 5);
  }
  void TearDown() override {
    testutil::CloseAllWindows(w.state.get());
    for (int t : {WND_MAIN_MENU, WND_ITEM_DETAIL, WND_HELP}) SetWindowOverride(t, nullptr);
  }
};

TEST_F(FieldWindowTest, XOpensTheMenuOrTheLinkedHelp) {
  f.ButtonDown(BTN_X);
  EXPECT_EQ(gOpened, (Pairs{{WND_MAIN_MENU, 0}}));
  struct Case {
    int link;
    Pairs opened;
  };
  const Case cases[] = {
      {0, {{WND_ITEM_DETAIL, 0}}},
      {131, {{WND_ITEM_DETAIL, 131}}},
      {1030, {{WND_ITEM_DETAIL, 262}}},  // an ItemId: weapon row 6
      {1023, {{WND_ITEM_DETAIL, 1023}}},
  };
  for (const Case& c : cases) {
    gOpened.clear();
    f.helpLinkId = c.link;
    f.ButtonDown(BTN_X);
    EXPECT_EQ(gOpened, c.opened) << c.link;
  }
  // While a link stands, X explains it instead of opening the menu.
  gOpened.clear();
  f.helpLinkId = 3129;
  f.ButtonDown(BTN_X);
  for (auto [type, argument] : gOpened) EXPECT_NE(type, WND_MAIN_MENU);
}

TEST_F(FieldSceneTest, ButtonsOnTheFreeField) {
  w.WriteMap(1, 20, 15);
  w.Load(1, 5, 5);
  f.ButtonDown(BTN_SPACE);
  EXPECT_TRUE(f.hiSpeed);
  f.ButtonDown(BTN_SPACE);
  EXPECT_FALSE(f.hiSpeed);
  f.ButtonDown(BTN_PAD_BASE + 4);  // raw pad codes mean nothing here
  f.ButtonDown(BTN_PAD_BASE + 3);
  EXPECT_EQ(f.heldDir, -1);

  // Z held: directions turn the player in place.
  f.ButtonDown(BTN_Z);
  f.ButtonDown(BTN_LEFT);
  w.Updates(12);
  EXPECT_EQ(w.Player().GetTileX(), 5);
  EXPECT_EQ(w.Player().GetDir(), 1);
  f.ButtonUp(BTN_Z);
  EXPECT_FALSE(f.turnOnly);
  w.Updates(8);
  EXPECT_EQ(w.Player().GetPixelX(), 160 - 28) << "walking again once Z is up";
}

TEST_F(FieldSceneTest, ReleaseFallsBackToAHeldStickDirectionOnly) {
  w.WriteMap(1, 20, 15);
  w.Load(1, 5, 5);
  struct Case {
    int pad;  // stick input still held, -1 none
    int held;
  };
  // Stick inputs 0..3 are left, up, right, down.
  const Case cases[] = {{-1, -1}, {0, BTN_LEFT}, {1, BTN_UP}, {2, BTN_RIGHT}, {3, BTN_DOWN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pad);
    for (int i = 0; i < 4; ++i) gDx.padCount[i] = i == c.pad ? 7 : 0;
    f.ButtonDown(BTN_RIGHT);
    f.ButtonUp(BTN_UP);  // not the held direction: nothing changes
    EXPECT_EQ(f.heldDir, BTN_RIGHT);
    f.ButtonUp(BTN_RIGHT);
    EXPECT_EQ(f.heldDir, c.held);
  }
  for (int i = 0; i < 4; ++i) gDx.padCount[i] = 0;
}

TEST_F(FieldSceneTest, SkillKeysRequestTheirSkillsBetweenSteps) {
  w.WriteMap(1, 20, 15);
  w.Load(1, 5, 5);
  w.state->fieldSkillKey[0] = 3;
  w.state->fieldSkillKey[1] = 0;
  w.state->fieldSkillKey[2] = 7;
  struct Case {
    EventMode mode;
    int button;
    int requested;
  };
  const Case cases[] = {
      {EVENT_FREE, BTN_A, 3}, {EVENT_FREE, BTN_S, -1},   {EVENT_FREE, BTN_D, 7},
      {EVENT_LOCKED, BTN_A, -1}, {EVENT_FROZEN, BTN_D, -1}, {EVENT_SKILL, BTN_A, 3}, {EVENT_DASH, BTN_D, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.button);
    f.requestedSkill = -1;
    f.eventMode = c.mode;
    f.ButtonDown(c.button);
    EXPECT_EQ(f.requestedSkill, c.requested);
  }

  // The request becomes the active skill once the player is between steps.
  f.eventMode = EVENT_FREE;
  f.requestedSkill = -1;
  f.ButtonDown(BTN_RIGHT);
  w.Updates(3);
  f.ButtonDown(BTN_A);
  f.Update();
  EXPECT_EQ(f.activeSkill, -1) << "mid-step";
  w.Updates(4);  // the step's last frame
  EXPECT_EQ(f.activeSkill, 3);
  EXPECT_EQ(f.requestedSkill, -1);
  f.ButtonUp(BTN_RIGHT);
  w.Updates(8);
  f.requestedSkill = 7;  // another skill while one runs: dropped
  f.Update();
  EXPECT_EQ(f.activeSkill, 3);
  EXPECT_EQ(f.requestedSkill, -1);
}

TEST_F(FieldSceneTest, SkillKeyPressedAgainActsOnTheRunningSkill) {
  w.WriteMap(1, 20, 15);
  w.Load(1, 5, 5);
  struct Case {
    int skill;
    int objectX, objectY;  // character 99, the player being on (5, 5)
    bool ends;
  };
  const Case cases[] = {
      {4, 6, 5, true},  {4, 7, 5, false}, {4, 6, 6, true}, {5, 6, 5, true},
      {5, 5, 5, false},  // the ladder the player stands on stays
      {6, 9, 9, true},  {7, 9, 9, true},  // the lamp is replaced, by itself too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill);
    f.activeSkill = c.skill;
    f.chars[kSkillObjectChar].Init(c.objectX, c.objectY, 0, 1, false, 0, 0, 0);
    f.requestedSkill = c.skill;
    f.Update();
    if (c.skill == 7) {
      EXPECT_EQ(f.activeSkill, 7) << "restarted";
    } else {
      EXPECT_EQ(f.activeSkill, c.ends ? -1 : c.skill);
    }
    EXPECT_EQ(f.chars[kSkillObjectChar].active, !c.ends || c.skill == 7) << "a restarted lamp is lit again";
    EXPECT_EQ(f.requestedSkill, -1);
    f.EndFieldSkill();
  }
}

TEST_F(FieldSceneTest, LadderEndsOnceItIsBehindThePlayer) {
  w.WriteMap(1, 20, 15);
  w.Load(1, 5, 5);
  f.activeSkill = 5;
  f.chars[kSkillObjectChar].Init(6, 5, 3, 1, false, 0, 0, 0);
  f.ButtonDown(BTN_RIGHT);
  w.Updates(8);  // onto the ladder
  EXPECT_EQ(f.activeSkill, 5);
  w.Updates(8);  // off it, the ladder now behind
  EXPECT_EQ(f.activeSkill, -1);
  EXPECT_FALSE(f.chars[kSkillObjectChar].active);
}

TEST_F(FieldSceneTest, CameraFollowsThePlayerWithinTheMap) {
  struct Case {
    int w, h, tx, ty, offX, offY;
    int camX, camY;
  };
  const Case cases[] = {
      {40, 30, 20, 15, 0, 0, 640 - 304, 480 - 224},
      {40, 30, 2, 2, 0, 0, 0, 0},
      {30, 20, 29, 19, 0, 0, 320, 160},  // the far edges: (30 - 20) * 32, (20 - 15) * 32
      {15, 10, 14, 9, 0, 0, 0, 0},       // smaller than the screen
      {40, 30, 20, 15, 100, -50, 436, 206},
      {40, 30, 20, 15, -700, 0, 0, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.tx << "," << c.ty);
    w.WriteMap(1, c.w, c.h);
    w.Load(1, c.tx, c.ty);
    f.camOffsetX = f.camTargetX = c.offX;
    f.camOffsetY = f.camTargetY = c.offY;
    EXPECT_EQ(f.CameraX(), c.camX);
    EXPECT_EQ(f.CameraY(), c.camY);
  }
  // Walking moves the view with the player.
  w.WriteMap(1, 40, 30);
  w.Load(1, 20, 15);
  f.ButtonDown(BTN_LEFT);
  w.Updates(5);
  EXPECT_EQ(f.CameraX(), 640 - 304 - 16);
}

TEST_F(FieldSceneTest, CameraOffsetEasesOnePixelPerIteration) {
  w.WriteMap(1, 40, 30);
  w.Load(1, 20, 15);
  f.camTargetX = 3;
  f.camTargetY = -2;
  std::vector<std::pair<int, int>> seen;
  for (int i = 0; i < 4; ++i) {
    f.Update();
    seen.push_back({f.camOffsetX, f.camOffsetY});
  }
  EXPECT_EQ(seen, (Pairs{{1, -1}, {2, -2}, {3, -2}, {3, -2}}));
}

TEST_F(FieldSceneTest, HighSpeedRunsSeveralIterationsPerFrame) {
  w.WriteMap(1, 20, 15);
  w.Load(1, 5, 5);
  struct Case {
    bool hiSpeed;
    int rate;
    int iterations;
  };
  // A rate beyond the settings' 0..2 (a damaged file) runs as the fastest.
  const Case cases[] = {{false, 2, 1}, {true, 0, 2}, {true, 1, 4}, {true, 2, 8}, {true, 9, 8}, {true, 60, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hiSpeed << " " << c.rate);
    f.hiSpeed = c.hiSpeed;
    w.state->hiSpeedRate = c.rate;
    const int frames = f.frameCounter, weather = f.weatherFrames;
    f.Update();
    EXPECT_EQ(f.frameCounter - frames, c.iterations);
    EXPECT_EQ(f.weatherFrames - weather, c.iterations);
  }
  // The player walks 8 iterations' worth a frame at rate 2.
  f.hiSpeed = true;
  w.state->hiSpeedRate = 2;
  f.ButtonDown(BTN_DOWN);
  f.Update();
  f.Update();
  EXPECT_EQ(w.Player().GetPixelY(), 160 + 15 * 4);
}

TEST_F(FieldSceneTest, FadeBannerAndSpotlightClocks) {
  w.WriteMap(1, 20, 15);
  w.Load(1, 5, 5);
  // Fade: darkens to 120 and holds; from 121 it brightens and ends at 0.
  f.fade = 1;
  w.Updates(200);
  EXPECT_EQ(f.fade, 120);
  f.fade = 121;
  w.Updates(118);
  EXPECT_EQ(f.fade, 239);
  f.Update();
  EXPECT_EQ(f.fade, 0);

  // Banner: held at 1..9 while the player is held, runs on from 10 whatever the mode.
  f.bannerTimer = 1;
  f.eventMode = EVENT_TALK;
  w.Updates(5);
  EXPECT_EQ(f.bannerTimer, 1);
  f.eventMode = EVENT_FREE;
  w.Updates(9);
  EXPECT_EQ(f.bannerTimer, 10);
  f.eventMode = EVENT_FROZEN;
  w.Updates(5);
  EXPECT_EQ(f.bannerTimer, 15);

  struct Spot {
    double from;
    std::vector<double> next;
  };
  const Spot spots[] = {
      {340, {324, 308, 300, 300}},  // a wide circle shrinks to 300 and rests
      {310, {300, 300}},
      {300, {300}},
      {100, {84, 68, 52, 36, 20, 16, 16}},
      {20, {16}},
      {16.5, {16.5}},
      {-1, {-1}},
  };
  for (const Spot& s : spots) {
    SCOPED_TRACE(s.from);
    f.spotlightRadius = s.from;
    for (double r : s.next) {
      f.Update();
      EXPECT_EQ(f.spotlightRadius, r);
    }
  }
}

TEST_F(FieldSceneTest, AutosaveCountsMapLoads) {
  struct Case {
    int setting;
    std::vector<int> counts;  // the counter after each load, from construction
  };
  const Case cases[] = {
      {1, {-1, 0, 0, 0, 0}},
      {2, {-1, 0, 1, 2, 0, 1, 2, 0}},
      {4, {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
      {5, {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {0, {-1, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    FieldWorld world;
    world.state->autoSave = c.setting;
    world.WriteMap(1, 20, 15);
    std::vector<int> counts;
    for (size_t i = 0; i < c.counts.size(); ++i) {
      world.Load(1, 5, 5);
      counts.push_back(world.field->loadsSinceAutosave);
      EXPECT_EQ(world.field->noticeFrames, 0) << "no slot has been chosen: nothing is written";
    }
    EXPECT_EQ(counts, c.counts);
  }
}

TEST_F(FieldSceneTest, AutosaveRewritesTheSlotUsedLastAndShowsTheNotice) {
  w.dir.MakeDir("save");
  w.WriteMap(1, 20, 15);
  w.state->autoSave = 1;
  w.state->lastSaveSlot = 2;
  w.state->money = 4321;
  w.Load(1, 5, 5);  // the start-up load
  w.Load(1, 5, 5);
  EXPECT_FALSE(plat::FileExists("save\\save2"));
  w.Load(1, 5, 5);
  ASSERT_TRUE(plat::FileExists("save\\save2"));
  EXPECT_EQ(f.loadsSinceAutosave, 0);
  EXPECT_EQ(f.noticeFrames, 60);
  CGameState back;
  back.ReadSave(plat::OpenFile("save\\save2", "rb"));
  EXPECT_EQ(back.money, 4321);

  // The notice counts drawn frames, not updates.
  w.Updates(100);
  EXPECT_EQ(f.noticeFrames, 60);
  int shown = 0;
  for (int i = 0; i < 70; ++i) {
    auto texts = fieldtest::LoggedTexts(fieldtest::Logged([&] { f.Draw(); }));
    shown += int(texts.size() == 1 && texts[0] == "オートセーブしました。");
  }
  EXPECT_EQ(shown, 60);

  // A slot that cannot be written says so, for longer; the count starts again
  // all the same, and the next autosave that works says so again.
  w.state->lastSaveSlot = 2;
  std::remove("save/save2");
  std::remove("save");
  w.Load(1, 5, 5);
  EXPECT_EQ(f.loadsSinceAutosave, 0);
  EXPECT_EQ(f.noticeFrames, 180);
  EXPECT_FALSE(plat::FileExists("save\\save2"));
  auto texts = fieldtest::LoggedTexts(fieldtest::Logged([&] { f.Draw(); }));
  EXPECT_EQ(texts, std::vector<std::string>{"オートセーブできませんでした。"});
  w.dir.MakeDir("save");
  w.Load(1, 5, 5);
  texts = fieldtest::LoggedTexts(fieldtest::Logged([&] { f.Draw(); }));
  EXPECT_EQ(texts, std::vector<std::string>{"オートセーブしました。"});
}

}  // namespace
