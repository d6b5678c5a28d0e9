// The battle's worst frame at speed 6: three against three in the snow, every
// stage member held by its button, so the rest of the 7200-tick turn runs in
// one frame. Uses the built demo world's enemies and pictures (the data folder
// next to this program's folder, or the one given). Prints the update and draw
// time of that frame (min / median / max of fresh battles) and its share of a
// 16.67 ms frame. Times are the CPU time of the thread.
//
// Usage: bench_battle [data folder]
//        bench_battle --digest [data folder]
// The second form times nothing: it plays fresh battles frame by frame (speed 6
// held and not held, speed 4, in snow and fair weather) to their end and prints a
// checksum of every unit, effect and the drawn frame along the way, so a change
// to the hot paths can show it left every outcome as it was.
#include <limits.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_effect.h"
#include "battle/battle_ids.h"
#include "battle/battle_menus.h"
#include "battle/battle_unit.h"
#include "core/battle_conditions.h"
#include "core/game_state.h"
#include "core/window.h"
#include "framework/dx_system.h"
#include "framework/framework.h"
#include "platform/gfx.h"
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
      for (int press = 0; press < 64 && b.menuCursor != row; ++press) b.ButtonDown(BTN_DOWN);
      if (b.menuCursor != row) return false;
      b.ButtonDown(BTN_C);
      return true;
    }
  return false;
}

bool FightAgain(CBattle& b);

// From the preparation menu to the fight.
bool StartFight(CGameState& s, CBattle& b) {
  if (!RunToPhase(s, b, PHASE_PREPARATION) || !Choose(b, MENU_START)) return false;
  b.ButtonDown(BTN_Z);  // the line-up from the bench
  return FightAgain(b);
}

// From the turn menu to the fight: each member attacks the first enemy it may.
bool FightAgain(CBattle& b) {
  if (b.phase != PHASE_TURN_MENU || !Choose(b, MENU_FIGHT)) return false;
  for (int pick = 0; pick < 16 && b.phase >= PHASE_ACTIONS && b.phase < PHASE_BEGIN_FIGHT; ++pick) {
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

// FNV-1a over the bytes of values.
struct Digest {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <typename T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
};

void AddUnit(Digest& d, const CBattleUnit& u) {
  for (double v : {u.x, u.y, u.vx, u.vy}) d.Add(v);
  for (int v : {u.facing, u.aiState, u.movePointX, u.movePointY, u.action, u.queuedAction, u.actionLevel,
                u.targetSlot, u.step, u.charge, u.knockTimer, u.pose, u.walkCounter, u.hp, u.gauge, u.gaugeMode})
    d.Add(v);
  d.Bytes(u.statusKinds, sizeof u.statusKinds);
  d.Bytes(u.statusTurns, sizeof u.statusTurns);
  d.Bytes(u.known, sizeof u.known);
}

void AddBattle(Digest& d, CBattle& b, bool pixels) {
  for (int v : {b.phase, b.ticks, b.turn, b.cinematic, b.cinematicFrame, b.speed}) d.Add(v);
  d.Add(b.scrollX);
  d.Add(b.scrollY);
  for (const CBattleUnit& u : b.party) AddUnit(d, u);
  for (const CBattleUnit& u : b.enemies) AddUnit(d, u);
  for (CBattleUnit* u : b.stage) d.Add(u ? int(u - b.party) : -1);
  for (CBattleEffect* e = b.effects; e; e = e->next) {
    for (double v : {e->x, e->y, e->vx, e->vy}) d.Add(v);
    for (int v : {e->age, e->kind, e->param}) d.Add(v);
  }
  if (pixels) {
    const plat::Surface* back = gDx.device->BackBuffer();
    d.Bytes(back->pixels.data(), back->pixels.size() * sizeof(uint32_t));
  }
}

void Setup(CGameState& s, CBattle& b, int condition) {
  s.battle = &b;
  s.soundOn = 0;
  s.musicOn = 0;
  s.battleSpeed = kTopSetting;
  for (int i = 0; i < 3; ++i) {
    s.party[i] = uint8_t(i);
    s.partyWeapon[i] = uint8_t(AttackWeapon());
  }
  s.battleCondition = condition;
  s.battlefieldId = 1;
  s.formation = 0;
  s.enemyIds[0] = 1;
  s.enemyIds[1] = 2;
  s.enemyIds[2] = 3;
}

void CloseWindows(CGameState& s) {
  while (s.topWindow) {
    CWindow* w = s.topWindow;
    s.topWindow = w->previous;
    delete w;
  }
}

// Plays each variant from a fixed seed to the end of its fight; one checksum a battle.
int PrintDigests() {
  struct Variant {
    int condition, speed;
    bool held;
  } variants[] = {{CONDITION_SNOW, 6, true}, {CONDITION_SNOW, 6, false}, {CONDITION_SNOW, 4, false},
                  {CONDITION_NONE, 6, true}, {CONDITION_NONE, 4, false}};
  Digest all;
  for (const Variant& v : variants)
    for (int run = 0; run < 6; ++run) {
      CGameState s;
      CBattle b;
      Setup(s, b, v.condition);
      std::srand(777 + run);
      b.Start(&s);
      if (!StartFight(s, b)) {
        std::fprintf(stderr, "the battle did not reach its fight\n");
        return 1;
      }
      if (v.held)
        for (int button : {BTN_A, BTN_S, BTN_D}) b.ButtonDown(button);
      while (b.speed < v.speed) b.ButtonDown(BTN_RIGHT);
      Digest d;
      int frame = 0;
      for (; frame < (v.held ? 60 : 3000) && b.phase < PHASE_VICTORY; ++frame) {
        Frame(s, b);
        AddBattle(d, b, frame % 8 == 0);
        CloseWindows(s);
        if (b.phase == PHASE_TURN_MENU && !FightAgain(b)) break;
      }
      d.Add(std::rand());
      all.Add(d.h);
      std::printf("condition %d speed %d %s seed %d: %4d frames, phase %4d, digest %016llx\n", v.condition, v.speed,
                  v.held ? "held" : "free", 777 + run, frame, b.phase, (unsigned long long)d.h);
    }
  std::printf("all: %016llx\n", (unsigned long long)all.h);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data;
  bool digest = false;
  if (argc > 1 && std::string(argv[1]) == "--digest") {
    digest = true;
    --argc;
    ++argv;
  }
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
  if (digest) {
    const int r = PrintDigests();
    gDx.Release();
    unlink("data");
    chdir("/");
    rmdir(dirTemplate);
    return r;
  }
  std::vector<double> update, draw;
  std::vector<int> ticksRun;
  for (int run = 0; run < kRuns; ++run) {
    CGameState s;
    CBattle b;
    Setup(s, b, CONDITION_SNOW);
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
    CloseWindows(s);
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
