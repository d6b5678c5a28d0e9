#include "field/field.h"

#include "core/game_state.h"

CField::CField() = default;
CField::~CField() = default;

void CField::LoadResources() {}

bool CField::LoadMap(int mapNumber, CGameState* s) {
  state = s;
  return true;
}

void CField::Update() {}
void CField::Draw() {}
void CField::ButtonDown(int button) {}
void CField::ButtonUp(int button) {}
