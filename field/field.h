// CField: the field scene. Holds, for now, the entry points the game object calls.
#pragma once

class CGameState;

class CField {
 public:
  CField();
  ~CField();
  CField(const CField&) = delete;
  CField& operator=(const CField&) = delete;

  void LoadResources();
  bool LoadMap(int mapNumber, CGameState* state);
  void Update();
  void Draw();
  void ButtonDown(int button);
  void ButtonUp(int button);

  CGameState* state = nullptr;
};
