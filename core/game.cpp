#include "core/game.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <tonvox/tonvox.h>

#include "core/settings_file.h"
#include "framework/dx_system.h"
#include "framework/framework.h"

int gPadMap[11] = {3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10};
void (*gButtonObserver)(int button, bool down) = nullptr;

namespace {
constexpr int kTransitionSwitch = 24;
constexpr int kTransitionSteps = 48;

// The game the framework runs, and its routines as the framework calls them.
CGame* gRunning = nullptr;

void Startup() {
  // Missing file: windowed; an empty one reads -1, which is full screen.
  if (int mode = 0; ReadDisplayMode(&mode)) gWindowed = mode == 0 ? 1 : 0;
}

void Init() {
  Tonvox_Initialize(false);
  gRunning->Init();
}

void Update() { gRunning->Update(); }
void Draw() { gRunning->Draw(); }

void Release() {
  gRunning->Release();
  Tonvox_Deinitialize();
}

void KeyDown(uint32_t vk) { gRunning->ButtonDown(KeyDownButton(vk)); }
void KeyUp(uint32_t vk) { gRunning->ButtonUp(KeyUpButton(vk)); }

const GameHooks kHooks = {Startup, Init, Update, Draw, Release, KeyDown, KeyUp};

}  // namespace

void InstallGame(CGame* game) {
  gRunning = game;
  SetGameHooks(&kHooks);
}

CGame::CGame(CField& field, CBattle& battle, const GameScenes& scenes)
    : updateEnabled(1), mode(MODE_FIELD), field(field), battle(battle), scenes(scenes) {
  std::srand(unsigned(std::time(nullptr)));
  state.battle = &battle;
}

CGame::~CGame() = default;

void CGame::Init() {
  scenes.loadBattleResources(battle);
  state.LoadSounds();
  scenes.loadFieldResources(field);
  scenes.loadMap(field, 0, &state);
  state.OpenWindow(WND_START_MENU, 0);
  state.PlayBgm(0);
  ReadPadAssignment(gPadMap);
}

void CGame::Release() { state.UnloadSounds(); }

// The title again, as at start-up: a new game's state under the kept settings, map 0
// loaded behind the title menu, and silence.
void CGame::ReturnToTitle() {
  state.titlePending = 0;
  state.mapLoadPending = 0;
  state.CloseWindows(-3);
  state.ResetProgress();
  scenes.loadMap(field, 0, &state);
  state.OpenWindow(WND_START_MENU, 0);
  state.PlayBgm(0);
}

void CGame::Update() {
  // Gamepad: only the most recently pressed held button fires, with auto-repeat.
  int chosen = -1, chosenCount = 0;
  for (int i = 0; i <= 10; ++i) {
    int c = gDx.GetPad(gPadMap[i]);
    if (c < 0) ButtonUp(i);
    if (c >= 1 && (chosen < 0 || c < chosenCount)) {
      chosen = i;
      chosenCount = c;
    }
  }
  if (chosen >= 0 && (chosenCount == 1 || (chosenCount > 32 && chosenCount % 2 == 1)))
    ButtonDown(chosen);
  // Raw controller buttons, never repeating.
  for (int i = 4; i <= 19; ++i)
    if (gDx.GetPad(i) == 1) ButtonDown(BTN_PAD_BASE + i);

  state.playTime += 1;
  if (state.playTime % 120 == 0) Tonvox_CallByFrame();

  state.battle = &battle;

  if (state.transitionCounter > 0) {
    state.transitionCounter += 1;
    updateEnabled = 0;
    if (state.transitionCounter == kTransitionSwitch) {
      mode = int(state.nextMode);
      if (mode == MODE_BATTLE) {
        scenes.startBattle(battle, &state);
        state.transitionCounter = 0;
      }
      if (state.titlePending) {
        ReturnToTitle();
      } else if (state.mapLoadPending) {
        scenes.loadMap(field, state.nextMap, &state);
        state.mapLoadPending = 0;
      }
      updateEnabled = 1;
    }
    if (state.transitionCounter > kTransitionSteps) {
      state.transitionCounter = 0;
      updateEnabled = 1;
    }
  }

  // A new leader shows at once, also behind the windows and in the frame in which they
  // close (a new game's first frame on the field); a map change applies it at its switch.
  if (mode == MODE_FIELD && state.transitionCounter == 0) scenes.applyLeaderSprite(field);

  if (updateEnabled && state.topWindow == nullptr) {
    if (mode == MODE_FIELD)
      scenes.updateField(field);
    else if (mode == MODE_BATTLE)
      scenes.updateBattle(battle, &state);
  }
}

void CGame::Draw() {
  if (mode == MODE_FIELD)
    scenes.drawField(field);
  else if (mode == MODE_BATTLE)
    scenes.drawBattle(battle);

  if (state.topWindow) state.DrawWindows();

  int n = state.transitionCounter;
  if (n <= 0) return;
  if (n > kTransitionSwitch) {
    for (int k = kTransitionSteps - n; k >= 1; --k) gDx.FillRect(640 - 60 * k, 0, 640, 480, 0x40000000);
  } else if (state.transitionKind == 0) {
    for (int i = 0; i < n; ++i) gDx.FillRect(0, 0, 60 * i, 480, 0x40000000);
  } else if (state.transitionKind == 1) {
    int b = 24 * n;
    double a = n * 3.141592 / 23;
    gDx.FillRectRotated(320 - b, 240 - b, 320 + b, 240 + b, 0xB0000000, a);
    gDx.FillRectRotated(320 - b, 240 - b, 320 + b, 240 + b, 0xB0000000, a / 2);
    gDx.FillRectRotated(320 - b, 240 - b, 320 + b, 240 + b, 0xB0000000, 2 * a);
  }
}

void CGame::ButtonDown(int b) {
  if (gButtonObserver) gButtonObserver(b, true);
  if (b == BTN_ESC) {
    if (state.topWindow && state.topWindow->type == WND_QUIT_CONFIRM)
      gDx.Quit();
    else
      state.OpenWindow(WND_QUIT_CONFIRM, 0);
  }
  if (state.transitionCounter >= 1 && state.transitionCounter <= 23) return;
  if (state.topWindow) {
    state.WindowButtonDown(b);
    return;
  }
  if (mode == MODE_FIELD)
    scenes.fieldButtonDown(field, b);
  else if (mode == MODE_BATTLE)
    scenes.battleButtonDown(battle, b);
}

void CGame::ButtonUp(int b) {
  if (gButtonObserver) gButtonObserver(b, false);
  scenes.fieldButtonUp(field, b);
  if (mode == MODE_BATTLE) scenes.battleButtonUp(battle, b);
}
