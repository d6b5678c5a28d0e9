// The heaviest real scenes, played through the headless harness: the field map
// with the most characters, all of them wandering, under the thickest weather;
// then a battle against three of the world's enemies with the fight at speed 6
// (the rest of each turn within one frame), through any screen-wide cinematic
// it reaches. Prints the median and the slowest update and draw of each scene
// against the 16.67 ms frame.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_unit.h"
#include "core/game.h"
#include "field/field.h"
#include "framework/dx_system.h"
#include "framework/framework.h"
#include "tools/play/replay.h"
#include "tools/play/runner.h"
#include "tools/play/session.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60;
constexpr int kFieldFrames = 600;
constexpr int kBattleFrameLimit = 6000;
constexpr int kThickestWeather = 4;
constexpr int kWanderRate = 8;
constexpr int kCompanions[] = {1, 2, 3};
constexpr int kCompanionWeapon = 1;

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

struct Times {
  std::vector<double> update, draw;
  void Report(const char* scene) const {
    auto line = [](const char* what, std::vector<double> v) {
      if (v.empty()) return;
      std::sort(v.begin(), v.end());
      double median = v[v.size() / 2], worst = v.back();
      std::printf("  %-6s median %7.3f ms (%5.1f%% of a frame), slowest %8.3f ms (%6.1f%%)\n", what, median,
                  100 * median / kFrameMs, worst, 100 * worst / kFrameMs);
    };
    std::printf("%s: %zu frames\n", scene, update.size());
    line("update", update);
    line("draw", draw);
  }
};

// One frame of the main loop with its update and draw timed apart: the queued
// keys, then CDxSystem::Update and CDxSystem::Draw as RunOneFrame calls them.
bool TimedFrame(Times* t) {
  int exitCode = 0;
  if (!DrainMessages(&exitCode)) return false;
  double t0 = NowMs();
  gDx.Update();
  double t1 = NowMs();
  gDx.Draw();
  double t2 = NowMs();
  t->update.push_back(t1 - t0);
  t->draw.push_back(t2 - t1);
  return true;
}

int ActiveCharacters() {
  int n = 0;
  for (const CMapChar& c : gGame.field.chars) n += c.active ? 1 : 0;
  return n;
}

// Enemy file numbers present in data/enemy, highest first.
std::vector<int> EnemyFiles() {
  std::vector<int> ids;
  for (const auto& e : std::filesystem::directory_iterator("data/enemy")) {
    std::string n = e.path().filename().string();
    if (n.size() == 12 && n.rfind("enemy", 0) == 0) ids.push_back(std::stoi(n.substr(5, 3)));
  }
  std::sort(ids.rbegin(), ids.rend());
  return ids;
}

}  // namespace

int main(int argc, char** argv) {
  play::SessionOptions options;
  options.dataDir = argc > 1 ? argv[1] : QUILLON_PLAY_DATA_DIR;
  play::Session session;
  std::string error;
  if (!session.Start(options, &error)) {
    std::fprintf(stderr, "bench_scenes: %s\n", error.c_str());
    return 1;
  }
  play::Replay start;
  play::ParseReplay("start new\nnext\nwait_for free\n", "(bench)", &start, &error);
  std::ostringstream quiet;
  if (!play::RunReplay(session, start, {}, quiet).passed) {
    std::fprintf(stderr, "bench_scenes: the new game did not start:\n%s", quiet.str().c_str());
    return 1;
  }

  // The busiest map: the most characters once its start-up script has run.
  int busiest = 0, most = -1;
  for (int map = 0; map < 10000; ++map) {
    char path[32];
    std::snprintf(path, sizeof path, "data/map/map%04d.map", map);
    if (!std::filesystem::exists(path)) continue;
    gGame.field.LoadMap(map, &gGame.state);
    Times warm;
    for (int i = 0; i < 30; ++i) TimedFrame(&warm);
    if (ActiveCharacters() > most) {
      most = ActiveCharacters();
      busiest = map;
    }
  }
  gGame.field.LoadMap(busiest, &gGame.state);
  gGame.field.weatherKind = kThickestWeather;
  for (CMapChar& c : gGame.field.chars)
    if (c.active) c.wanderRate = kWanderRate;
  Times field;
  for (int i = 0; i < kFieldFrames && TimedFrame(&field); ++i) {
  }
  char title[160];
  std::snprintf(title, sizeof title, "field map %d, %d characters wandering, weather %d", busiest, most,
                kThickestWeather);
  field.Report(title);

  // A battle as an event starts one, the party of four against three enemies.
  for (int c : kCompanions) gGame.state.JoinParty(c, kCompanionWeapon, nullptr);
  std::vector<int> enemies = EnemyFiles();
  // A battle's units are numbered from kEnemyWhoBase for the enemy files.
  for (int k = 0; k < 3; ++k)
    gGame.state.enemyIds[k] = enemies.empty() ? -1 : kEnemyWhoBase + enemies[k % enemies.size()];
  gGame.state.battlefieldId = 0;
  gGame.state.nextMode = MODE_BATTLE;
  gGame.state.transitionKind = 1;
  gGame.state.transitionCounter = 1;
  Times battle, fight, cinematic, opening;
  // The menus as a player goes through them: 戦闘開始 on the preparation menu, the
  // line-up in order, every turn's first action (or the next row) at the first target, the prize
  // screens confirmed; in the fight the speed goes up to 6.
  std::vector<int> keys;
  bool prepared = false, keyDown = false;
  int menuPresses = 0;
  int frames = 0;
  bool started = false;
  for (; frames < kBattleFrameLimit; ++frames) {
    if (gGame.mode == MODE_BATTLE) started = true;
    if (started && gGame.mode == MODE_FIELD && gGame.state.transitionCounter == 0) break;
    const int phase = gGame.battle.phase;
    if (keyDown) {
      session.ReleaseAll();
      keyDown = false;
    } else if (gGame.mode == MODE_BATTLE) {
      if (keys.empty()) {
        if (phase == PHASE_PREPARATION && !prepared) {
          keys = {BTN_DOWN, BTN_DOWN, BTN_DOWN, BTN_DOWN, BTN_C};
          prepared = true;
        } else if (phase == PHASE_FIGHT) {
          if (gGame.battle.speed < 6) keys = {BTN_RIGHT};
        } else if (phase != PHASE_PREPARATION && frames % 8 == 0) {
          // Now and then the next row, for an action the gauge cannot pay yet.
          if (phase >= PHASE_ACTIONS && phase < PHASE_BEGIN_FIGHT && ++menuPresses % 4 == 0)
            keys = {BTN_DOWN, BTN_C};
          else
            keys = {BTN_C};
        }
      }
      if (!keys.empty()) {
        session.KeyDown(keys.front());
        keys.erase(keys.begin());
        keyDown = true;
      }
    }
    Times* t = gGame.battle.cinematic              ? &cinematic
               : gGame.mode != MODE_BATTLE          ? &opening
               : phase == PHASE_FIGHT               ? &fight
                                                    : &battle;
    if (!TimedFrame(t)) break;
    if (gGame.mode == MODE_BATTLE && gGame.battle.phase >= PHASE_GAME_OVER) break;
  }
  std::snprintf(title, sizeof title, "battle against enemies %d, %d, %d, menus and prize (ended in phase %d)",
                gGame.state.enemyIds[0] - kEnemyWhoBase, gGame.state.enemyIds[1] - kEnemyWhoBase,
                gGame.state.enemyIds[2] - kEnemyWhoBase, gGame.battle.phase);
  opening.Report("battle: the closing wipe and the start (its pictures and units loaded)");
  battle.Report(title);
  fight.Report("battle: fight frames, the speed raised to 6 (the slowest runs the rest of a turn)");
  if (!cinematic.update.empty())
    cinematic.Report("screen-wide cinematics in that battle");
  else
    std::printf("screen-wide cinematics in that battle: none reached\n");
  session.Stop();
  return 0;
}
