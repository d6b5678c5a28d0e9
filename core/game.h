// CGame: the game object. Runs one scene at a time, routes game buttons,
// counts play time and runs the 48-step screen transition.
#pragma once
#include <cstdint>

#include "battle/battle.h"
#include "core/game_state.h"
#include "field/field.h"

class CGame {
 public:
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
  CField field;
  CBattle battle;
};

extern CGame gGame;

// Observer of every button CGame receives (tests and tools hook it; null normally).
extern void (*gButtonObserver)(int button, bool down);

// Pad input index for each of the game buttons 0 to 10; 4 to 10 are the player's assignment.
extern int gPadMap[11];
