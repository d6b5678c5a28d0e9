// CGame: the game object. Runs one scene at a time, routes game buttons,
// counts play time and runs the 48-step screen transition.
#pragma once
#include <cstdint>
#include <memory>

#include "core/game_state.h"

class CBattle;
class CField;

// What CGame asks of its two scenes. core knows neither class: the game's top
// level (game/game_objects.cpp) fills this in over the field and the battle.
struct GameScenes {
  void (*loadFieldResources)(CField& field);
  void (*loadMap)(CField& field, int map, CGameState* state);
  void (*updateField)(CField& field);
  void (*applyLeaderSprite)(CField& field);
  void (*drawField)(CField& field);
  void (*fieldButtonDown)(CField& field, int button);
  void (*fieldButtonUp)(CField& field, int button);
  void (*loadBattleResources)(CBattle& battle);
  void (*startBattle)(CBattle& battle, CGameState* state);
  void (*updateBattle)(CBattle& battle, CGameState* state);
  void (*drawBattle)(CBattle& battle);
  void (*battleButtonDown)(CBattle& battle, int button);
  void (*battleButtonUp)(CBattle& battle, int button);
};

struct OwnedScenes;

class CGame {
 public:
  // A game with a field and a battle of its own. They are built at the game's top
  // level (game/game_objects.cpp), the one place that sees both classes.
  CGame();
  ~CGame();
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  void Init();
  void Release();
  void Update();
  void Draw();
  void ButtonDown(int button);
  void ButtonUp(int button);

  uint8_t updateEnabled;
  int mode;
  CGameState state;
  CField& field;
  CBattle& battle;

 private:
  explicit CGame(std::shared_ptr<OwnedScenes> owned);
  CGame(CField& field, CBattle& battle, const GameScenes& scenes);
  // The switch step of the wipe that the story's last command starts (game.cpp).
  void ReturnToTitle();

  const GameScenes& scenes;
  std::shared_ptr<OwnedScenes> owned_;
};

extern CGame gGame;

// Makes `game` the one the framework's WinMain and loop run: gGame, as it is built.
void InstallGame(CGame* game);

// Observer of every button CGame receives (tests and tools hook it; null normally).
extern void (*gButtonObserver)(int button, bool down);

// Pad input index for each of the game buttons 0 to 10; 4 to 10 are the player's assignment.
extern int gPadMap[11];
