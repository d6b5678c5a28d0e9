#include "tools/play/soak.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "core/game.h"
#include "core/packed_text.h"
#include "core/save_file.h"
#include "core/tables.h"
#include "field/map_file.h"
#include "framework/framework.h"
#include "platform/files.h"
#include "tools/play/conditions.h"
#include "tools/play/replay.h"

namespace play {

namespace {

// No chain of screens is this deep. Help pages stack one window per related link
// followed (and links may lead back), so a long run of presses can pile some up.
constexpr int kMaxWindowDepth = 64;
constexpr double kSlowFrameMs = 1000.0;
// Each frame a held button is let go with 1 in kReleaseOdds, a new one pressed with 1 in kPressOdds.
constexpr int kReleaseOdds = 8;
constexpr int kPressOdds = 5;
// Buttons the soak presses: arrows and confirm more often, cancel about as often
// as the keys that open screens; never Esc, the quit key.
constexpr int kSoakButtons[] = {BTN_DOWN, BTN_DOWN, BTN_DOWN,  BTN_LEFT, BTN_LEFT, BTN_LEFT, BTN_UP,
                                BTN_UP,   BTN_UP,   BTN_RIGHT, BTN_RIGHT, BTN_RIGHT, BTN_C,   BTN_C,
                                BTN_C,    BTN_C,    BTN_Z,     BTN_Z,    BTN_Z,    BTN_Z,    BTN_Z,
                                BTN_X,    BTN_X,    BTN_A,     BTN_S,    BTN_D,     BTN_SPACE};

volatile sig_atomic_t gCrashFrame = -1;

void OnCrash(int sig) {
  char text[96];
  int n = std::snprintf(text, sizeof text, "soak: CRASH (signal %d) in frame %d\n", sig, int(gCrashFrame));
  if (n > 0 && write(2, text, size_t(n)) < 0) {
  }
  _exit(1);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string SlotFile(const Session& s, int slot) {
  char rel[32];
  SaveSlotPath(slot, rel, sizeof rel);
  return s.runDir() + "/" + plat::HostPath(rel);
}

}  // namespace

void SetCrashFrame(int frame) { gCrashFrame = frame; }

void InstallCrashReport() {
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler != SIG_DFL) continue;  // a sanitizer reports it better
    struct sigaction sa {};
    sa.sa_handler = OnCrash;
    sigaction(sig, &sa, nullptr);
  }
}

bool SaveLoads(const std::string& path, std::string* why) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *why = "does not open";
    return false;
  }
  // The stream's shape: the head, the packed name, the fixed words after it.
  int head = plat::GetW(f);
  for (int w = 1; w < kSaveNameWord; ++w) plat::GetW(f);
  char name[kPackedTextReadLimit];
  ReadPackedText(name, f, sizeof name);
  long nameEnd = std::ftell(f);
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  if (head >> 8 != kSaveVersion) {
    std::fclose(f);
    *why = "has format version " + std::to_string(head >> 8);
    return false;
  }
  if (size != nameEnd + 4L * kSaveWordsAfterName) {
    std::fclose(f);
    *why = "is " + std::to_string(size) + " bytes, not " + std::to_string(nameEnd + 4L * kSaveWordsAfterName);
    return false;
  }

  // Read it as the load screen does, into a spare game state (the hero's row of
  // the character table is the game's own and is put back).
  CCharacterData& hero = gCharacterTable[0];
  std::string heroName = hero.GetName();
  bool heroMale = hero.IsMale();
  auto s = std::make_unique<CGameState>();
  s->ReadSave(f);  // closes the file
  hero.SetName(heroName.c_str());
  hero.SetMale(heroMale);

  char mapPath[64];
  std::snprintf(mapPath, sizeof mapPath, "data\\map\\map%04d.map", s->nextMap);
  int w = 0, h = 0;
  std::vector<int> cells(kMapCellCount);
  if (!ReadMapFile(mapPath, &w, &h, cells.data())) {
    *why = "names map " + std::to_string(s->nextMap) + ", which does not load";
    return false;
  }
  if (s->startTileX < 0 || s->startTileX >= w || s->startTileY < 0 || s->startTileY >= h) {
    *why = "puts the player at (" + std::to_string(s->startTileX) + ", " + std::to_string(s->startTileY) +
           ") outside map " + std::to_string(s->nextMap);
    return false;
  }
  if (s->party[0] < 0) {
    *why = "has nobody in the party";
    return false;
  }
  return true;
}

bool RunSoak(Session& session, const SoakOptions& o, std::ostream& out) {
  std::mt19937 rng(o.seed);
  std::string before[kSaveSlotCount];
  for (int slot = 0; slot < kSaveSlotCount; ++slot) before[slot] = ReadBytes(SlotFile(session, slot));

  const int first = session.frame();
  int maxDepth = 0, slowFrames = 0, presses = 0;
  double slowest = 0;
  std::string deepest;
  bool ok = true;
  out << "soak: " << o.frames << " frames from frame " << first << ", seed " << o.seed << "\n";
  for (int i = 0; i < o.frames && ok; ++i) {
    for (int b = 0; b <= BTN_SPACE; ++b)
      if (session.IsDown(b) && rng() % kReleaseOdds == 0) session.KeyUp(b);
    if (rng() % kPressOdds == 0) {
      int b = kSoakButtons[rng() % (sizeof kSoakButtons / sizeof kSoakButtons[0])];
      // The system menu's ゲーム終了 opens the quit confirmation too: it is answered no.
      const CWindow* top = gGame.state.topWindow;
      if (top && top->type == WND_QUIT_CONFIRM) b = BTN_Z;
      if (!session.IsDown(b)) {
        session.KeyDown(b);
        ++presses;
      }
    }
    SetCrashFrame(session.frame());
    if (!session.RunFrame()) {
      out << "soak: FAIL the game quit in frame " << session.frame() << "\n";
      ok = false;
      break;
    }
    if (session.lastFrameMs() > kSlowFrameMs) {
      ++slowFrames;
      out << "soak: frame " << session.frame() << " took " << int(session.lastFrameMs()) << " ms; "
          << DescribeState() << "\n";
      if (o.failSlowFrames) ok = false;
    }
    if (session.lastFrameMs() > slowest) slowest = session.lastFrameMs();
    int depth = WindowDepth();
    if (depth > maxDepth) {
      maxDepth = depth;
      deepest = DescribeState();
    }
    if (depth > kMaxWindowDepth) {
      out << "soak: FAIL the window stack grew to " << depth << " windows by frame " << session.frame()
          << "; " << DescribeState() << "\n";
      ok = false;
    }
  }
  session.ReleaseAll();
  if (ok && session.RunFrame()) {
  }

  int savesChecked = 0;
  for (int slot = 0; slot < kSaveSlotCount; ++slot) {
    std::string path = SlotFile(session, slot);
    std::string now = ReadBytes(path);
    if (now.empty() || now == before[slot]) continue;
    ++savesChecked;
    std::string why;
    if (!SaveLoads(path, &why)) {
      out << "soak: FAIL the save in slot " << slot << " written during the run " << why << "\n";
      ok = false;
    }
  }
  out << "soak: " << session.frame() - first << " frames, " << presses << " presses, deepest window stack "
      << maxDepth << ", " << savesChecked << " saves written and checked, " << slowFrames
      << " frames over a second (slowest " << int(slowest) << " ms)\n";
  if (maxDepth > 0) out << "deepest window stack: " << deepest << "\n";
  out << "state at the end: " << DescribeState() << "\n";
  out << "result: " << (ok ? "PASS" : "FAIL") << "\n";
  return ok;
}

}  // namespace play
