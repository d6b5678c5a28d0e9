// The battle's worst frame at speed 6: three against three in the snow, every
// stage member held by its button, so the rest of the 7200-tick turn runs in
// one frame. Uses the built demo world's enemies and pictures (the data folder
// next to this program's folder, or the one given). Prints the update and draw
// time of that frame (min / median / max of fresh battles) and its share of a
// 16.67 ms frame. Times are the CPU time of the thread.
#include <limits.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_ids.h"
#include "battle/battle_menus.h"
#include "battle/battle_unit.h"
#include "core/game_state.h"
#include "core/window.h"
#include "framework/dx_system.h"
#include "framework/framework.h"
#include "core/tables.h"

namespace {

constexpr int kRuns = 15;
constexpr double kFrameMs = 1000.0 / 60;
constexpr int kTopSetting = 4;  // battle speed 5 in the settings; 6 is chosen in the fight

// <chrono> does not build with the Shift-JIS execution character set.
// The thread's own CPU time: on a shared machine the wall clock also counts
// the time other programs held the core.
double NowMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

int AttackWeapon() {
  for (int w = 0; w < 128; ++w)
    for (int i = 0; i < 4; ++i)
      if (gWeaponTable[w].skill[i] == ACTION_NORMAL_ATTACK) return w;
  return 0;
}

void Frame(CGameState& s, CBattle& b) {
  gDx.BeginFrame();
  if (!s.topWindow) b.Update(&s);
  b.Draw();
  gDx.EndFrame();
  ++s.playTime;
}

bool RunToPhase(CGameState& s, CBattle& b, int phase) {
  for (int i = 0; i < 2000 && b.phase != phase; ++i) Frame(s, b);
  return b.phase == phase;
}

bool Choose(CBattle& b, int code) {
  for (int row = 0; row < b.menuCount; ++row)
    if (b.menuCodes[row] == code) {
      while (b.menuCursor != row) b.ButtonDown(BTN_DOWN);
      b.ButtonDown(BTN_C);
      return true;
    }
  return false;
}

// From the preparation menu to the fight: each member attacks the first enemy it may.
bool StartFight(CGameState& s, CBattle& b) {
  if (!RunToPhase(s, b, PHASE_PREPARATION) || !Choose(b, MENU_START)) return false;
  b.ButtonDown(BTN_Z);  // the line-up from the bench
  if (b.phase != PHASE_TURN_MENU || !Choose(b, MENU_FIGHT)) return false;
  while (b.phase >= PHASE_ACTIONS && b.phase < PHASE_BEGIN_FIGHT) {
    int code = -1;
    for (int i = 0; i < b.menuCount && code < 0; ++i) {
      int c = b.menuCodes[i];
      if (b.phase % 2 == 0 ? (c > 256 && ActionRecord((c - 256) / 16).targetsOtherSingle)
                           : (c >= MENU_UNIT + 3 && c < MENU_UNIT + 6))
        code = c;
    }
    if (code < 0 || !Choose(b, code)) return false;
  }
  return b.phase == PHASE_FIGHT;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string Stats(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  char line[128];
  std::snprintf(line, sizeof line, "min %.2f  median %.2f  max %.2f ms", v.front(), v[v.size() / 2], v.back());
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data;
  if (argc > 1) {
    data = argv[1];
  } else {
    char exe[PATH_MAX] = {};
    if (readlink("/proc/self/exe", exe, sizeof exe - 1) <= 0) return 1;
    std::string dir = exe;
    dir = dir.substr(0, dir.rfind('/'));
    data = dir.substr(0, dir.rfind('/')) + "/data";
  }
  char real[PATH_MAX];
  if (!realpath(data.c_str(), real)) {
    std::fprintf(stderr, "no data folder at %s\n", data.c_str());
    return 1;
  }
  char dirTemplate[] = "/tmp/quillon-battle-bench-XXXXXX";
  if (!mkdtemp(dirTemplate) || chdir(dirTemplate) != 0 || symlink(real, "data") != 0) return 1;

  gDx.Init(nullptr, nullptr);
  gDx.CreateTextFont(0, 15, " ");
  std::vector<double> update, draw;
  std::vector<int> ticksRun;
  for (int run = 0; run < kRuns; ++run) {
    CGameState s;
    CBattle b;
    s.battle = &b;
    s.soundOn = 0;
    s.musicOn = 0;
    s.battleSpeed = kTopSetting;
    for (int i = 0; i < 3; ++i) {
      s.party[i] = uint8_t(i);
      s.partyWeapon[i] = uint8_t(AttackWeapon());
    }
    s.battleCondition = CONDITION_SNOW;
    s.battlefieldId = 1;
    s.formation = 0;
    s.enemyIds[0] = 1;
    s.enemyIds[1] = 2;
    s.enemyIds[2] = 3;
    std::srand(4242 + run);
    b.Start(&s);
    if (!StartFight(s, b)) {
      std::fprintf(stderr, "the battle did not reach its fight\n");
      return 1;
    }
    for (int button : {BTN_A, BTN_S, BTN_D}) b.ButtonDown(button);
    while (b.speed < 6) b.ButtonDown(BTN_RIGHT);
    const int ticks0 = b.ticks;
    gDx.BeginFrame();
    double t0 = NowMs();
    b.Update(&s);
    double t1 = NowMs();
    b.Draw();
    double t2 = NowMs();
    gDx.EndFrame();
    update.push_back(t1 - t0);
    draw.push_back(t2 - t1);
    ticksRun.push_back(b.ticks - ticks0);
    while (s.topWindow) {
      CWindow* w = s.topWindow;
      s.topWindow = w->previous;
      delete w;
    }
  }
  std::vector<double> total;
  for (int i = 0; i < kRuns; ++i) total.push_back(update[size_t(i)] + draw[size_t(i)]);
  std::sort(ticksRun.begin(), ticksRun.end());
  std::printf("battle speed 6, 3 against 3 in snow, every member held: %d to %d ticks in one frame (%d battles)\n",
              ticksRun.front(), ticksRun.back(), kRuns);
  std::printf("  update %s\n  draw   %s\n", Stats(update).c_str(), Stats(draw).c_str());
  std::printf("  frame  %s: %.3f of a %.2f ms frame (target 0.25 or less)\n", Stats(total).c_str(),
              Median(total) / kFrameMs, kFrameMs);

  gDx.Release();
  unlink("data");
  chdir("/");
  rmdir(dirTemplate);
  return 0;
}
