// CBattle: the battle scene. Holds, for now, the entry points the game object calls.
#pragma once

class CGameState;

class CBattle {
 public:
  CBattle();
  ~CBattle();
  CBattle(const CBattle&) = delete;
  CBattle& operator=(const CBattle&) = delete;

  void LoadResources();
  void Start(CGameState* state);
  void Update(CGameState* state);
  void Draw();
  void ButtonDown(int button);
  void ButtonUp(int button);

  CGameState* state = nullptr;
};
